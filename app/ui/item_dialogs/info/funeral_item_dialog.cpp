/*
 * Builds the form for one funeral-home salon inside an ItemDialog and turns it into a funeral
 * PlaylistItem. FuneralState is parented to the dialog. It adds every widget to the dialog's
 * column, then registers valid() and build() as the dialog's validity and build callbacks. The
 * birth, death and ceremony values are kept as text and change only through the picker coroutines,
 * which then relabel their buttons through showDates. Three check boxes show or hide their
 * sections, and build() reads their state by object name. When adding, a hand-over card to the
 * availability overview sits above the form.
 */
#include "ui/item_dialogs/info/funeral_item_dialog.h"

#include "models/countdown_target.h"
#include "platform/clock.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/item_dialogs/rooms/availability_hand_over.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/time_picker_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Caption used when adding, or when the edited item has no caption stored at all.
const QString kQrLabel = QStringLiteral("Livre d'or");
// Range offered by both date pickers, for the birth and death dates and for the ceremony day.
const QDate kFirstDay(1900, 1, 1);
const QDate kLastDay(2100, 1, 1);

// Reads a stored "yyyy-MM-dd" day. A missing text, or one that doesn't parse to a real day such as
// "2000-02-30", gives nullopt, so the button falls back to its prompt.
std::optional<QDate> readDate(const std::optional<QString> &text)
{
    if (!text) return std::nullopt;
    const QDate date = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Every section heading of this form goes through here, so all of them share one size argument.
QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    return makeSectionHeading(text, parent, 13);
}

// A text field of a few lines, as tall as those lines.
QPlainTextEdit *makeArea(const QString &text, const QString &hint, int lines, QWidget *parent)
{
    // Tab moves focus to the next field instead of typing a tab character.
    auto *area = new QPlainTextEdit(text, parent);
    area->setPlaceholderText(hint);
    area->setTabChangesFocus(true);
    const int line = QFontMetrics(area->font()).lineSpacing();
    // Height is line spacing × lines, plus the frame and the document margin on both sides, plus
    // 4. With a spacing of 17, 2 lines, a frame of 1 and a margin of 4, that is 34 + 2 + 8 + 4 =
    // 48 px.
    area->setFixedHeight(line * lines + 2 * area->frameWidth() +
                         2 * static_cast<int>(area->document()->documentMargin()) + 4);
    return area;
}

