/*
 * Builds the form for a road traffic item between two places, both picked with one shared place
 * search. TrafficItemState holds the origin and the destination as optional places. The search
 * field always serves the first place still missing, and each chosen place appears as its own card
 * with a "Changer" button, in a layout above the field. Every change made in the area or on a card
 * goes through rebuild. rebuild swaps the field's text between the two places, relabels or hides
 * the field, recreates the cards and refreshes the dialog. The item can be saved only when both
 * places are set.
 */
#include "ui/item_dialogs/lookups/traffic_item_dialog.h"

#include "models/lookups/place_candidate.h"
#include "services/http/google_places_api.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/card_row.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/search_area.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

const QString kPinIcon = QStringLiteral("place");

// A place stored without its name reads as its role, and is saved so.
std::optional<PlaceCandidate> storedPlace(const std::optional<QString> &id,
                                          const std::optional<QString> &label, const QString &role)
{
    // A missing or empty id means no stored place, whatever the label says. The address of a
    // stored place is left empty.
    if (!id || id->isEmpty()) return std::nullopt;
    return PlaceCandidate{*id, label.value_or(role), QString()};
}

class TrafficItemState : public QObject
{
  public:
    TrafficItemState(ItemDialog *dialog, const ItemDialogContext &context,
                     const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // A new item starts with both places empty, so the field opens for the origin.
        if (item) {
            m_origin = storedPlace(item->trafficOriginPlaceId, item->trafficOriginLabel,
                                   QStringLiteral("Départ"));
            m_destination = storedPlace(item->trafficDestinationPlaceId,
                                        item->trafficDestinationLabel, QStringLiteral("Arrivée"));
        }
        m_theme = ModuleThemePicker::normalize(item ? item->theme : std::nullopt);
        const int duration =
            item && item->durationSec ? *item->durationSec : TrafficItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();
        // The cards get a layout of their own, added to the column before the search area, so they
        // appear above it.
        m_cards = new QVBoxLayout;
        m_cards->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_cards);

        std::shared_ptr<GooglePlacesApi> client = context.lookups.places(context.keys);
        // The runner is kept as a member because the "Changer" buttons clear its hits and its
        // error.
        m_runner = new SearchRunnerOf<PlaceCandidate>(
            [client](QString query) { return client->searchText(std::move(query)); },
            QStringLiteral("Aucun lieu trouvé pour cette recherche."), this);
        SearchAreaConfig config;
        config.queryName = QStringLiteral("placeQuery");
        config.label = QStringLiteral("Lieu de départ");
        config.hint = QStringLiteral("Ex. Gare de Rennes, ou une adresse");
        // Here a pick clears the failure text, unlike the station and stock searches.
        config.choiceClearsError = true;
        m_area = SearchArea::over<PlaceCandidate>(
            m_runner, config,
            [](const PlaceCandidate &hit) {
                return SearchTile{kPinIcon, hit.name, hit.address};
            },
            [this](const PlaceCandidate &hit) {
                // Whichever place was missing when the search started, the hit fills the one
                // missing now.
                (m_origin ? m_destination : m_origin) = hit;
                return SearchTile{kPinIcon, hit.name, hit.address};
            },
            body);
        // Both places are shown as cards of their own: the area only ever shows the search.
        connect(m_area, &SearchArea::changed, this, [this] {
            // Drops the area's own chosen tile straight after a pick. The choose callback has
            // already stored the place, so only its card shows it.
            if (m_area->hasChoice()) m_area->setChosen(std::nullopt);
            rebuild();
        });
        column->addWidget(m_area);

        m_duration = new DurationRow(duration, TrafficItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);
        column->addWidget(ModuleThemePicker::keeping(&m_theme, body));
        column->addWidget(makeGreyNote(
            QStringLiteral("Affiche le temps de trajet actuel (avec l'impact du trafic en cours), "
                           "mis à jour automatiquement par l'écran toutes les 30 minutes environ. "
                           "Module à réserver à un nombre restreint d'écrans (quota Google "
                           "limité)."),
            body));

