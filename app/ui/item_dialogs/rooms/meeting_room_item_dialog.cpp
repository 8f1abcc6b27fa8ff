/*
 * Builds and runs the form of the dialog that adds or edits a meeting-room board. MeetingRoomState
 * puts its widgets into the ItemDialog's column and gives the dialog two callbacks, valid() and
 * build(), which read the fields as they stand. Edits to the colour, photo or logo go through
 * rebuild(), which redraws the preview and the logo and refreshes the dialog. Switching provider
 * goes through setMs365() and showProvider(), which create or delete the Ms365OrganisationPicker.
 * The Ms365PickerLink belongs to the state rather than to the picker, so the stored account and
 * the last reported choice stay after a switch back to Google.
 */
#include "ui/item_dialogs/rooms/meeting_room_item_dialog.h"

#include "config/api_keys.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/item_dialogs/rooms/availability_hand_over.h"
#include "ui/item_dialogs/rooms/ms365_picker_link.h"
#include "ui/item_dialogs/rooms/service_account_line.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/preview_tile.h"
#include "ui/kit/rounded_picture.h"
#include "ui/kit/segmented_choice.h"
#include "utils/color_hex.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace vp {

namespace {

// Fallback handed to colorFromHex when the item has no bgColor; a new item starts on this colour.
const QColor kDefaultBackground(0x0B, 0x1D, 0x3A);
// The logo under its row: 60 high, whole (a very wide one gets narrower than the column).
constexpr int kLogoHeight = 60;
// Together with kLogoHeight, this is the box that rebuild() passes to roundedPicture.
constexpr int kLogoMaxWidth = 400;

// The form of one open dialog; it lives and dies with the dialog.
class MeetingRoomState : public QObject
{
  public:
    // The state is a child of the dialog, so it is deleted with it and the callbacks installed at
    // the end never outlive it. Widgets are added to the column in the order they are created.
    // showProvider() and rebuild() run last because they touch almost every widget.
    MeetingRoomState(ItemDialog *dialog, const ItemDialogContext &context,
                     const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys)
    {
        // Null when adding. Each read below then falls back to an empty value or to the default.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        m_bgColor = colorFromHex(item ? item->bgColor : std::nullopt, kDefaultBackground);
        // The initial provider follows the item, so an edited Microsoft 365 room opens on its own
        // tab. A new item opens on Google.
        m_ms365 = item && item->isMicrosoft365MeetingRoom();
        // Trimmed before it reaches the link, which derives the stored organisation id from it
        // with ms365ConnectionIdOf.
        const QString storedCredentials =
            item ? item->meetingRoomServiceAccountEmail.value_or(QString()).trimmed() : QString();
        const QString storedKey =
            item ? item->meetingRoomServiceAccountKey.value_or(QString()) : QString();
        // The dialog refreshes whenever the picker reports a choice, because valid() and build()
        // read that choice through m_link->account().
        m_link = new Ms365PickerLink(context.ms365, storedCredentials, storedKey, this);
        connect(m_link, &Ms365PickerLink::changed, this, [this] { m_dialog->refresh(); });

        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        // The hand-over to the availability overview is offered only when adding, never when
        // editing.
        if (!item) {
            column->addWidget(new AvailabilityHandOver(
                dialog, context, QStringLiteral("meeting"),
                QStringLiteral("Pour l’écran de l’accueil : toutes les salles, libres ou "
                               "occupées, avec une flèche vers chacune.")));
        }

        m_preview = new PreviewTile(body);
        m_preview->setLabel(QStringLiteral("Salle de réunion"));
        m_preview->setLabelColor(Qt::white);
        m_preview->setLabelFont(QString(), 20);
        m_preview->setLabelAlignment(Qt::AlignHCenter);
        column->addWidget(m_preview);

        auto *nameLabel = new QLabel(QStringLiteral("Nom de la salle"), body);
        column->addWidget(nameLabel);
        m_label =
            new QLineEdit(item ? item->meetingRoomLabel.value_or(QString()) : QString(), body);
        m_label->setObjectName(QStringLiteral("labelField"));
        m_label->setPlaceholderText(QStringLiteral("ex. Salle Panoramique"));
        nameLabel->setBuddy(m_label);
        column->addWidget(m_label);

        // The codes "google" and "ms365" are the values that setMs365() and showProvider() compare
        // against.
        m_provider =
            new SegmentedChoice({{QStringLiteral("google"), QStringLiteral("Google Agenda"),
                                  QStringLiteral("event"), QStringLiteral("providerGoogle")},
                                 {QStringLiteral("ms365"), QStringLiteral("Microsoft 365"),
                                  QStringLiteral("business"), QStringLiteral("providerMs365")}},
                                m_ms365 ? QStringLiteral("ms365") : QStringLiteral("google"), body);
        connect(m_provider, &SegmentedChoice::chosen, this,
                [this](const QString &code) { setMs365(code == QStringLiteral("ms365")); });
        column->addWidget(m_provider);

        m_calendarLabel = new QLabel(body);
        column->addWidget(m_calendarLabel);
        m_calendar =
            new QLineEdit(item ? item->meetingRoomCalendarId.value_or(QString()) : QString(), body);
        m_calendar->setObjectName(QStringLiteral("calendarIdField"));
        m_calendar->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        m_calendarLabel->setBuddy(m_calendar);
        dialog->watch(m_calendar);
        // Forwards the address to the picker only while one exists. The QPointer is null on the
        // Google side or after the picker has been deleted.
        connect(m_calendar, &QLineEdit::textChanged, this, [this] {
            if (m_picker) m_picker->setAddress(m_calendar->text().trimmed());
        });
        column->addWidget(m_calendar);

        m_googleHelp = new QWidget(body);
        m_googleHelp->setObjectName(QStringLiteral("googleHelp"));
        auto *googleColumn = new QVBoxLayout(m_googleHelp);
        googleColumn->setContentsMargins(0, 0, 0, 0);
        googleColumn->addWidget(makeHelpBox(
            QStringLiteral(
                "Où le trouver : dans Google Agenda (sur ordinateur), Paramètres → cet agenda → "
                "\"Intégrer l'agenda\" → \"ID de l'agenda\". Contrairement au module "
                "\"Calendrier\" classique, ne rendez PAS cet agenda public : partagez-le avec "
                "l'adresse ci-dessous, avec le droit \"Apporter des modifications aux "
                "événements\" — sinon la réservation tactile ne pourra pas écrire dedans."),
            m_googleHelp));
        // Shows the service-account address that the Google calendar must be shared with, as the
        // help text above asks.
        googleColumn->addWidget(new ServiceAccountLine(m_keys.calendarServiceAccountEmail,
                                                       context.clipboard, ApiKeys::defaultPath(),
                                                       m_googleHelp));
        column->addWidget(m_googleHelp);

        m_ms365Area = new QWidget(body);
        m_ms365Area->setObjectName(QStringLiteral("ms365Area"));
        m_ms365Column = new QVBoxLayout(m_ms365Area);
        m_ms365Column->setContentsMargins(0, 0, 0, 0);
        QLabel *ms365Help = makeHelpBox(
            QStringLiteral(
                "Adresse de la salle : centre d'administration Microsoft 365 → Ressources → "
                "Salles et équipements → la salle → adresse mail. Conseillé : l'administrateur "
                "peut limiter l'accès de Vitrel Pannex aux seules boîtes des salles (guide "
                "d'installation, partie Microsoft 365) ; sinon, l'application peut lire tous les "
                "agendas de l'organisation."),
            m_ms365Area);
        ms365Help->setObjectName(QStringLiteral("ms365Help"));
        m_ms365Column->addWidget(ms365Help);
        column->addWidget(m_ms365Area);

        // The callback stores the colour and then calls rebuild(), which also writes the colour
        // back into the field.
        m_bgField = new ColorPickerField(
            QStringLiteral("Couleur de fond"), m_bgColor,
            [this](const QColor &c) {
                m_bgColor = c;
                rebuild();
            },
            body);
        m_bgField->setObjectName(QStringLiteral("bgColor"));
        column->addWidget(m_bgField);

        m_photo = new PhotoRow(dialog, context, QStringLiteral("meeting_room_bg_"),
                               item ? item->meetingRoomBgImagePath : std::nullopt);
        m_photo->setObjectName(QStringLiteral("backgroundPhotoRow"));
        connect(m_photo, &PhotoRow::changed, this, [this] { rebuild(); });
        column->addWidget(m_photo);
        column->addWidget(makeGreyNote(
            QStringLiteral("Une photo de la salle elle-même en fond, par-dessus la couleur "
                           "ci-dessus (utilisée si aucune photo) — un léger voile sombre est "
                           "appliqué automatiquement pour garder le texte lisible."),
            body));

        // The logo is kept in the item's localFilePath, next to the background photo's own path
        // field.
        m_logo = new PhotoRow(
            dialog, context, QStringLiteral("meeting_room_logo_"),
            item ? item->localFilePath : std::nullopt, PhotoRow::Form::plain,
            PhotoRowTexts{QStringLiteral("Pas de logo"), QStringLiteral("Logo activé"),
                          QStringLiteral("Choisir un logo"), QStringLiteral("Changer le logo")});
        m_logo->setObjectName(QStringLiteral("logoRow"));
        connect(m_logo, &PhotoRow::changed, this, [this] { rebuild(); });
        // A large logo is decoded off the UI thread: shown once it is there.
        connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
            // The reader is shared and announces every decoded path, so only the current logo's
            // path triggers a rebuild.
            if (m_logo->path() == path) rebuild();
        });
        column->addWidget(m_logo);
        m_logoImage = new QLabel(body);
        m_logoImage->setObjectName(QStringLiteral("logoImage"));
        column->addWidget(m_logoImage);