// The form of one open dialog; it lives and dies with the dialog.
class FuneralState : public QObject
{
  public:
    // Widgets are created in on-screen order. The callbacks are registered at the end, once every
    // field they read exists.
    FuneralState(ItemDialog *dialog, const ItemDialogContext &context,
                 const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_clock(context.clock)
    {
        // item is null when adding. text and flag read an optional member through a member
        // pointer, giving an empty string or false when adding or when the field is unset.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        const auto text = [item](std::optional<QString> PlaylistItem::*field) {
            return item ? (item->*field).value_or(QString()) : QString();
        };
        const auto flag = [item](std::optional<bool> PlaylistItem::*field) {
            return item && (item->*field).value_or(false);
        };
        // An empty id when adding; build() passes it on as is.
        m_id = item ? item->id : QString();
        m_birth = item ? item->funeralBirthDate : std::nullopt;
        m_death = item ? item->funeralDeathDate : std::nullopt;
        m_ceremony = item ? item->funeralCeremonyDateTime : std::nullopt;

        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        // The hand-over card appears only when adding, never when editing an existing salon.
        if (!item) {
            auto *card = new QWidget(body);
            card->setObjectName(QStringLiteral("handOverCard"));
            card->setAttribute(Qt::WA_StyledBackground);
            card->setStyleSheet(
                QStringLiteral("#handOverCard { background: #F2F2F2; border-radius: 8px; }"));
            auto *cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(8, 8, 8, 8);
            auto *handOver = new AvailabilityHandOver(
                dialog, context, QStringLiteral("funeral"),
                QStringLiteral("Pour l’écran de l’accueil : l’état de tous les salons (« 4 salons "
                               "sur 5 occupés »), avec une flèche vers chacun."));
            handOver->setParent(card);
            cardColumn->addWidget(handOver);
            column->addWidget(card);
        }

        column->addWidget(sectionTitle(QStringLiteral("Informations sur le défunt"), body));
        const QString caption = QStringLiteral("Photo du défunt");
        m_photo = new PhotoRow(dialog, context, QStringLiteral("funeral_"),
                               item ? item->localFilePath : std::nullopt, PhotoRow::Form::portrait,
                               PhotoRowTexts{caption, caption, QStringLiteral("Choisir une photo"),
                                             QStringLiteral("Changer la photo")});
        // The photo is required by valid(), so each change asks the dialog to refresh.
        connect(m_photo, &PhotoRow::changed, dialog, &ItemDialog::refresh);
        column->addWidget(m_photo);

        m_firstName =
            addLine(column, body, QStringLiteral("Prénom du défunt"),
                    QStringLiteral("firstNameField"), text(&PlaylistItem::funeralFirstName));
        // Both names are required by valid(), so the dialog is told to watch these fields.
        dialog->watch(m_firstName);
        m_lastName = addLine(column, body, QStringLiteral("Nom de famille du défunt"),
                             QStringLiteral("lastNameField"), text(&PlaylistItem::funeralLastName));
        dialog->watch(m_lastName);

        auto *dates = new QHBoxLayout;
        m_birthButton = addButton(dates, body, QStringLiteral("birthDateButton"));
        m_deathButton = addButton(dates, body, QStringLiteral("deathDateButton"));
        column->addLayout(dates);
        // Each button edits its own optional text by reference. pickDate updates the labels
        // itself.
        connect(m_birthButton, &QPushButton::clicked, this, [this] { pickDate(m_birth); });
        connect(m_deathButton, &QPushButton::clicked, this, [this] { pickDate(m_death); });

        column->addWidget(sectionTitle(QStringLiteral("Textes à afficher"), body));
        m_header =
            addLine(column, body, QStringLiteral("Texte de l'en-tête"),
                    QStringLiteral("headerTextField"), text(&PlaylistItem::funeralHeaderText));
        m_header->setPlaceholderText(QStringLiteral("ex. Salon 1"));
        m_secondary =
            addArea(column, body, QStringLiteral("Texte secondaire"),
                    QStringLiteral("secondaryTextField"), text(&PlaylistItem::funeralSecondaryText),
                    QStringLiteral("ex. Ton sourire et ta sagesse continueront de nous guider"), 2);

        column->addWidget(sectionTitle(QStringLiteral("Informations sur la cérémonie"), body));
        QWidget *ceremony =
            addSection(column, body, QStringLiteral("Cérémonie"), QStringLiteral("ceremonySwitch"),
                       flag(&PlaylistItem::funeralCeremonyEnabled));
        // addSection always gives its holder a QVBoxLayout, which this cast relies on; the same
        // holds for the QR and occupancy sections.
        auto *ceremonyColumn = static_cast<QVBoxLayout *>(ceremony->layout());
        auto *ceremonyButtons = new QHBoxLayout;
        m_ceremonyButton =
            addButton(ceremonyButtons, ceremony, QStringLiteral("ceremonyDateTimeButton"));
        ceremonyButtons->addStretch(1);
        ceremonyColumn->addLayout(ceremonyButtons);
        connect(m_ceremonyButton, &QPushButton::clicked, this, [this] { pickCeremony(); });
        m_location = addArea(ceremonyColumn, ceremony, QStringLiteral("Lieu de la cérémonie"),
                             QStringLiteral("ceremonyLocationField"),
                             text(&PlaylistItem::funeralCeremonyLocation),
                             QStringLiteral("ex. Église Saint-Pierre\n12 place de l'Église\n35000 "
                                            "Rennes"),
                             3);

        column->addWidget(sectionTitle(QStringLiteral("QR Code"), body));
        QWidget *qr = addSection(column, body, QStringLiteral("Afficher un QR Code"),
                                 QStringLiteral("qrSwitch"), flag(&PlaylistItem::funeralQrEnabled));
        auto *qrColumn = static_cast<QVBoxLayout *>(qr->layout());
        // Only a missing caption gets the default: one saved empty stays empty.
        m_qrLabel = addLine(qrColumn, qr, QStringLiteral("Légende du QR Code"),
                            QStringLiteral("qrLabelField"),
                            item ? item->funeralQrLabel.value_or(kQrLabel) : kQrLabel);
        m_qrUrl = addLine(qrColumn, qr, QStringLiteral("URL du QR Code"),
                          QStringLiteral("qrUrlField"), text(&PlaylistItem::funeralQrUrl));
        m_qrUrl->setPlaceholderText(
            QStringLiteral("ex. https://... (livre d'or, page de condoléances...)"));
        // Only a hint to the input method; any text can still be typed and is saved trimmed.
        m_qrUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);

