/*
 * Shows a small centred dialog for adding a room by hand: a name, a choice of Google or Microsoft
 * 365, a calendar address and, for Microsoft 365, an organisation picker. Every edit and every
 * provider change runs redraw, which enables Ajouter only when the form built from the fields is
 * valid. show creates the dialog, records its room when it is accepted, awaits its run and returns
 * that room, or nothing if it was cancelled.
 */
#include "ui/item_dialogs/rooms/manual_room_dialog.h"

#include "ui/item_dialogs/rooms/ms365_picker_link.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// The card's inner margins around the content, on both sides.
constexpr int kPanelPadding = 48;

} // namespace

// The provider is set to Google at the end so the chips, label and note are filled before first
// display; focus goes to the name field on the next turn of the event loop rather than during
// construction.
ManualRoomDialog::ManualRoomDialog(QWidget *context, Ms365OrganisationPicker::Options ms365)
    : OverlayDialog(context, Placement::centre)
{
    setObjectName(QStringLiteral("manualRoomDialog"));
    body()->setMinimumWidth(kWidth);
    // The panel's limit adds the card padding to the body's minimum width, so the panel holds the
    // body at kWidth.
    setMaximumPanelWidth(kWidth + kPanelPadding);
    // The link starts with no stored email or key; its changes trigger redraw so the Ajouter
    // button follows what the picker reports.
    m_link = new Ms365PickerLink(std::move(ms365), QString(), QString(), this);
    connect(m_link, &Ms365PickerLink::changed, this, &ManualRoomDialog::redraw);

    QVBoxLayout *column = bodyLayout();
    column->addWidget(makeDialogTitle(QStringLiteral("Autre agenda"), body()));

    auto *nameLabel = new QLabel(QStringLiteral("Nom de la salle"), body());
    column->addWidget(nameLabel);
    m_name = new QLineEdit(body());
    m_name->setObjectName(QStringLiteral("roomNameField"));
    m_name->setPlaceholderText(QStringLiteral("Ex. Salle Horizon"));
    nameLabel->setBuddy(m_name);
    column->addWidget(m_name);

    auto *chips = new QHBoxLayout;
    m_google = new ChoiceChip(QStringLiteral("Google"), QString(), body());
    m_google->setObjectName(QStringLiteral("providerGoogle"));
    m_microsoft = new ChoiceChip(QStringLiteral("Microsoft 365"), QString(), body());
    m_microsoft->setObjectName(QStringLiteral("providerMs365"));
    chips->addWidget(m_google);
    chips->addWidget(m_microsoft);
    chips->addStretch(1);
    column->addLayout(chips);
    connect(m_google, &ChoiceChip::clicked, this,
            [this] { setProvider(ManualRoomForm::google()); });
    connect(m_microsoft, &ChoiceChip::clicked, this,
            [this] { setProvider(ManualRoomForm::microsoft()); });

    m_calendarLabel = new QLabel(body());
    column->addWidget(m_calendarLabel);
    m_calendar = new QLineEdit(body());
    m_calendar->setObjectName(QStringLiteral("calendarIdField"));
    m_calendar->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_calendarLabel->setBuddy(m_calendar);
    column->addWidget(m_calendar);
    m_calendarNote = makeGreyNote(QString(), body());
    m_calendarNote->setObjectName(QStringLiteral("calendarNote"));
    column->addWidget(m_calendarNote);
    // This empty layout is where setProvider places the picker, keeping it below the note.
    m_pickerPlace = new QVBoxLayout;
    column->addLayout(m_pickerPlace);

    connect(m_name, &QLineEdit::textChanged, this, &ManualRoomDialog::redraw);
    // The picker's address follows the field, trimmed, before the validity is redrawn.
    connect(m_calendar, &QLineEdit::textChanged, this, [this] {
        if (m_picker) m_picker->setAddress(m_calendar->text().trimmed());
        redraw();
    });

    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    applyTextButtonStyle(cancel);
    connect(cancel, &QPushButton::clicked, this, &ManualRoomDialog::reject);
    m_add = new QPushButton(QStringLiteral("Ajouter"), this);
    m_add->setObjectName(QStringLiteral("saveButton"));
    applyFilledButtonStyle(m_add);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (isValid()) accept();
    });
    footerLayout()->addStretch(1);
    footerLayout()->addWidget(cancel);
    footerLayout()->addWidget(m_add);
    setDefaultButton(cancel);

    setProvider(ManualRoomForm::google());
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(); });
}

// Chips, texts and validity are rewritten on every call, even for the current provider; the picker
// is created or deleted only when the Microsoft 365 choice changes.
void ManualRoomDialog::setProvider(const QString &provider)
{
    m_provider = provider;
    const bool microsoft = provider == ManualRoomForm::microsoft();
    m_google->setSelected(!microsoft);
    m_microsoft->setSelected(microsoft);
    m_calendarLabel->setText(microsoft ? QStringLiteral("Adresse e-mail de la salle")
                                       : QStringLiteral("Identifiant de l’agenda"));
    m_calendarNote->setText(
        microsoft ? QStringLiteral("Comme dans le module Salle de réunion (Microsoft 365).")
                  : QStringLiteral("Agenda partagé avec le compte de service, comme pour le "
                                   "module Salle de réunion."));
    // The picker runs only while Microsoft 365 is chosen; the organisation it reported stays.
    if (microsoft && !m_picker) {
        m_picker = m_link->makePicker(m_calendar->text().trimmed(), body());
        m_pickerPlace->addWidget(m_picker);
    } else if (!microsoft && m_picker) {
        // QPointer clears itself on delete, so a later Microsoft 365 choice builds a fresh picker
        // from the current address.
        delete m_picker.data();
    }
    redraw();
}

void ManualRoomDialog::redraw()
{
    m_add->setEnabled(isValid());
}

ManualRoomForm ManualRoomDialog::form() const
{
    // Rebuilt from the widgets on each call, so isValid and room see the fields as they are now;
    // organisation comes from the link, not the picker.
    ManualRoomForm form;
    form.name = m_name->text();
    form.calendar = m_calendar->text();
    form.provider = m_provider;
    form.organisation = m_link->chosen();
    return form;
}

bool ManualRoomDialog::isValid() const
{
    return form().isValid();
}

AvailabilityRoom ManualRoomDialog::room() const
{
    return form().room();
}

QCoro::Task<std::optional<AvailabilityRoom>>
ManualRoomDialog::show(QWidget *context, Ms365OrganisationPicker::Options ms365)
{
    auto *dialog = new ManualRoomDialog(context, std::move(ms365));
    // The dialog deletes itself once closed: take its room as it closes.
    auto room = std::make_shared<std::optional<AvailabilityRoom>>();
    // The slot is connected with the dialog as context, so it goes away with the dialog, while the
    // shared_ptr keeps the result alive for the coroutine.
    connect(dialog, &ManualRoomDialog::accepted, dialog,
            [dialog, room] { *room = dialog->room(); });
    co_await dialog->run();
    // The result stays empty when the dialog closes without accept.
    co_return *room;
}

} // namespace vp
