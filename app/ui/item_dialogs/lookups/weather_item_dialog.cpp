/*
 * Builds the form for a weather item, where the city may be either a search pick or the typed
 * text. WeatherItemState keeps the picked city's query value in m_selectedQuery. When there is no
 * pick, cityValue falls back to the trimmed text in the field, so a failed search does not block
 * saving. The form also adds a units choice, a duration row, a theme picker, an optional
 * background colour and a note, and build collects all of them into a weather item.
 */
#include "ui/item_dialogs/lookups/weather_item_dialog.h"

#include "models/lookups/city_candidate.h"
#include "services/http/weather_geocoding_api.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/optional_color_row.h"
#include "ui/kit/search_area.h"
#include "utils/color_hex.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// Passed both to colorFromHex as its fallback and to the background row as its default colour.
const QColor kDefaultBackground(0x4A, 0x90, 0xD9);
const QString kCityIcon = QStringLiteral("location_city");

// The form of one open dialog; it lives and dies with the dialog.
class WeatherItemState : public QObject
{
  public:
    WeatherItemState(ItemDialog *dialog, const ItemDialogContext &context,
                     const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // A new item, or one with no city, opens with an empty field and nothing chosen.
        const QString city = item ? item->city.value_or(QString()) : QString();
        m_theme = ModuleThemePicker::normalize(item ? item->theme : std::nullopt);
        const int duration =
            item && item->durationSec ? *item->durationSec : WeatherItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();

        std::shared_ptr<WeatherGeocodingApi> client = context.lookups.weather(context.keys);
        auto *runner = new SearchRunnerOf<CityCandidate>(
            [client](QString query) { return client->search(std::move(query)); },
            QStringLiteral("Aucune ville trouvée pour cette recherche."), this);
        SearchAreaConfig config;
        config.queryName = QStringLiteral("cityField");
        config.label = QStringLiteral("Ville");
        config.hint = QStringLiteral("Ex. Rennes");
        // The area redraws as the user types; here the typed text alone can make the dialog valid.
        config.typingRedraws = true;
        config.choiceClearsError = true;
        // The failure text adds that saving is still possible, which holds because cityValue
        // accepts the typed text.
        config.errorAddendum = QStringLiteral("Vous pouvez valider tel quel malgré tout.");
        m_area = SearchArea::over<CityCandidate>(
            runner, config,
            [](const CityCandidate &hit) {
                return SearchTile{kCityIcon, hit.displayLabel()};
            },
            [this](const CityCandidate &hit) {
                // Stores the hit's query value, which is what gets saved; the tile shows the hit's
                // display label instead.
                m_selectedQuery = hit.queryValue();
                return SearchTile{kCityIcon, hit.displayLabel()};
            },
            body);
        // The stored city becomes the field's text and, when it is non-empty, the chosen tile as
        // well. Dropping the choice then falls back to the field's text, which starts as the
        // stored city.
        m_area->setQuery(city);
        if (!city.isEmpty()) {
            // Shown as stored, comma and country code included.
            m_selectedQuery = city;
            m_area->setChosen(SearchTile{kCityIcon, city});
        }
        // Dropping the choice clears m_selectedQuery, so cityValue falls back to the typed text.
        connect(m_area, &SearchArea::choiceDropped, this, [this] { m_selectedQuery.reset(); });
        connect(m_area, &SearchArea::changed, this, [this] { m_dialog->refresh(); });
        column->addWidget(m_area);

        auto *unitsLine = new QHBoxLayout;
        unitsLine->addWidget(new QLabel(QStringLiteral("Unités : "), body));
        m_units = new QComboBox(body);
        m_units->setObjectName(QStringLiteral("unitsField"));
        m_units->addItem(QStringLiteral("Celsius (°C)"), QStringLiteral("metric"));
        m_units->addItem(QStringLiteral("Fahrenheit (°F)"), QStringLiteral("imperial"));
        // Only the exact stored value "imperial" selects Fahrenheit. Any other value, or none,
        // opens on Celsius.
        const bool imperial = item && item->units == QStringLiteral("imperial");
        m_units->setCurrentIndex(imperial ? 1 : 0);
        unitsLine->addWidget(m_units, 1);
        column->addLayout(unitsLine);

        m_duration = new DurationRow(duration, WeatherItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);

        // The callback stores the new theme in m_theme, which build reads, and sets the picker to
        // that value.
        m_themePicker = new ModuleThemePicker(
            m_theme,
            [this](const QString &theme) {
                m_theme = theme;
                m_themePicker->setValue(m_theme);
            },
            QStringLiteral("La photo de la ville reste affichée ; une couleur de fond choisie "
                           "ci-dessous reste prioritaire."),
            body);
        column->addWidget(m_themePicker);

        std::optional<QColor> stored;
        // The row gets a colour only when the item stored one; otherwise the background is left to
        // the screen.
        if (item && item->bgColor) stored = colorFromHex(item->bgColor, kDefaultBackground);
        m_background = new OptionalColorRow(
            QStringLiteral("Couleur de fond personnalisée"),
            QStringLiteral("Sinon, l'écran choisit automatiquement une couleur selon la météo du "
                           "moment (ciel bleu, gris pluvieux…)."),
            QStringLiteral("Couleur de fond"), stored, kDefaultBackground, body);
        m_background->setObjectNames(QStringLiteral("customBgColor"), QStringLiteral("bgColor"));
        column->addWidget(m_background);

        column->addWidget(makeGreyNote(
            QStringLiteral("L'écran récupère lui-même la météo actuelle, régulièrement — pas "
                           "besoin de renvoyer le programme pour la garder à jour."),
            body));

        // Valid with a pick or with any non-blank typed text. For example, "  " trims to empty and
        // is refused.
        dialog->setValidity([this] { return !cityValue().isEmpty(); });
        dialog->setBuild([this] { return build(); });
        dialog->refresh();
    }

  private:
    // The chosen city's value, else what is typed.
    QString cityValue() const
    {
        // A pick's value is used exactly as stored; only typed text is trimmed.
        return m_selectedQuery ? *m_selectedQuery : m_area->query().trimmed();
    }

    PlaylistItem build() const
    {
        // No colour in the row saves no bgColor, rather than the default colour.
        const std::optional<QColor> background = m_background->value();
        return PlaylistItem::weather(
            m_keys,
            WeatherItemParams{
                .id = m_id,
                .durationSec = m_duration->seconds(),
                .bgColor = background ? std::optional(colorToHex(*background)) : std::nullopt,
                .city = cityValue(),
                .units = m_units->currentData().toString(),
                .theme = m_theme,
            });
    }

    ItemDialog *m_dialog;
    ApiKeys m_keys;
    QString m_id;
    QString m_theme;
    std::optional<QString> m_selectedQuery;
    SearchArea *m_area = nullptr;
    QComboBox *m_units = nullptr;
    DurationRow *m_duration = nullptr;
    ModuleThemePicker *m_themePicker = nullptr;
    OptionalColorRow *m_background = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
WeatherItemDialog::show(QWidget *parent, ItemDialogContext context,
                        std::optional<PlaylistItem> initial)
{
    return showItemDialog<WeatherItemState>(parent,
                                            {.objectName = QStringLiteral("weatherItemDialog"),
                                             .addTitle = QStringLiteral("Ajouter la météo"),
                                             .editTitle = QStringLiteral("Modifier la météo"),
                                             .contentWidth = 400},
                                            initial.has_value(), context, initial);
}

} // namespace vp