        column->addWidget(sectionTitle(QStringLiteral("Gestion d'occupation"), body));
        QWidget *occupancy = addSection(
            column, body, QStringLiteral("Gestion d'occupation du salon (libre / occupé)"),
            QStringLiteral("occupancySwitch"), flag(&PlaylistItem::funeralOccupancyEnabled));
        auto *occupancyColumn = static_cast<QVBoxLayout *>(occupancy->layout());
        occupancyColumn->addWidget(makeGreyNote(
            QStringLiteral("« LIBRE » / « OCCUPÉ » en bas de l'écran : on appuie sur la barre pour "
                           "changer l'état. Bandeau lumineux vert ou rouge sur les écrans équipés. "
                           "Un salon resté occupé 1 h 30 repasse tout seul en libre."),
            occupancy, 11.5));
        // Unlike the QR caption, a stored message that is empty or only blanks is replaced by the
        // default here.
        const QString stored = text(&PlaylistItem::funeralOccupiedMessage);
        m_occupied = addArea(
            occupancyColumn, occupancy, QStringLiteral("Message quand le salon est occupé"),
            QStringLiteral("occupiedMessageField"),
            stored.trimmed().isEmpty() ? FuneralItemDialog::defaultOccupiedMessage() : stored,
            QString(), 2);

        // Starts at the item's stored duration when it has one, otherwise at kDefaultDuration (30
        // s).
        m_duration = new DurationRow(
            item && item->durationSec ? *item->durationSec : FuneralItemDialog::kDefaultDuration,
            FuneralItemDialog::kDefaultDuration, 1, body);
        m_duration->setLabel(QStringLiteral("Durée à l'écran (secondes)"));
        column->addWidget(m_duration);
        column->addWidget(makeGreyNote(
            QStringLiteral("Le logo affiché en haut de l'écran est celui déjà réglé pour ce "
                           "programme (voir \"Superposition logo + horloge\") — pas besoin de le "
                           "choisir à nouveau ici."),
            body, 11));

