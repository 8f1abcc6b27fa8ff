/*
 * Builds the add or edit form for a Google reviews item. The form has a place search whose chosen
 * hit becomes the business, a duration, a theme, and chips for how many reviews show at once.
 * GoogleReviewsItemState, a child of the dialog, holds the chosen place in m_selected. The search
 * area sets it when a hit is chosen and clears it when the choice is dropped. Each change in the
 * area refreshes the dialog, whose validity check requires a chosen place. build turns the
 * selection, the chip count, the duration and the theme into a PlaylistItem.
 */
#include "ui/item_dialogs/lookups/google_reviews_item_dialog.h"

#include "models/lookups/place_candidate.h"
#include "services/http/google_places_api.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/search_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

const QString kShopIcon = QStringLiteral("storefront");
// The counts the chips offer, in chip order. showPerPage relies on m_chips being appended in this
// same order.
constexpr int kPerPageChoices[] = {1, 2, 4};

class GoogleReviewsItemState : public QObject
{
  public:
    GoogleReviewsItemState(ItemDialog *dialog, const ItemDialogContext &context,
                           const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // An edited item with a non-empty place id starts as chosen. A missing business name
        // becomes "Entreprise", and the address stays empty.
        if (item && item->placeId && !item->placeId->isEmpty()) {
            m_selected = PlaceCandidate{*item->placeId,
                                        item->businessName.value_or(QStringLiteral("Entreprise")),
                                        QString()};
        }
        // Any stored count other than 2 or 4, for example 3 or 0, becomes 1, so exactly one chip
        // matches.
        const int stored = item ? item->reviewsPerPage.value_or(1) : 1;
        m_perPage = stored == 2 || stored == 4 ? stored : 1;
        m_theme = ModuleThemePicker::normalize(item ? item->theme : std::nullopt);
        const int duration = item && item->durationSec ? *item->durationSec
                                                       : GoogleReviewsItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();

        // The places client is built from the context's keys. It is shared with the search lambda,
        // which keeps it alive as long as the runner that owns the lambda.
        std::shared_ptr<GooglePlacesApi> client = context.lookups.places(context.keys);
        auto *runner = new SearchRunnerOf<PlaceCandidate>(
            [client](QString query) { return client->searchText(std::move(query)); },
            QStringLiteral("Aucune entreprise trouvée pour cette recherche."), this);
        SearchAreaConfig config;
        config.queryName = QStringLiteral("businessQuery");
        config.label = QStringLiteral("Nom de l'entreprise");
        config.hint = QStringLiteral("Ex. Boulangerie Dupont Rennes");
        // A failure text from before the choice shows again after "Changer".
        config.choiceClearsError = false;
        // The first function draws a search hit. The second runs when a hit is chosen: it stores
        // the hit, then returns the tile shown as the choice.
        m_area = SearchArea::over<PlaceCandidate>(
            runner, config,
            [](const PlaceCandidate &hit) {
                return SearchTile{kShopIcon, hit.name, hit.address};
            },
            [this](const PlaceCandidate &hit) {
                m_selected = hit;
                return SearchTile{kShopIcon, hit.name, hit.address};
            },
            body);
        // Shows the stored business as already chosen, with only its name, since no address was
        // restored.
        if (m_selected) m_area->setChosen(SearchTile{kShopIcon, m_selected->name});
        // Dropping the choice clears m_selected, so the validity check fails until another hit is
        // chosen.
        connect(m_area, &SearchArea::choiceDropped, this, [this] { m_selected.reset(); });
        // Any change in the search area, such as a choice made or dropped, refreshes the dialog.
        connect(m_area, &SearchArea::changed, this, [this] { m_dialog->refresh(); });
        column->addWidget(m_area);

        m_duration = new DurationRow(duration, GoogleReviewsItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);
        column->addWidget(ModuleThemePicker::keeping(&m_theme, body));

        auto *caption = new QLabel(QStringLiteral("Avis affichés à la fois"), body);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        column->addWidget(caption);
        auto *chips = new QHBoxLayout;
        for (const int count : kPerPageChoices) {
            // The label is "1 avis" for one review, otherwise for example "4 avis côte à côte".
            auto *chip = new ChoiceChip(count == 1 ? QStringLiteral("1 avis")
                                                   : QString::number(count) +
                                                         QStringLiteral(" avis côte à côte"),
                                        QString(), body);
            chip->setObjectName(QStringLiteral("reviewsPerPage%1").arg(count));
            // Each chip captures its own count. A click stores that count and redraws the
            // selection on every chip.
            connect(chip, &ChoiceChip::clicked, this, [this, count] {
                m_perPage = count;
                showPerPage();
            });
            chips->addWidget(chip);
            m_chips.append(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);
        // Marks the chip of the initial count before the user clicks any.
        showPerPage();

        column->addWidget(makeGreyNote(
            QStringLiteral("Affiche la note et les avis Google de l'entreprise, mis à jour "
                           "automatiquement par l'écran — pas besoin de renvoyer le programme "
                           "pour les garder à jour. Si l'entreprise a moins d'avis que le nombre "
                           "choisi, seuls les avis disponibles sont affichés."),
            body));

        // The only condition for saving is a chosen place. The duration and the count always have
        // a value.
        dialog->setValidity([this] { return m_selected.has_value(); });
        dialog->setBuild([this] { return build(); });
    }

  private:
    void showPerPage()
    {
        // Index i of m_chips matches kPerPageChoices[i]. Because m_perPage is kept to 1, 2 or 4,
        // exactly one chip ends up selected.
        for (int i = 0; i < m_chips.size(); ++i)
            m_chips[i]->setSelected(kPerPageChoices[i] == m_perPage);
    }

    // The saved business name is the chosen hit's name. For an edited item whose choice is
    // unchanged, that is the stored name or "Entreprise".
    PlaylistItem build() const
    {
        return PlaylistItem::googleReviews(m_keys, GoogleReviewsItemParams{
                                                       .id = m_id,
                                                       .durationSec = m_duration->seconds(),
                                                       .placeId = m_selected->id,
                                                       .businessName = m_selected->name,
                                                       .reviewsPerPage = m_perPage,
                                                       .theme = m_theme,
                                                   });
    }

    ItemDialog *m_dialog;
    ApiKeys m_keys;
    QString m_id;
    // Empty until a place is chosen or restored. Whether it holds a value is exactly what the
    // validity check tests.
    std::optional<PlaceCandidate> m_selected;
    int m_perPage = 1;
    QString m_theme;
    SearchArea *m_area = nullptr;
    QList<ChoiceChip *> m_chips;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
GoogleReviewsItemDialog::show(QWidget *parent, ItemDialogContext context,
                              std::optional<PlaylistItem> initial)
{
    return showItemDialog<GoogleReviewsItemState>(
        parent,
        {.objectName = QStringLiteral("googleReviewsItemDialog"),
         .addTitle = QStringLiteral("Ajouter des avis Google"),
         .editTitle = QStringLiteral("Modifier les avis Google"),
         .contentWidth = 400},
        initial.has_value(), context, initial);
}

} // namespace vp
