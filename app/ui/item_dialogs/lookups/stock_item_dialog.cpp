/*
 * Builds the form for a stock quote item. StockItemState is constructed by showItemDialog with the
 * dialog as its parent and first reads the stored item. It then fills the dialog's column with a
 * security search, a duration row, a theme picker, header logo and clock toggles, two optional
 * colour rows and a note. Picking a hit stores it in m_selected, dropping the choice clears it,
 * and only a chosen security makes the dialog valid. build turns the security, colours and theme
 * into a stock item, then applies the header flags to it.
 */
#include "ui/item_dialogs/lookups/stock_item_dialog.h"

#include "models/lookups/stock_candidate.h"
#include "models/modules/header_flags.h"
#include "services/http/stock_search_api.h"
#include "ui/item_dialogs/header_options.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/optional_color_row.h"
#include "ui/kit/search_area.h"
#include "utils/color_hex.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// Passed both to colorFromHex as its fallback and to the background row as its default colour.
const QColor kDefaultBackground(0x10, 0x18, 0x20);
const QColor kDefaultText(Qt::white);
const QString kChartIcon = QStringLiteral("show_chart");

// The security as the search lists it: its symbol, then its country or exchange when known.
SearchTile hitTile(const StockCandidate &hit)
{
    // Stored items have no country, so they are shown through chosenTile and never through this
    // tile.
    return SearchTile{kChartIcon, hit.instrumentName,
                      hit.symbol + QStringLiteral(" — ") + hit.country};
}

// The chosen tile shows only the symbol under the name. It therefore reads the same for a fresh
// pick and for a reloaded item that has no country.
SearchTile chosenTile(const StockCandidate &chosen)
{
    return SearchTile{kChartIcon, chosen.instrumentName, chosen.symbol};
}

// Keeps "no custom colour" apart from a colour. Absent text stays nullopt, so the row gets no
// colour; any present text goes through colorFromHex with the given fallback.
std::optional<QColor> storedColor(const std::optional<QString> &text, const QColor &fallback)
{
    if (!text) return std::nullopt;
    return colorFromHex(text, fallback);
}

// The inverse of storedColor, used when saving: no colour stays absent and does not become a hex
// string.
std::optional<QString> hexOf(const std::optional<QColor> &color)
{
    return color ? std::optional(colorToHex(*color)) : std::nullopt;
}

