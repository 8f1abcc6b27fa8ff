/*
 * Lets the user search for a place or a stock symbol, pick one of at most six results, and see the
 * pick as a card. A SearchRunner runs the query through a new API client each time and signals
 * changed. redraw then updates the button state and the message, and rebuilds the hit rows only
 * when the runner's hits version moves. Clicking a row takes that hit from the runner and calls
 * setChosen, which swaps the search part for a card with a change button. Clearing the card shows
 * the search again, and chosenChanged is emitted only on these user actions.
 */
#include "ui/item_dialogs/round/round_module_search.h"

#include "services/http/google_places_api.h"
#include "services/http/stock_search_api.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/card_row.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/search_area.h"
#include "ui/kit/search_query_row.h"
#include "utils/french_spaces.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

constexpr int kMaxHits = 6;
const QColor kChosenCheck = QColor::fromRgba(0xFF2E7D32);

RoundModuleHit placeHit(const PlaceCandidate &place)
{
    return RoundModuleHit{place.id, place.name, place.address};
}

// The subtitle joins the symbol and the country with a dash, and the symbol also serves as the
// hit's id.
RoundModuleHit symbolHit(const StockCandidate &stock)
{
    return RoundModuleHit{stock.symbol, stock.instrumentName,
                          stock.symbol + QStringLiteral(" — ") + stock.country};
}

template <typename Candidate>
QCoro::Task<QList<RoundModuleHit>> hitsOf(QCoro::Task<QList<Candidate>> call,
                                          RoundModuleHit (*toHit)(const Candidate &))
{
    // The candidates beyond the sixth are dropped. Ten results give six hits.
    const QList<Candidate> found = co_await std::move(call);
    QList<RoundModuleHit> hits;
    for (const Candidate &candidate : found) {
        if (hits.size() == kMaxHits) break;
        hits.append(toHit(candidate));
    }
    co_return hits;
}

// Each request gets a client of its own, held by the search function and so by the runner: the
// runner going with the widget drops the client, which ends a request still running.
template <typename Api, typename Candidate>
SearchRunnerOf<RoundModuleHit>::Search
searchWith(const ItemDialogContext &context, LookupClients::Make<Api> make,
           QCoro::Task<QList<Candidate>> (Api::*call)(QString),
           RoundModuleHit (*toHit)(const Candidate &))
{
    // The shared holder keeps the client slot alive across calls of the copied lambda. Each query
    // assigns a new client into it, which destroys the previous one.
    auto client = std::make_shared<std::unique_ptr<Api>>();
    return [client, keys = context.keys, make = std::move(make), call, toHit](QString query) {
        *client = make(keys);
        return hitsOf<Candidate>(((**client).*call)(std::move(query)), toHit);
    };
}

} // namespace

