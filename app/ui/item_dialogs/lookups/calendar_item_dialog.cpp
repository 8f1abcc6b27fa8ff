/*
 * Builds the add or edit form for a calendar item inside a generic ItemDialog. CalendarItemState
 * is created as a child of the dialog. Its constructor fills the dialog's column with fields
 * seeded from the item being edited, or from the defaults when adding. It then installs two
 * callbacks: a validity check that needs a non-blank calendar id, and a build step that turns the
 * fields into a PlaylistItem. show passes the titles, the width and the state's constructor
 * arguments to showItemDialog.
 */
#include "ui/item_dialogs/lookups/calendar_item_dialog.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "utils/whole_number.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

namespace {

class CalendarItemState : public QObject
{
  public:
    CalendarItemState(ItemDialog *dialog, const ItemDialogContext &context,
                      const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys)
    {
        // A null item means adding, and every field below falls back to its default in that case.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // When adding, normalize receives nullopt, so a new item also starts with a normalized
        // theme.
        m_theme = ModuleThemePicker::normalize(item ? item->theme : std::nullopt);
        // Only a missing value falls back, to 5 events and 15 seconds. A stored value, even 0, is
        // kept as the starting text.
        const int events =
            item && item->maxEvents ? *item->maxEvents : CalendarItemDialog::kDefaultEvents;
        const int duration =
            item && item->durationSec ? *item->durationSec : CalendarItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();
        column->addWidget(new QLabel(QStringLiteral("ID de l'agenda"), body));
        m_calendar = new QLineEdit(item ? item->calendarId.value_or(QString()) : QString(), body);
        m_calendar->setObjectName(QStringLiteral("calendarIdField"));
        m_calendar->setPlaceholderText(QStringLiteral("ex. restaurant.du.port@gmail.com"));
        dialog->watch(m_calendar);
        column->addWidget(m_calendar);
        column->addWidget(makeHelpBox(
            QStringLiteral("Où le trouver : dans Google Agenda (sur ordinateur), Paramètres → cet "
                           "agenda → \"Intégrer l'agenda\" → \"ID de l'agenda\". Pensez aussi à "
                           "autoriser \"Rendre disponible publiquement\" dans \"Autorisations "
                           "d'accès\" pour cet agenda, sinon l'écran ne pourra pas le lire."),
            body));

        column->addWidget(new QLabel(QStringLiteral("Nom affiché (facultatif)"), body));
        m_label = new QLineEdit(item ? item->calendarLabel.value_or(QString()) : QString(), body);
        m_label->setObjectName(QStringLiteral("calendarLabelField"));
        m_label->setPlaceholderText(QStringLiteral("ex. Agenda du restaurant"));
        column->addWidget(m_label);

        column->addWidget(new QLabel(QStringLiteral("Nombre d'événements affichés"), body));
        m_events = new QLineEdit(QString::number(events), body);
        m_events->setObjectName(QStringLiteral("maxEventsField"));
        m_events->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(m_events);

        m_duration = new DurationRow(duration, CalendarItemDialog::kDefaultDuration, 1, body);
        m_duration->setLabel(QStringLiteral("Durée à l'écran (secondes)"));
        column->addWidget(m_duration);

        // The picker is given the address of m_theme, and build reads m_theme when the item is
        // saved.
        column->addWidget(ModuleThemePicker::keeping(&m_theme, body));

        column->addWidget(makeGreyNote(
            QStringLiteral("Affiche les prochains événements de l'agenda, mis à jour "
                           "automatiquement par l'écran — pas besoin de renvoyer le programme "
                           "pour les garder à jour."),
            body));

        // Only a blank or whitespace-only calendar id blocks saving. The label and the event count
        // are never checked, because build falls back for both.
        dialog->setValidity([this] { return !m_calendar->text().trimmed().isEmpty(); });
        // Both callbacks capture this. The state is a QObject child of the dialog, so it is
        // deleted along with it.
        dialog->setBuild([this] { return build(); });
    }

  private:
    // Trims the id and the label. The event count goes through durationFromText, so text such as
    // "abc" falls back to the default of 5.
    PlaylistItem build() const
    {
        const QString label = m_label->text().trimmed();
        PlaylistItem item = PlaylistItem::calendar(
            m_keys,
            CalendarItemParams{
                .id = m_id,
                .durationSec = m_duration->seconds(),
                .calendarId = m_calendar->text().trimmed(),
                .calendarLabel = label,
                // Read like a duration: no upper limit, the default for anything unusable.
                .maxEvents = durationFromText(m_events->text(), CalendarItemDialog::kDefaultEvents),
                .theme = m_theme,
            });
        // A blank label, for example "  " trimmed to empty, is removed after building, so the item
        // stores no label rather than an empty one.
        if (label.isEmpty()) item.calendarLabel.reset();
        return item;
    }

    ItemDialog *m_dialog;
    // A copy of the context's keys, handed to PlaylistItem::calendar when the item is built.
    ApiKeys m_keys;
    // Empty when adding. Passing it through build lets an edited item keep its id.
    QString m_id;
    QString m_theme;
    QLineEdit *m_calendar = nullptr;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_events = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
CalendarItemDialog::show(QWidget *parent, ItemDialogContext context,
                         std::optional<PlaylistItem> initial)
{
    return showItemDialog<CalendarItemState>(parent,
                                             {.objectName = QStringLiteral("calendarItemDialog"),
                                              .addTitle = QStringLiteral("Ajouter un calendrier"),
                                              .editTitle = QStringLiteral("Modifier le calendrier"),
                                              .contentWidth = 420},
                                             initial.has_value(), context, initial);
}

} // namespace vp