// The form of one open dialog; it lives and dies with the dialog.
class StockItemState : public QObject
{
  public:
    StockItemState(ItemDialog *dialog, const ItemDialogContext &context,
                   const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // An item with no symbol, or an empty one, opens with nothing chosen.
        const QString symbol = item ? item->stockSymbol.value_or(QString()) : QString();
        if (!symbol.isEmpty()) {
            // A stored item knows no country; a missing name shows the symbol instead.
            m_selected = StockCandidate{symbol, item->stockLabel.value_or(symbol), QString()};
        }
        m_theme = ModuleThemePicker::normalize(item ? item->theme : std::nullopt);
        m_headerLogo = headerFlag(item, kHeaderLogoKey);
        m_headerClock = headerFlag(item, kHeaderClockKey);
        const int duration =
            item && item->durationSec ? *item->durationSec : StockItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();

        // The client is captured by shared pointer, so the search lambda keeps it alive after the
        // constructor returns.
        std::shared_ptr<StockSearchApi> client = context.lookups.stocks(context.keys);
        auto *runner = new SearchRunnerOf<StockCandidate>(
            [client](QString query) { return client->search(std::move(query)); },
            QStringLiteral("Aucun titre trouvé pour cette recherche."), this);
        SearchAreaConfig config;
        config.queryName = QStringLiteral("stockQuery");
        config.label = QStringLiteral("Entreprise ou titre");
        config.hint = QStringLiteral("Ex. LVMH, Total, Apple");
        // The error stays through a choice, so it shows again after "Changer".
        config.choiceClearsError = false;
        // hitTile draws the list entries. The pick callback stores the hit and shows it through
        // chosenTile, the same tile used for a restored item.
        m_area = SearchArea::over<StockCandidate>(
            runner, config, hitTile,
            [this](const StockCandidate &hit) {
                m_selected = hit;
                return chosenTile(hit);
            },
            body);
        // Restores the stored security as the current choice.
        if (m_selected) m_area->setChosen(chosenTile(*m_selected));
        connect(m_area, &SearchArea::choiceDropped, this, [this] { m_selected.reset(); });
        connect(m_area, &SearchArea::changed, this, [this] { m_dialog->refresh(); });
        column->addWidget(m_area);

        m_duration = new DurationRow(duration, StockItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);

        column->addWidget(ModuleThemePicker::keeping(
            &m_theme, body,
            QStringLiteral("La photo de l'entreprise reste en fond ; les couleurs choisies "
                           "ci-dessous restent prioritaires.")));

        // The two toggles write straight into m_headerLogo and m_headerClock, which build reads
        // when the item is saved.
        column->addWidget(new HeaderOptions(
            m_headerLogo, m_headerClock, [this](bool on) { m_headerLogo = on; },
            [this](bool on) { m_headerClock = on; }, body));

        // An item with no stored background colour gives the row no colour. An edited item
        // therefore keeps leaving the background to the screen unless the user sets one.
        m_background = new OptionalColorRow(
            QStringLiteral("Couleur de fond personnalisée"),
            QStringLiteral("Sinon, l'écran choisit automatiquement une photo de l'entreprise (ou, "
                           "à défaut, un dégradé selon la tendance du jour)."),
            QStringLiteral("Couleur de fond"),
            storedColor(item ? item->bgColor : std::nullopt, kDefaultBackground),
            kDefaultBackground, body);
        m_background->setObjectNames(QStringLiteral("customBgColor"), QStringLiteral("bgColor"));
        column->addWidget(m_background);

        m_text = new OptionalColorRow(
            QStringLiteral("Couleur de texte personnalisée"),
            QStringLiteral("Sinon, le texte reste blanc (comportement par défaut)."),
            QStringLiteral("Couleur de texte"),
            storedColor(item ? item->textColor : std::nullopt, kDefaultText), kDefaultText, body);
        m_text->setObjectNames(QStringLiteral("customTextColor"), QStringLiteral("textColor"));
        column->addWidget(m_text);

        column->addWidget(makeGreyNote(
            QStringLiteral("Affiche le cours du titre, mis à jour par l'écran toutes les heures "
                           "environ (quota gratuit Alpha Vantage très limité) — un cours différé, "
                           "pas du temps réel à la seconde près."),
            body));

        dialog->setValidity([this] { return m_selected.has_value(); });
        dialog->setBuild([this] { return build(); });
        // Refreshes once the form is complete, so the dialog's state matches the restored choice
        // from the start.
        dialog->refresh();
    }

  private:
    PlaylistItem build() const
    {
        // Unlike the station board, m_selected is checked here. If build is ever called with
        // nothing chosen, it yields a stock item with an empty symbol and label.
        const PlaylistItem item = PlaylistItem::stock(
            m_keys, StockItemParams{
                        .id = m_id,
                        .durationSec = m_duration->seconds(),
                        .bgColor = hexOf(m_background->value()),
                        .textColor = hexOf(m_text->value()),
                        .stockSymbol = m_selected ? m_selected->symbol : QString(),
                        .stockLabel = m_selected ? m_selected->instrumentName : QString(),
                        .theme = m_theme,
                    });
        // The header flags are applied to the finished item rather than passed in the params. Note
        // that this call takes the clock before the logo.
        return withHeaderFlags(item, m_headerClock, m_headerLogo);
    }

    ItemDialog *m_dialog;
    ApiKeys m_keys;
    QString m_id;
    QString m_theme;
    bool m_headerLogo = false;
    bool m_headerClock = false;
    std::optional<StockCandidate> m_selected;
    SearchArea *m_area = nullptr;
    DurationRow *m_duration = nullptr;
    OptionalColorRow *m_background = nullptr;
    OptionalColorRow *m_text = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>> StockItemDialog::show(QWidget *parent,
                                                               ItemDialogContext context,
                                                               std::optional<PlaylistItem> initial)
{
    // initial.has_value() tells showItemDialog whether it is editing or adding. context and
    // initial are passed on to the StockItemState constructor.
    return showItemDialog<StockItemState>(
        parent,
        {.objectName = QStringLiteral("stockItemDialog"),
         .addTitle = QStringLiteral("Ajouter un cours de bourse"),
         .editTitle = QStringLiteral("Modifier le cours de bourse"),
         .contentWidth = 400},
        initial.has_value(), context, initial);
}

} // namespace vp