RoundModuleSearch::RoundModuleSearch(Target target, const ItemDialogContext &context,
                                     const QString &label, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roundModuleSearch"));
    // The runner is a child of this widget, so it and its current client live exactly as long as
    // the widget. The target picks the API, the call and the conversion to hits.
    m_runner = new SearchRunnerOf<RoundModuleHit>(
        target == Target::places
            ? searchWith(context, context.lookups.places, &GooglePlacesApi::searchText, placeHit)
            : searchWith(context, context.lookups.stocks, &StockSearchApi::search, symbolHit),
        QStringLiteral("Aucun résultat : essayez un autre nom."), this);
    connect(m_runner, &SearchRunner::changed, this, [this] { redraw(); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_searchPart = new QWidget(this);
    auto *column = new QVBoxLayout(m_searchPart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_query = new SearchQueryRow(QStringLiteral("searchQuery"), label, hint, m_searchPart);
    m_query->setButtonWords(QStringLiteral("Chercher"), QStringLiteral("Recherche…"));
    connect(m_query, &SearchQueryRow::searchRequested, this, [this] { search(); });
    column->addWidget(m_query);

    m_message = makeGreyNote(QString(), m_searchPart, 11);
    m_message->setObjectName(QStringLiteral("searchMessage"));
    column->addWidget(m_message);

    m_hitsBox = new QWidget(m_searchPart);
    m_hitsColumn = new QVBoxLayout(m_hitsBox);
    m_hitsColumn->setContentsMargins(0, 0, 0, 0);
    m_hitsColumn->setSpacing(0);
    column->addWidget(m_hitsBox);
    outer->addWidget(m_searchPart);

    m_cardSlot = new QVBoxLayout;
    m_cardSlot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_cardSlot);

    // Sets the initial state: no message and no hit list until the runner has something.
    redraw();
}

const std::optional<RoundModuleHit> &RoundModuleSearch::chosen() const
{
    return m_chosen;
}

// Setting the choice from code emits nothing; only the user's pick or clear emits chosenChanged.
void RoundModuleSearch::setChosen(std::optional<RoundModuleHit> hit)
{
    m_chosen = std::move(hit);
    // The card may hold the "Changer" whose click brought us here.
    releaseLayoutWidgets(m_cardSlot);
    if (m_chosen) {
        auto *change = new QToolButton;
        change->setObjectName(QStringLiteral("changeButton"));
        change->setToolTip(QStringLiteral("Changer"));
        change->setIcon(materialIcon(QStringLiteral("close"), appColorScheme().onSurfaceVariant));
        change->setAutoRaise(true);
        // Clearing the choice removes this card and its button, then shows the search part again
        // with its last hits.
        connect(change, &QToolButton::clicked, this, [this] {
            setChosen(std::nullopt);
            emit chosenChanged();
        });
        CardRow *card = SearchArea::makeChosenCard(
            makeIconLabel(QStringLiteral("check_circle"), 24, kChosenCheck), m_chosen->title,
            m_chosen->subtitle, change, this);
        m_cardSlot->addWidget(card);
        card->show();
    }
    m_searchPart->setVisible(!m_chosen);
}

void RoundModuleSearch::search()
{
    m_runner->request(m_query->text());
}

void RoundModuleSearch::choose(int index)
{
    // take can return no hit for an index the runner no longer holds, and then the click is
    // ignored.
    std::optional<RoundModuleHit> hit = m_runner->take(index);
    if (!hit) return;
    setChosen(std::move(hit));
    emit chosenChanged();
}

void RoundModuleSearch::redraw()
{
    const bool searching = m_runner->isSearching();
    m_query->setSearching(searching);
    const QString message = m_runner->error().value_or(QString());
    m_message->setText(withNonBreakingSpaces(message));
    m_message->setVisible(!message.isEmpty());
    // Comparing versions keeps the rows, and any in use, from being rebuilt on every busy or error
    // change.
    if (m_runner->hitsVersion() != m_listedVersion) {
        m_listedVersion = m_runner->hitsVersion();
        rebuildHits();
    }
    m_hitsBox->setVisible(m_runner->hitCount() > 0);
}

void RoundModuleSearch::rebuildHits()
{
    // Rows are rebuilt from the runner's current hits. Each one captures its own index, so
    // choose(i) refers to the list it was built from.
    releaseLayoutWidgets(m_hitsColumn);
    const QList<RoundModuleHit> &hits = m_runner->hits();
    for (int i = 0; i < hits.size(); ++i) {
        auto *row = new ListRow(QString(), hits.at(i).title, hits.at(i).subtitle, m_hitsBox);
        row->setObjectName(QStringLiteral("searchHit%1").arg(i));
        // Dense: no icon, and no more height than the texts need.
        if (auto *icon = row->findChild<QLabel *>(QStringLiteral("listRowIcon"))) icon->hide();
        row->layout()->setContentsMargins(12, 4, 12, 4);
        // The row is fixed at the height its layout needs with the tighter 4-pixel margins.
        row->setFixedHeight(row->layout()->minimumSize().height());
        connect(row, &ListRow::clicked, this, [this, i] { choose(i); });
        m_hitsColumn->addWidget(row);
        row->show();
    }
}

} // namespace vp
