/*
 * Edits a world-clock module, flat or round, around one WorldClockForm that every control writes
 * into. After each change the control calls rebuild, which brings every widget back in line with
 * the form: it recreates the city and search-hit rows, swaps the seconds switch when its title
 * changes, updates the preview and refreshes the dialog's validity. Saving hands the form the API
 * keys, the module config the dialog was opened with, the frame's duration and the initial item.
 * The round variant adds layout chips and a per-city time; the flat one adds header options.
 */
#include "ui/item_dialogs/info/world_clock_dialog.h"

#include "models/item_kind.h"
#include "models/modules/info_item.h"
#include "models/modules/world_city.h"
#include "models/modules/world_clock_form.h"
#include "ui/item_dialogs/dial_numerals_picker.h"
#include "ui/item_dialogs/header_options.h"
#include "ui/item_dialogs/info/world_clock_preview_view.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_dialog.h"
#include "ui/items/item_thumbnail.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/light_dark_picker.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/switch_row.h"
#include "utils/french_number.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kContentWidth = 460;
// Colour of the hint shown when a search finds no fitting city.
const QColor kHintAmber(0x9A, 0x5B, 0x00);

QLabel *caption(const QString &text, QWidget *parent)
{
    return makeGreyNote(text, parent, 12);
}

// The label serves as both tooltip and accessible name, since the button shows only an icon.
QToolButton *iconButton(const QString &icon, const QString &label, const QString &name,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(materialIcon(icon, QColor(0x44, 0x47, 0x4E), 20));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    return button;
}

