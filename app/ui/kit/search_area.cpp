/*
 * Builds the search area as one column holding the query row, the error label and a height-capped
 * scroll list of hit tiles, with a separate slot below it for the chosen card. Both the runner's
 * changed() and each edit of the field go through redraw(). It refreshes the busy state and the
 * error line, and rebuilds the tiles only when the runner's hitsVersion has moved. Clicking a tile
 * calls choose(), which gets a card from the owner, empties the runner's hits with its signals
 * held back, and swaps the column for the card through setChosen(). The card's "Changer" runs
 * dropChoice() to bring the column back.
 */
#include "ui/kit/search_area.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/card_row.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/search_query_row.h"
#include "ui/kit/vertical_scroll.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vp {

namespace {

// Height in pixels past which the hit list scrolls instead of growing.
constexpr int kHitsMaxHeight = 220;

} // namespace

SearchArea::SearchArea(SearchRunner *runner, SearchAreaConfig config, TileOf tileOf, Choose choose,
                       QWidget *parent)
    : QWidget(parent), m_runner(runner), m_config(std::move(config)), m_tileOf(std::move(tileOf)),
      m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("searchArea"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_searchPart = new QWidget(this);
    auto *column = new QVBoxLayout(m_searchPart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_query = new SearchQueryRow(m_config.queryName, m_config.label, m_config.hint, m_searchPart);
    column->addWidget(m_query);

    m_error = makeSearchErrorLabel(m_searchPart);
    column->addWidget(m_error);

    m_hitsArea = new QScrollArea(m_searchPart);
    m_hitsArea->setObjectName(QStringLiteral("searchHits"));
    m_hitsArea->setWidgetResizable(true);
    m_hitsArea->setFrameShape(QFrame::NoFrame);
    m_hitsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_hitsArea->setMaximumHeight(kHitsMaxHeight);
    leaveFocusToContent(m_hitsArea);
    // Made without a parent; setWidget() below hands it to the scroll area.
    m_hitsBox = new QWidget;
    m_hitsColumn = new QVBoxLayout(m_hitsBox);
    m_hitsColumn->setContentsMargins(0, 0, 0, 0);
    m_hitsColumn->setSpacing(0);
    // The trailing stretch keeps the tiles packed at the top; rebuildHits() inserts tile i at
    // index i, ahead of this stretch.
    m_hitsColumn->addStretch(1);
    m_hitsArea->setWidget(m_hitsBox);
    m_hitsArea->hide();
    column->addWidget(m_hitsArea);
    outer->addWidget(m_searchPart);

    // The card lives here, outside m_searchPart, so hiding the search column still leaves the card
    // on screen.
    m_cardSlot = new QVBoxLayout;
    m_cardSlot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_cardSlot);

    connect(m_query, &SearchQueryRow::searchRequested, this, [this] { search(); });
    connect(m_query->field(), &QLineEdit::textChanged, this, [this] {
        // The red text's second line depends on the query being blank.
        redraw();
        if (m_config.typingRedraws) emit changed();
    });
    // m_runner is a QPointer; with no runner the area shows only the query row, and search()
    // returns false.
    if (m_runner) {
        connect(m_runner, &SearchRunner::changed, this, [this] {
            redraw();
            emit changed();
        });
    }
    // The first redraw compares -1 with a version of at least 0, so the list is always built once
    // here.
    redraw();
}

QString SearchArea::query() const
{
    return m_query->text();
}

void SearchArea::setQuery(const QString &text)
{
    m_query->setText(text);
}

void SearchArea::setLabel(const QString &text)
{
    m_query->setLabel(text);
}

bool SearchArea::search()
{
    // False with no runner, or when the runner refuses: a search already running, or a query blank
    // once trimmed.
    return m_runner && m_runner->request(m_query->text());
}