        dialog->setValidity([this] { return m_origin && m_destination; });
        dialog->setBuild([this] { return build(); });
        // This first rebuild points the field at the right place and creates cards for any stored
        // places.
        rebuild();
    }

  private:
    enum class Place { origin, destination };

    // The place the search field is for: the origin until one is chosen.
    Place activePlace() const { return m_origin ? Place::destination : Place::origin; }

    void rebuild()
    {
        // Each place keeps its own query text, whichever one the field shows.
        const Place active = activePlace();
        // Example: the user types "Rennes" for the origin and picks a hit. active turns to
        // destination, so "Rennes" is saved in m_originQuery and the field shows
        // m_destinationQuery, empty at first. "Changer" on the origin later brings "Rennes" back
        // into the field.
        if (active != m_fieldFor) {
            (m_fieldFor == Place::origin ? m_originQuery : m_destinationQuery) = m_area->query();
            m_area->setQuery(active == Place::origin ? m_originQuery : m_destinationQuery);
            m_fieldFor = active;
        }
        m_area->setLabel(active == Place::origin ? QStringLiteral("Lieu de départ")
                                                 : QStringLiteral("Lieu d'arrivée"));
        // Hidden once both places are set, since the two cards then show everything.
        m_area->setVisible(!m_origin || !m_destination);

        // Cards leave later: "Changer" may be the button whose click brought us here.
        for (CardRow *old : {m_originCard, m_destinationCard}) {
            if (!old) continue;
            old->hide();
            // The object name is cleared, so a card waiting for deleteLater is not found under
            // originCard or destinationCard next to its replacement.
            old->setObjectName(QString());
            m_cards->removeWidget(old);
            old->deleteLater();
        }
        // The cards are remade from the current places on each rebuild, so they always match
        // m_origin and m_destination.
        m_originCard = m_origin ? makeCard(*m_origin, Place::origin) : nullptr;
        m_destinationCard = m_destination ? makeCard(*m_destination, Place::destination) : nullptr;
        m_dialog->refresh();
    }

    // Creates the card, adds it to the cards layout and shows it. The caller keeps the returned
    // pointer so that the next rebuild removes the card.
    CardRow *makeCard(const PlaceCandidate &place, Place role)
    {
        const bool origin = role == Place::origin;
        auto *change = new QPushButton(QStringLiteral("Changer"));
        change->setObjectName(origin ? QStringLiteral("changeOrigin")
                                     : QStringLiteral("changeDestination"));
        // Clearing one place makes the field serve it again, because activePlace checks the origin
        // first. For example, clearing the origin while both are set moves the field to the
        // origin, and the destination card stays.
        connect(change, &QPushButton::clicked, this, [this, origin] {
            (origin ? m_origin : m_destination).reset();
            {
                // With the runner's signals blocked, dropping the old hits and error emits nothing
                // until rebuild has moved the field.
                const QSignalBlocker quiet(m_runner);
                m_runner->clearHits();
                m_runner->clearError();
            }
            rebuild();
            // The area lists the hits and the error as the runner now has them.
            emit m_runner->changed();
        });
        CardRow *card = SearchArea::makeChosenCard(
            makeIconLabel(kPinIcon, 24, appColorScheme().primary, nullptr), place.name,
            origin ? QStringLiteral("Départ") : QStringLiteral("Arrivée"), change,
            m_dialog->body());
        card->setObjectName(origin ? QStringLiteral("originCard")
                                   : QStringLiteral("destinationCard"));
        m_cards->addWidget(card);
        card->show();
        return card;
    }

    // Dereferences both places without a check, so it relies on the validity check, which requires
    // both, having passed.
    PlaylistItem build() const
    {
        return PlaylistItem::traffic(m_keys, TrafficItemParams{
                                                 .id = m_id,
                                                 .durationSec = m_duration->seconds(),
                                                 .trafficOriginPlaceId = m_origin->id,
                                                 .trafficOriginLabel = m_origin->name,
                                                 .trafficDestinationPlaceId = m_destination->id,
                                                 .trafficDestinationLabel = m_destination->name,
                                                 .theme = m_theme,
                                             });
    }

    ItemDialog *m_dialog;
    ApiKeys m_keys;
    QString m_id;
    std::optional<PlaceCandidate> m_origin;
    std::optional<PlaceCandidate> m_destination;
    QString m_theme;
    QString m_originQuery;
    QString m_destinationQuery;
    // The place that the field's current text belongs to. It starts at origin because the field
    // first opens for the origin.
    Place m_fieldFor = Place::origin;
    SearchRunnerOf<PlaceCandidate> *m_runner = nullptr;
    SearchArea *m_area = nullptr;
    QVBoxLayout *m_cards = nullptr;
    CardRow *m_originCard = nullptr;
    CardRow *m_destinationCard = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
TrafficItemDialog::show(QWidget *parent, ItemDialogContext context,
                        std::optional<PlaylistItem> initial)
{
    return showItemDialog<TrafficItemState>(parent,
                                            {.objectName = QStringLiteral("trafficItemDialog"),
                                             .addTitle = QStringLiteral("Ajouter un trajet"),
                                             .editTitle = QStringLiteral("Modifier le trajet"),
                                             .contentWidth = 420},
                                            initial.has_value(), context, initial);
}

} // namespace vp