class WorldClockState : public QObject
{
  public:
    // m_opened and m_form read m_initial, not the moved-from initial. This works because m_initial
    // is declared before both of them.
    WorldClockState(ModuleDialog *frame, const ItemDialogContext &context,
                    std::optional<PlaylistItem> initial, bool round)
        : QObject(frame->dialog()), m_frame(frame), m_keys(context.keys),
          m_initial(std::move(initial)),
          m_opened(m_initial ? InfoItem::moduleConfig(*m_initial) : Json::object()),
          m_form(WorldClockForm::read(m_initial, round))
    {
        QWidget *body = frame->body();
        QVBoxLayout *fields = frame->fields();

        QLabel *note = makeGreyNote(
            round ? QStringLiteral("Une grande horloge à la fois : les villes défilent, avec des "
                                   "points pour savoir où l'on en est.")
                  : QStringLiteral("De 1 à 4 horloges côte à côte, 5 ou 6 sur deux lignes. Heure "
                                   "d'été et décalages gérés par l'écran, même sans Internet."),
            body, 12, true);
        note->setObjectName(QStringLiteral("worldClockNote"));
        fields->addWidget(note);

        // Left empty here; rebuild writes the count into it.
        m_citiesCaption = caption(QString(), body);
        m_citiesCaption->setObjectName(QStringLiteral("citiesCaption"));
        fields->addWidget(m_citiesCaption);
        m_cityRows = new QVBoxLayout;
        m_cityRows->setSpacing(0);
        fields->addLayout(m_cityRows);

        m_searchLabel = new QLabel(body);
        m_searchLabel->setObjectName(QStringLiteral("citySearchLabel"));
        fields->addWidget(m_searchLabel);
        m_search = new QLineEdit(body);
        m_search->setObjectName(QStringLiteral("citySearch"));
        m_search->setPlaceholderText(QStringLiteral("Ex. Montréal, Tokyo, Dubaï"));
        m_search->addAction(materialIcon(QStringLiteral("search"), QColor(0x44, 0x47, 0x4E), 20),
                            QLineEdit::LeadingPosition);
        // Typing reruns rebuild, which runs the city search again and replaces the hit rows.
        connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
        fields->addWidget(m_search);
        m_hitRows = new QVBoxLayout;
        m_hitRows->setSpacing(0);
        fields->addLayout(m_hitRows);
        m_missingHint = makeGreyNote(QStringLiteral("Ville absente de la liste : choisissez une "
                                                    "grande ville du même pays (même heure)."),
                                     body, 12);
        m_missingHint->setObjectName(QStringLiteral("missingCityHint"));
        m_missingHint->setStyleSheet(
            QStringLiteral("color: %1; font-size: 12px;").arg(kHintAmber.name()));
        fields->addWidget(m_missingHint);

        fields->addWidget(caption(QStringLiteral("Style"), body));
        auto *styles = new QHBoxLayout;
        // A chip only writes the style; rebuild then marks which chip is selected.
        m_analog = addChip(styles, QStringLiteral("Aiguilles"), QStringLiteral("styleAnalog"),
                           [this] { m_form.style = QStringLiteral("analog"); });
        m_digital = addChip(styles, QStringLiteral("Chiffres"), QStringLiteral("styleDigital"),
                            [this] { m_form.style = QStringLiteral("digital"); });
        styles->addStretch(1);
        fields->addLayout(styles);

        m_numerals = new DialNumeralsPicker(
            m_form.numerals,
            [this](const QString &code) {
                m_form.numerals = code;
                rebuild();
            },
            body);
        fields->addWidget(m_numerals);

        m_dayNight = addSwitch(fields, QStringLiteral("Soleil / lune (jour ou nuit)"),
                               QStringLiteral("dayNightSwitch"), m_form.dayNight,
                               [this](bool on) { m_form.dayNight = on; });
        // Filled by rebuildSecondsSwitch, because the switch title depends on the style.
        m_secondsSlot = new QVBoxLayout;
        fields->addLayout(m_secondsSlot);

        // Starts with no value; rebuild sets it from the background's luminance through themeOf.
        m_theme = new LightDarkPicker(
            std::nullopt,
            [this](const QString &theme) {
                m_form.applyTheme(theme);
                rebuild();
            },
            body);
        fields->addWidget(m_theme);

        // Header options exist only on the flat clock.
        if (!round) {
            fields->addWidget(new HeaderOptions(
                m_form.headerLogo, m_form.headerClock, [this](bool on) { m_form.headerLogo = on; },
                [this](bool on) { m_form.headerClock = on; }, body));
        }

        m_bg = addColor(fields, QStringLiteral("Fond"), QStringLiteral("bgColor"),
                        &WorldClockForm::bg);
        m_ink = addColor(fields, QStringLiteral("Aiguilles, chiffres et textes"),
                         QStringLiteral("inkColor"), &WorldClockForm::ink);
        m_accent = addColor(fields, QStringLiteral("Trotteuse et détails"),
                            QStringLiteral("accentColor"), &WorldClockForm::accent);

        // These widgets exist only when round; rebuild touches them only under the same condition.
        if (round) {
            fields->addWidget(caption(QStringLiteral("Plusieurs villes sur l’écran rond"), body));
            auto *layouts = new QHBoxLayout;
            m_scroll = addChip(layouts, QStringLiteral("Une à la fois (défilement)"),
                               QStringLiteral("layoutScroll"),
                               [this] { m_form.roundLayout = QStringLiteral("scroll"); });
            m_compact = addChip(layouts, QStringLiteral("Villes secondaires en réduit"),
                                QStringLiteral("layoutCompact"),
                                [this] { m_form.roundLayout = QStringLiteral("compact"); });
            layouts->addStretch(1);
            fields->addLayout(layouts);

            m_perCityBox = new QWidget(body);
            auto *perCity = new QVBoxLayout(m_perCityBox);
            perCity->setContentsMargins(0, 0, 0, 0);
            perCity->addWidget(
                new QLabel(QStringLiteral("Chaque ville reste affichée (secondes)"), m_perCityBox));
            m_perCity = new QLineEdit(m_form.perCityText, m_perCityBox);
            m_perCity->setObjectName(QStringLiteral("perCityField"));
            m_perCity->setInputMethodHints(Qt::ImhDigitsOnly);
            // The raw text goes into the form, which decides whether it is acceptable. The range
            // shown below is 2 to 60.
            connect(m_perCity, &QLineEdit::textChanged, this, [this](const QString &text) {
                m_form.perCityText = text;
                rebuild();
            });
            perCity->addWidget(m_perCity);
            perCity->addWidget(caption(QStringLiteral("De 2 à 60 secondes"), m_perCityBox));
            fields->addWidget(m_perCityBox);
        }

        // The duration row closes the frame's column; its help goes right under it.
        m_durationHelp = caption(QString(), body);
        m_durationHelp->setObjectName(QStringLiteral("durationHelp"));
        frame->dialog()->column()->addWidget(m_durationHelp);

        // A factory: each time the frame builds a preview, it gets a new view made from m_form.
        frame->setPreview([this](QWidget *parent) -> QWidget * {
            return new WorldClockPreviewView(m_form, parent);
        });
        frame->dialog()->setValidity([this] { return m_form.canSave(); });
        // The save gets the original module config, so the form has what the dialog was opened
        // with.
        frame->dialog()->setBuild(
            [this] { return m_form.save(m_keys, m_opened, m_frame->durationSec(), m_initial); });
        // The first rebuild fills the captions, rows, hits, seconds switch and preview.
        rebuild();
    }

  private:
    // The chip runs its choice and then rebuild, so the selection always follows m_form.
    ChoiceChip *addChip(QHBoxLayout *row, const QString &text, const QString &name,
                        std::function<void()> choose)
    {
        auto *chip = new ChoiceChip(text, QString(), m_frame->body());
        chip->setObjectName(name);
        connect(chip, &ChoiceChip::clicked, this, [this, choose = std::move(choose)] {
            choose();
            rebuild();
        });
        row->addWidget(chip);
        return chip;
    }

