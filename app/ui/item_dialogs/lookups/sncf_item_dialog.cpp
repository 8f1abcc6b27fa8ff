/*
 * Builds the form for a station board item, used for both departures and arrivals. A SncfBoard
 * supplies the object name, titles, note and factory; SncfItemState builds the same fields for
 * either board. showBoard passes the board to showItemDialog, which constructs SncfItemState with
 * the dialog as its parent. The state fills the dialog's column with a station search, a duration
 * row, a theme picker and a note, then registers the validity check and the build callback. The
 * item can be saved only once a station has been picked from the search, and build hands that
 * station to the board's factory.
 */
#include "ui/item_dialogs/lookups/sncf_item_dialog.h"

#include "models/lookups/station_candidate.h"
#include "services/http/sncf_stations_api.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/search_area.h"

#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

const QString kTrainIcon = QStringLiteral("train");

// Holds the form of one open dialog; it is parented to the dialog, so it is destroyed with it.
class SncfItemState : public QObject
{
  public:
    // Reads the stored item into the state before any widget is built, because the search area's
    // chosen tile is restored from m_selected.
    SncfItemState(ItemDialog *dialog, const ItemDialogContext &context, const SncfBoard &board,
                  const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys), m_board(board)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // A stored station needs a non-empty stop area id. An item whose id is empty opens with
        // nothing chosen and cannot be saved until a station is found again. A missing label shows
        // as "Gare".
        if (item && item->stopAreaId && !item->stopAreaId->isEmpty()) {
            m_selected = StationCandidate{*item->stopAreaId,
                                          item->stationLabel.value_or(QStringLiteral("Gare"))};
        }
        m_theme = ModuleThemePicker::normalize(item ? item->theme : std::nullopt);
        // Example: an edited item with durationSec 30 opens at 30, while a new item, or one
        // without a duration, opens at kDefaultDuration, 15.
        const int duration =
            item && item->durationSec ? *item->durationSec : SncfItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();

        // The search lambda captures the client by shared pointer, so the client stays alive for
        // as long as the runner holds the lambda, past the end of this constructor.
        std::shared_ptr<SncfStationsApi> client = context.lookups.stations(context.keys);
        auto *runner = new SearchRunnerOf<StationCandidate>(
            [client](QString query) { return client->search(std::move(query)); },
            QStringLiteral("Aucune gare trouvée pour cette recherche."), this);
        SearchAreaConfig config;
        config.queryName = QStringLiteral("stationQuery");
        config.label = QStringLiteral("Gare");
        config.hint = QStringLiteral("Ex. Rennes");
        // A failure text from before the choice shows again after "Changer".
        config.choiceClearsError = false;
        // The first callback draws each hit in the list. The second runs when the user picks a
        // hit: it records the hit as m_selected and returns the tile shown as the choice.
        m_area = SearchArea::over<StationCandidate>(
            runner, config,
            [](const StationCandidate &hit) {
                return SearchTile{kTrainIcon, hit.name};
            },
            [this](const StationCandidate &hit) {
                m_selected = hit;
                return SearchTile{kTrainIcon, hit.name};
            },
            body);
        // Restores the stored station as the chosen tile, drawn the same way as a fresh pick.
        if (m_selected) m_area->setChosen(SearchTile{kTrainIcon, m_selected->name});
        // Dropping the choice clears m_selected, which makes the dialog invalid again. Every
        // change of the area calls refresh, so the validity check is run again.
        connect(m_area, &SearchArea::choiceDropped, this, [this] { m_selected.reset(); });
        connect(m_area, &SearchArea::changed, this, [this] { m_dialog->refresh(); });
        column->addWidget(m_area);

        m_duration = new DurationRow(duration, SncfItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);
        column->addWidget(ModuleThemePicker::keeping(&m_theme, body));
        column->addWidget(makeGreyNote(board.note, body));

        // Only a station found by the search can be saved: the typed text is never stored.
        dialog->setValidity([this] { return m_selected.has_value(); });
        dialog->setBuild([this] { return build(); });
    }

  private:
    // Dereferences m_selected without a check, so it relies on the validity check, which requires
    // a station, having passed.
    PlaylistItem build() const
    {
        return m_board.build(m_keys, SncfItemParams{
                                         .id = m_id,
                                         .durationSec = m_duration->seconds(),
                                         .stopAreaId = m_selected->id,
                                         .stationLabel = m_selected->name,
                                         .theme = m_theme,
                                     });
    }

    ItemDialog *m_dialog;
    ApiKeys m_keys;
    // Kept as a reference: both boards are function-local statics, so they outlive every dialog
    // that refers to them.
    const SncfBoard &m_board;
    QString m_id;
    std::optional<StationCandidate> m_selected;
    QString m_theme;
    SearchArea *m_area = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

// The board is built on the first call and kept for the rest of the program; SncfItemState stores
// a reference to it.
const SncfBoard &SncfItemDialog::departures()
{
    static const SncfBoard board{
        .objectName = QStringLiteral("sncfItemDialog"),
        .addTitle = QStringLiteral("Ajouter les départs SNCF"),
        .editTitle = QStringLiteral("Modifier les départs SNCF"),
        .note = QStringLiteral("Affiche les prochains départs de la gare, mis à jour "
                               "automatiquement par l'écran — pas besoin de renvoyer le programme "
                               "pour les garder à jour."),
        .build = &PlaylistItem::sncf,
    };
    return board;
}

const SncfBoard &SncfItemDialog::arrivals()
{
    static const SncfBoard board{
        .objectName = QStringLiteral("sncfArrivalsItemDialog"),
        .addTitle = QStringLiteral("Ajouter les arrivées SNCF"),
        .editTitle = QStringLiteral("Modifier les arrivées SNCF"),
        .note = QStringLiteral("Affiche les prochaines arrivées de la gare, mises à jour "
                               "automatiquement par l'écran — pas besoin de renvoyer le programme "
                               "pour les garder à jour."),
        .build = &PlaylistItem::sncfArrivals,
    };
    return board;
}

QCoro::Task<std::optional<PlaylistItem>> SncfItemDialog::show(QWidget *parent,
                                                              ItemDialogContext context,
                                                              std::optional<PlaylistItem> initial)
{
    return showBoard(parent, std::move(context), departures(), std::move(initial));
}

QCoro::Task<std::optional<PlaylistItem>>
SncfItemDialog::showBoard(QWidget *parent, ItemDialogContext context, const SncfBoard &board,
                          std::optional<PlaylistItem> initial)
{
    // initial.has_value() tells showItemDialog whether the dialog is editing or adding. The
    // trailing context, board and initial go to the SncfItemState constructor.
    return showItemDialog<SncfItemState>(parent,
                                         {.objectName = board.objectName,
                                          .addTitle = board.addTitle,
                                          .editTitle = board.editTitle,
                                          .contentWidth = 400},
                                         initial.has_value(), context, board, initial);
}

} // namespace vp