        // Both lambdas capture this. The state is a child of the dialog, so it lives as long as
        // the callbacks can be called.
        dialog->setValidity([this] { return valid(); });
        dialog->setBuild([this] { return build(); });
        m_firstName->setFocus();
        // Gives the three date buttons their first labels; until now they have no text.
        showDates();
    }

  private:
    // The label is the field's buddy, so a mnemonic in the label moves focus to the field.
    static QLineEdit *addLine(QVBoxLayout *column, QWidget *parent, const QString &label,
                              const QString &name, const QString &text)
    {
        auto *caption = new QLabel(label, parent);
        column->addWidget(caption);
        auto *field = new QLineEdit(text, parent);
        field->setObjectName(name);
        caption->setBuddy(field);
        column->addWidget(field);
        return field;
    }

    static QPlainTextEdit *addArea(QVBoxLayout *column, QWidget *parent, const QString &label,
                                   const QString &name, const QString &text, const QString &hint,
                                   int lines)
    {
        auto *caption = new QLabel(label, parent);
        column->addWidget(caption);
        QPlainTextEdit *area = makeArea(text, hint, lines, parent);
        area->setObjectName(name);
        caption->setBuddy(area);
        column->addWidget(area);
        return area;
    }

    // The button starts without text; showDates gives it its label.
    static QPushButton *addButton(QHBoxLayout *row, QWidget *parent, const QString &name)
    {
        auto *button = new QPushButton(parent);
        button->setObjectName(name);
        applyOutlinedButtonStyle(button);
        row->addWidget(button);
        return button;
    }

    // A check box and the fields it shows while ticked; hidden fields keep their texts.
    QWidget *addSection(QVBoxLayout *column, QWidget *body, const QString &title,
                        const QString &name, bool on)
    {
        auto *box = new QCheckBox(title, body);
        box->setObjectName(name);
        box->setChecked(on);
        column->addWidget(box);
        auto *fields = new QWidget(body);
        fields->setObjectName(name + QStringLiteral("Fields"));
        auto *fieldColumn = new QVBoxLayout(fields);
        fieldColumn->setContentsMargins(0, 0, 0, 0);
        fields->setVisible(on);
        connect(box, &QCheckBox::toggled, fields, &QWidget::setVisible);
        column->addWidget(fields);
        return fields;
    }

    // Looks the box up among the dialog's children by object name, so these names must stay
    // unique. A box that isn't found counts as off.
    bool isOn(const QString &name) const
    {
        auto *box = m_dialog->findChild<QCheckBox *>(name);
        return box && box->isChecked();
    }

    QDateTime now() const { return m_clock->now(); }

    // A stored day shows as dd/MM/yyyy, so "1942-03-07" reads "07/03/1942". Text that doesn't
    // parse shows the prompt instead. The ceremony text goes through readOnceTarget and falls back
    // the same way.
    void showDates()
    {
        const auto shown = [](const std::optional<QString> &text, const QString &label) {
            const std::optional<QDate> date = readDate(text);
            return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : label;
        };
        m_birthButton->setText(shown(m_birth, QStringLiteral("Date de naissance")));
        m_deathButton->setText(shown(m_death, QStringLiteral("Date de décès")));
        const std::optional<OnceTarget> ceremony =
            m_ceremony ? readOnceTarget(*m_ceremony) : std::nullopt;
        m_ceremonyButton->setText(ceremony ? ceremony->shown()
                                           : QStringLiteral("Choisir une date et une heure"));
    }

    // A date once set can be changed but not cleared; a cancel changes nothing.
    QCoro::Task<> pickDate(std::optional<QString> &target)
    {
        // The QPointer turns null if the dialog is deleted while the picker is open. stillShown is
        // checked before this object is touched again.
        QPointer<ItemDialog> dialog(m_dialog);
        // The picker opens on the stored day, or on today's date taken from the injected clock.
        const QDate shown = readDate(target).value_or(now().date());
        QCoro::Task<std::optional<QDate>> picking =
            showDatePicker(dialog, shown, kFirstDay, kLastDay);
        const std::optional<QDate> day = co_await std::move(picking);
        if (!day || !stillShown(dialog)) co_return;
        // Stored in the same format readDate parses, so showDates and a later pick can read it
        // back.
        target = day->toString(QStringLiteral("yyyy-MM-dd"));
        showDates();
    }

    // The day, then the time; a cancel at either step keeps the ceremony as it was.
    QCoro::Task<> pickCeremony()
    {
        QPointer<ItemDialog> dialog(m_dialog);
        const std::optional<OnceTarget> current =
            m_ceremony ? readOnceTarget(*m_ceremony) : std::nullopt;
        // Opens on the current ceremony's day, or on today when there is none. The time step then
        // defaults to 14:00.
        QCoro::Task<std::optional<QDate>> pickingDay =
            showDatePicker(dialog, current ? current->day : now().date(), kFirstDay, kLastDay);
        const std::optional<QDate> day = co_await std::move(pickingDay);
        if (!day || !stillShown(dialog)) co_return;
        QCoro::Task<std::optional<QTime>> pickingTime =
            showTimePicker(dialog, current ? current->time : QTime(14, 0));
        const std::optional<QTime> time = co_await std::move(pickingTime);
        if (!time || !stillShown(dialog)) co_return;
        // onceTargetText writes the text that readOnceTarget reads back in showDates and in the
        // next pick.
        m_ceremony = onceTargetText(*day, *time);
        showDates();
    }

    // Only the photo and the two trimmed names are required. Dates, texts, ceremony, QR and
    // occupancy may all stay empty.
    bool valid() const
    {
        return m_photo->path() && !m_firstName->text().trimmed().isEmpty() &&
               !m_lastName->text().trimmed().isEmpty();
    }

    // Texts are trimmed. Unset dates and an unset ceremony become empty strings. The fields of a
    // switched-off section are still saved, next to its false flag.
    PlaylistItem build() const
    {
        return PlaylistItem::funeral(FuneralItemParams{
            .id = m_id,
            .durationSec = m_duration->seconds(),
            .funeralFirstName = m_firstName->text().trimmed(),
            .funeralLastName = m_lastName->text().trimmed(),
            .funeralBirthDate = m_birth.value_or(QString()),
            .funeralDeathDate = m_death.value_or(QString()),
            .funeralHeaderText = m_header->text().trimmed(),
            .funeralSecondaryText = m_secondary->toPlainText().trimmed(),
            .funeralCeremonyEnabled = isOn(QStringLiteral("ceremonySwitch")),
            .funeralCeremonyDateTime = m_ceremony.value_or(QString()),
            .funeralCeremonyLocation = m_location->toPlainText().trimmed(),
            .funeralQrEnabled = isOn(QStringLiteral("qrSwitch")),
            .funeralQrLabel = m_qrLabel->text().trimmed(),
            .funeralQrUrl = m_qrUrl->text().trimmed(),
            .funeralOccupancyEnabled = isOn(QStringLiteral("occupancySwitch")),
            .funeralOccupiedMessage = m_occupied->toPlainText().trimmed(),
            .localFilePath = m_photo->path(),
        });
    }

    // The dialog that owns this state, and whose children isOn searches.
    ItemDialog *m_dialog;
    const Clock *m_clock;
    QString m_id;
    // Stored texts, nullopt until a picker sets them. They are never cleared back to nullopt.
    std::optional<QString> m_birth;
    std::optional<QString> m_death;
    std::optional<QString> m_ceremony;
    PhotoRow *m_photo = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QPushButton *m_birthButton = nullptr;
    QPushButton *m_deathButton = nullptr;
    QLineEdit *m_header = nullptr;
    QPlainTextEdit *m_secondary = nullptr;
    QPushButton *m_ceremonyButton = nullptr;
    QPlainTextEdit *m_location = nullptr;
    QLineEdit *m_qrLabel = nullptr;
    QLineEdit *m_qrUrl = nullptr;
    QPlainTextEdit *m_occupied = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

// Also used as the prefilled message when the stored one is blank.
QString FuneralItemDialog::defaultOccupiedMessage()
{
    return QStringLiteral("Une famille se recueille, merci de votre discrétion");
}

QCoro::Task<std::optional<PlaylistItem>>
FuneralItemDialog::show(QWidget *parent, ItemDialogContext context,
                        std::optional<PlaylistItem> initial)
{
    // initial.has_value() tells the shared dialog code whether this is an edit or an addition.
    return showItemDialog<FuneralState>(
        parent,
        {.objectName = QStringLiteral("funeralItemDialog"),
         .addTitle = QStringLiteral("Ajouter une chambre funéraire"),
         .editTitle = QStringLiteral("Modifier la chambre funéraire"),
         .contentWidth = 460},
        initial.has_value(), context, initial);
}

} // namespace vp