    SwitchRow *addSwitch(QVBoxLayout *layout, const QString &title, const QString &name, bool on,
                         std::function<void(bool)> set)
    {
        auto *row = new SwitchRow(title, QString(), on, m_frame->body());
        row->setObjectName(name);
        row->toggle()->setObjectName(name);
        connect(row, &SwitchRow::toggled, this, [this, set = std::move(set)](bool value) {
            set(value);
            rebuild();
        });
        layout->addWidget(row);
        // Rows made while the dialog shows would otherwise appear only on the next event round.
        row->show();
        return row;
    }

    // The member pointer lets one helper serve bg, ink and accent. A pick writes to that member
    // only.
    ColorPickerField *addColor(QVBoxLayout *layout, const QString &label, const QString &name,
                               QColor WorldClockForm::*member)
    {
        auto *field = new ColorPickerField(
            label, m_form.*member,
            [this, member](const QColor &color) {
                m_form.*member = color;
                rebuild();
            },
            m_frame->body());
        field->setObjectName(name);
        layout->addWidget(field);
        return field;
    }

    // Every row is released and made again from m_form.cities. Up is disabled on the first row and
    // down on the last: with 3 cities, row 0 can't go up and row 2 can't go down.
    void rebuildCityRows()
    {
        releaseLayoutWidgets(m_cityRows);
        const qsizetype count = m_form.cities.size();
        for (qsizetype i = 0; i < count; ++i) {
            auto *row = new QWidget(m_frame->body());
            row->setObjectName(QStringLiteral("cityRow_%1").arg(i));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto *name = new QLabel(m_form.cities[i].name, row);
            name->setTextFormat(Qt::PlainText);
            QFont semiBold = name->font();
            semiBold.setWeight(QFont::DemiBold);
            name->setFont(semiBold);
            line->addWidget(name, 1);
            const int index = int(i);
            QToolButton *up = iconButton(QStringLiteral("arrow_upward"), QStringLiteral("Monter"),
                                         QStringLiteral("moveUp_%1").arg(i), row);
            up->setEnabled(i > 0);
            // move and remove report whether anything changed; change rebuilds only then.
            connect(up, &QToolButton::clicked, this,
                    [this, index] { change(m_form.move(index, -1)); });
            QToolButton *down =
                iconButton(QStringLiteral("arrow_downward"), QStringLiteral("Descendre"),
                           QStringLiteral("moveDown_%1").arg(i), row);
            down->setEnabled(i + 1 < count);
            connect(down, &QToolButton::clicked, this,
                    [this, index] { change(m_form.move(index, +1)); });
            QToolButton *remove = iconButton(QStringLiteral("close"), QStringLiteral("Retirer"),
                                             QStringLiteral("removeCity_%1").arg(i), row);
            connect(remove, &QToolButton::clicked, this,
                    [this, index] { change(m_form.remove(index)); });
            line->addWidget(up);
            line->addWidget(down);
            line->addWidget(remove);
            m_cityRows->addWidget(row);
            row->show();
        }
    }

    void rebuildHits(const QList<WorldCityChoice> &hits)
    {
        releaseLayoutWidgets(m_hitRows);
        for (qsizetype i = 0; i < hits.size(); ++i) {
            // The choice is copied into the click lambda, so it outlives hits.
            const WorldCityChoice choice = hits[i];
            auto *row = new ListRow(QStringLiteral("add_location"), choice.name, choice.country,
                                    m_frame->body());
            row->setObjectName(QStringLiteral("cityHit_%1").arg(i));
            connect(row, &ListRow::clicked, this, [this, choice] {
                // If the form refuses the city, the search text and rows stay as they are.
                if (!m_form.add(choice)) return;
                m_search->clear();
                rebuild();
            });
            m_hitRows->addWidget(row);
            row->show();
        }
    }

    void change(bool changed)
    {
        if (changed) rebuild();
    }

    void rebuildSecondsSwitch()
    {
        const QString title =
            m_form.isDigital() ? QStringLiteral("Secondes") : QStringLiteral("Trotteuse");
        // The same title keeps the switch and only syncs its state. A new title needs a new row,
        // since the title is fixed when the row is made. Going from analog to digital turns
        // "Trotteuse" into "Secondes", and m_form.seconds carries over.
        if (m_seconds && m_secondsTitle == title) {
            m_seconds->setOn(m_form.seconds);
            return;
        }
        releaseLayoutWidgets(m_secondsSlot);
        m_secondsTitle = title;
        m_seconds = addSwitch(m_secondsSlot, title, QStringLiteral("secondsSwitch"), m_form.seconds,
                              [this](bool on) { m_form.seconds = on; });
    }