        column->addWidget(makeGreyNote(
            QStringLiteral("Affiche le statut (libre/occupée) et les prochains événements de "
                           "l'agenda, mis à jour automatiquement par l'écran, avec réservation "
                           "tactile rapide (+15 min/+30 min/+1 h) directement depuis la salle."),
            body));

        // Both callbacks capture this. This is sound because the state lives exactly as long as
        // the dialog.
        dialog->setValidity([this] { return valid(); });
        dialog->setBuild([this] { return build(); });
        m_label->setFocus();
        // On an existing Microsoft 365 item this creates the picker before the first rebuild and
        // refresh.
        showProvider();
        rebuild();
    }

  private:
    void setMs365(bool on)
    {
        // Choosing the tab that is already shown does nothing, so no picker is recreated and the
        // dialog is not refreshed.
        if (on == m_ms365) return;
        m_ms365 = on;
        showProvider();
        // The dialog refreshes because valid() applies a stricter rule for Microsoft 365.
        m_dialog->refresh();
    }

    // The calendar field's words and the provider's own rows. The picker lives only while
    // Microsoft 365 is chosen: switching back makes a new one, which loads and reports again.
    void showProvider()
    {
        // Keeps the segmented choice in step when this runs from the constructor rather than from
        // a click.
        m_provider->setValue(m_ms365 ? QStringLiteral("ms365") : QStringLiteral("google"));
        m_calendarLabel->setText(m_ms365
                                     ? QStringLiteral("Adresse mail de la salle (Microsoft 365)")
                                     : QStringLiteral("ID de l'agenda Google"));
        m_calendar->setPlaceholderText(m_ms365
                                           ? QStringLiteral("salle.panoramique@entreprise.fr")
                                           : QStringLiteral("abcd1234@group.calendar.google.com"));
        m_googleHelp->setVisible(!m_ms365);
        m_ms365Area->setVisible(m_ms365);
        // A new picker starts from the address as it is typed now. Inserting at 0 puts it above
        // the Microsoft 365 help text. Deleting it clears the QPointer, while the link keeps the
        // stored account.
        if (m_ms365 && !m_picker) {
            m_picker = m_link->makePicker(m_calendar->text().trimmed(), m_ms365Area);
            m_ms365Column->insertWidget(0, m_picker);
        } else if (!m_ms365 && m_picker) {
            delete m_picker.data();
        }
    }

    void rebuild()
    {
        m_preview->setBackground(m_bgColor);
        m_preview->setPhoto(m_photo->path());
        m_bgField->setColor(m_bgColor);
        // Without a logo, the empty pixmap and the hidden label take no room under the logo row.
        const QPixmap logo =
            m_logo->path() ? roundedPicture(*m_logo->path(), QSize(kLogoMaxWidth, kLogoHeight), 8)
                           : QPixmap();
        m_logoImage->setPixmap(logo);
        m_logoImage->setVisible(m_logo->path().has_value());
        m_dialog->refresh();
    }

    bool valid() const
    {
        const QString calendar = m_calendar->text().trimmed();
        if (calendar.isEmpty()) return false;
        return !m_ms365 || (m_link->account() && calendar.contains(QLatin1Char('@')));
    }

    PlaylistItem build() const
    {
        // No account is taken on the Google side, so a Google item gets empty service-account
        // fields even if an organisation was chosen earlier.
        const std::optional<Ms365AccountPair> account = m_ms365 ? m_link->account() : std::nullopt;
        PlaylistItem item = PlaylistItem::meetingRoom(
            m_keys,
            MeetingRoomItemParams{
                .id = m_id,
                .bgColor = colorToHex(m_bgColor),
                .meetingRoomCalendarId = m_calendar->text().trimmed(),
                .meetingRoomLabel = m_label->text().trimmed(),
                .microsoft365 = m_ms365,
                .meetingRoomServiceAccountEmail = account ? account->credentials : QString(),
                .meetingRoomServiceAccountKey = account ? account->key : QString(),
                .meetingRoomBgImagePath = m_photo->path(),
                .localFilePath = m_logo->path(),
            });
        // A name left blank, or made only of spaces and so empty after trimming, is stored as
        // absent rather than as an empty string.
        if (item.meetingRoomLabel && item.meetingRoomLabel->isEmpty())
            item.meetingRoomLabel.reset();
        return item;
    }

    ItemDialog *m_dialog;
    // A copy of the context's keys. The service-account line reads it, and build() passes it to
    // PlaylistItem::meetingRoom.
    ApiKeys m_keys;
    // Empty when adding; otherwise the edited item's id, which build() puts back on the result.
    QString m_id;
    QColor m_bgColor;
    bool m_ms365 = false;
    Ms365PickerLink *m_link = nullptr;
    QPointer<Ms365OrganisationPicker> m_picker;
    PreviewTile *m_preview = nullptr;
    QLineEdit *m_label = nullptr;
    SegmentedChoice *m_provider = nullptr;
    QLabel *m_calendarLabel = nullptr;
    QLineEdit *m_calendar = nullptr;
    QWidget *m_googleHelp = nullptr;
    QWidget *m_ms365Area = nullptr;
    QVBoxLayout *m_ms365Column = nullptr;
    ColorPickerField *m_bgField = nullptr;
    PhotoRow *m_photo = nullptr;
    PhotoRow *m_logo = nullptr;
    QLabel *m_logoImage = nullptr;
};

} // namespace

// initial.has_value() tells showItemDialog whether it is adding or editing, which presumably picks
// between the two titles given.
QCoro::Task<std::optional<PlaylistItem>>
MeetingRoomItemDialog::show(QWidget *parent, ItemDialogContext context,
                            std::optional<PlaylistItem> initial)
{
    return showItemDialog<MeetingRoomState>(
        parent,
        {.objectName = QStringLiteral("meetingRoomItemDialog"),
         .addTitle = QStringLiteral("Ajouter une salle de réunion"),
         .editTitle = QStringLiteral("Modifier la salle de réunion"),
         .contentWidth = 420},
        initial.has_value(), context, initial);
}

} // namespace vp