void SearchArea::setChosen(std::optional<SearchTile> card)
{
    m_chosen = std::move(card);
    if (m_card) {
        // Not deleted at once: "Changer" may be the button whose click brought us here.
        m_card->hide();
        m_card->setObjectName(QString());
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (m_chosen) {
        const ColorScheme &scheme = appColorScheme();
        auto *change = new QPushButton(QStringLiteral("Changer"));
        change->setObjectName(QStringLiteral("changeButton"));
        change->setFlat(true);
        connect(change, &QPushButton::clicked, this, [this] { dropChoice(); });
        m_card = new CardRow(makeIconLabel(m_chosen->icon, 24, scheme.primary, nullptr),
                             m_chosen->title, m_chosen->subtitle, change, this);
        m_card->setObjectName(QStringLiteral("chosenCard"));
        m_card->setStyleSheet(
            QStringLiteral("vp--CardRow { background: %1; border: 1px solid %2;"
                           " border-radius: 12px; }")
                .arg(QColor(0xE3, 0xF2, 0xFD).name(), QColor(0x90, 0xCA, 0xF9).name()));
        m_cardSlot->addWidget(m_card);
        m_card->show();
    }
    // The search column and the card are never shown together.
    m_searchPart->setVisible(!m_chosen);
}

CardRow *SearchArea::makeChosenCard(QWidget *leading, const QString &title, const QString &subtitle,
                                    QWidget *change, QWidget *parent)
{
    // Only a QPushButton gets the text-button style; any other widget passed as `change` keeps its
    // own look.
    if (auto *button = qobject_cast<QPushButton *>(change)) applyTextButtonStyle(button);
    auto *card = new CardRow(leading, title, subtitle, change, parent);
    card->setObjectName(QStringLiteral("chosenCard"));
    card->setStyleSheet(QStringLiteral("vp--CardRow { background: %1; border: 1px solid %2;"
                                       " border-radius: 12px; }")
                            .arg(QColor(0xE3, 0xF2, 0xFD).name(), QColor(0x90, 0xCA, 0xF9).name()));
    return card;
}

void SearchArea::choose(int index)
{
    // Ignores an index outside the runner's current hits, as well as any click when there is no
    // runner.
    if (!m_runner || index < 0 || index >= m_runner->hitCount()) return;
    // Asked before the hits are cleared, since the owner's function reads hit `index` from the
    // runner.
    std::optional<SearchTile> card = m_choose(index);
    // One redraw for the whole choice: the runner's own signals are held back meanwhile.
    {
        const QSignalBlocker quiet(m_runner);
        m_runner->clearHits();
        if (m_config.choiceClearsError) m_runner->clearError();
    }
    // clearHits() bumped hitsVersion (the index was valid, so there were hits), so the redraw
    // below removes the tiles.
    setChosen(std::move(card));
    redraw();
    emit changed();
}

void SearchArea::dropChoice()
{
    // Emitted first, so the owner forgets its kept hit before changed() makes it redraw.
    emit choiceDropped();
    // Shows the column again with the query text as it was left.
    setChosen(std::nullopt);
    redraw();
    emit changed();
}

QString SearchArea::errorText() const
{
    if (!m_runner || !m_runner->error()) return {};
    QString text = *m_runner->error();
    // For example, with an addendum set, a query of "  " shows the error alone, while "Lyon" shows
    // the error, a line break, then the addendum.
    if (!m_config.errorAddendum.isEmpty() && !m_query->text().trimmed().isEmpty())
        text += QLatin1Char('\n') + m_config.errorAddendum;
    return text;
}

void SearchArea::redraw()
{
    m_query->setSearching(m_runner && m_runner->isSearching());
    const QString error = errorText();
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    const int version = m_runner ? m_runner->hitsVersion() : 0;
    // Only a new hits version rebuilds the tiles, so redraws caused by typing or by the error keep
    // the existing tile widgets.
    if (version != m_listedVersion) {
        m_listedVersion = version;
        rebuildHits();
    }
    m_hitsArea->setVisible(m_runner && m_runner->hitCount() > 0);
}

void SearchArea::rebuildHits()
{
    // Tiles leave later, not at once: the tile whose click chose a hit is still in its handler.
    for (ListRow *old : m_hitsBox->findChildren<ListRow *>(Qt::FindDirectChildrenOnly)) {
        // Hidden and unnamed at once, so the layout and lookups by object name stop seeing the old
        // tile while it waits for deletion.
        old->hide();
        old->setObjectName(QString());
        m_hitsColumn->removeWidget(old);
        old->deleteLater();
    }
    const int count = m_runner ? m_runner->hitCount() : 0;
    for (int i = 0; i < count; ++i) {
        const SearchTile tile = m_tileOf(i);
        auto *row = new ListRow(tile.icon, tile.title, tile.subtitle, m_hitsBox);
        row->setObjectName(QStringLiteral("searchHit%1").arg(i));
        // i is captured by value; each rebuild replaces every tile, so i still matches the hits
        // that the tiles were built from.
        connect(row, &ListRow::clicked, this, [this, i] { choose(i); });
        m_hitsColumn->insertWidget(i, row);
        row->show();
    }
}

} // namespace vp