    void rebuild()
    {
        const qsizetype count = m_form.cities.size();
        // Shows the count against WorldClockForm::kMaxCities, e.g. 2 cities read "Villes (2 sur
        // N)" with N as that limit.
        m_citiesCaption->setText(
            QStringLiteral("Villes (%1 sur %2)")
                .arg(frenchInteger(count), frenchInteger(WorldClockForm::kMaxCities)));
        rebuildCityRows();

        const bool canAdd = m_form.canAddCity();
        m_searchLabel->setText(canAdd ? QStringLiteral("Ajouter une ville…")
                                      : QStringLiteral("6 villes au plus"));
        // When the list is full, the field is disabled, but hits are still computed from any text
        // left in it.
        m_search->setEnabled(canAdd);
        const QList<WorldCityChoice> hits = searchWorldCities(m_search->text());
        rebuildHits(hits);
        m_missingHint->setVisible(showsMissingCityHint(m_search->text(), hits));

        m_analog->setSelected(!m_form.isDigital());
        m_digital->setSelected(m_form.isDigital());
        m_numerals->setValue(m_form.numerals);
        // Numerals apply only to the analog face, so the picker hides for the digital style.
        m_numerals->setVisible(!m_form.isDigital());
        m_dayNight->setOn(m_form.dayNight);
        rebuildSecondsSwitch();
        m_theme->setValue(WorldClockDialog::themeOf(m_form.bg));
        m_bg->setColor(m_form.bg);
        m_ink->setColor(m_form.ink);
        m_accent->setColor(m_form.accent);
        if (m_form.round) {
            m_scroll->setSelected(!m_form.isCompact());
            m_compact->setSelected(m_form.isCompact());
            m_perCityBox->setVisible(!m_form.isCompact());
        }
        const std::optional<QString> help = m_form.durationHelp();
        m_durationHelp->setText(help.value_or(QString()));
        // The help line is shown only when the form has something to say about the duration.
        m_durationHelp->setVisible(help.has_value());

        // The preview and validity come last, once every value of the form has been applied.
        m_frame->rebuildPreview();
        m_frame->dialog()->refresh();
    }

    ModuleDialog *m_frame;
    // Passed to save(), which adds what the player needs.
    ApiKeys m_keys;
    std::optional<PlaylistItem> m_initial;
    ModuleSettings m_opened;
    WorldClockForm m_form;

    QLabel *m_citiesCaption = nullptr;
    QVBoxLayout *m_cityRows = nullptr;
    QLabel *m_searchLabel = nullptr;
    QLineEdit *m_search = nullptr;
    QVBoxLayout *m_hitRows = nullptr;
    QLabel *m_missingHint = nullptr;
    ChoiceChip *m_analog = nullptr;
    ChoiceChip *m_digital = nullptr;
    DialNumeralsPicker *m_numerals = nullptr;
    SwitchRow *m_dayNight = nullptr;
    QVBoxLayout *m_secondsSlot = nullptr;
    SwitchRow *m_seconds = nullptr;
    QString m_secondsTitle;
    LightDarkPicker *m_theme = nullptr;
    ColorPickerField *m_bg = nullptr;
    ColorPickerField *m_ink = nullptr;
    ColorPickerField *m_accent = nullptr;
    ChoiceChip *m_scroll = nullptr;
    ChoiceChip *m_compact = nullptr;
    QWidget *m_perCityBox = nullptr;
    QLineEdit *m_perCity = nullptr;
    QLabel *m_durationHelp = nullptr;
};

} // namespace

QString WorldClockDialog::themeOf(const QColor &background)
{
    // Luminance above 0.5 is light, so white (1.0) is "light", while exactly 0.5 and black are
    // "dark".
    return ItemThumbnail::relativeLuminance(background) > 0.5 ? QStringLiteral("light")
                                                              : QStringLiteral("dark");
}

QCoro::Task<std::optional<PlaylistItem>> WorldClockDialog::show(QWidget *parent,
                                                                ItemDialogContext context,
                                                                std::optional<PlaylistItem> initial,
                                                                bool round)
{
    ModuleDialogConfig config;
    config.objectName = QStringLiteral("worldClockDialog");
    config.title =
        round ? QStringLiteral("Horloge mondiale ronde") : QStringLiteral("Horloge mondiale");
    // The round flag chooses both the title and the raw type of the saved module.
    config.rawType = rawTypeOf(round ? KindId::roundWorldClock : KindId::worldClock);
    config.contentWidth = kContentWidth;
    auto *frame = new ModuleDialog(parent, config, initial);
    // Owned by the frame's dialog through its QObject parent, so it isn't kept here.
    new WorldClockState(frame, context, std::move(initial), round);
    QCoro::Task<std::optional<PlaylistItem>> shown = frame->dialog()->result();
    // Completes with whatever the dialog's result gives: the built item after a save.
    co_return co_await std::move(shown);
}

} // namespace vp
