#pragma once

#include "models/modules/manual_room_form.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"
#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QPointer>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vp {

class ChoiceChip;
class Ms365PickerLink;

// "Autre agenda" of the availability overview: one calendar room typed by hand, a Google
// calendar or the address of a Microsoft 365 room with its organisation. Use show().
class ManualRoomDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    ManualRoomDialog(QWidget *context, Ms365OrganisationPicker::Options ms365);

    // Completes with the room (for Microsoft 365 with its organisation), or nothing when
    // cancelled.
    static QCoro::Task<std::optional<AvailabilityRoom>>
    show(QWidget *context, Ms365OrganisationPicker::Options ms365);

    bool isValid() const;
    AvailabilityRoom room() const;

    static constexpr int kWidth = 380;

  private:
    // The form as the fields now stand.
    ManualRoomForm form() const;
    void setProvider(const QString &provider);
    void redraw();

    QString m_provider = ManualRoomForm::google();
    Ms365PickerLink *m_link = nullptr;
    QPointer<Ms365OrganisationPicker> m_picker;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_calendar = nullptr;
    QLabel *m_calendarLabel = nullptr;
    QLabel *m_calendarNote = nullptr;
    ChoiceChip *m_google = nullptr;
    ChoiceChip *m_microsoft = nullptr;
    QVBoxLayout *m_pickerPlace = nullptr;
    QPushButton *m_add = nullptr;
};

} // namespace vp
