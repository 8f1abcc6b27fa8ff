#pragma once

#include "models/players/device.h"
#include "models/players/device_schedule.h"
#include "models/programme_summary.h"
#include "ui/programmes/card_list.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace vp {

struct AppServices;
class CardRow;
class DeviceApi;
class DialogRegistry;
class LazyColumn;
class LoadingBody;
struct ScheduleSlot;

// Edits the weekly schedule of one player (the programmes it receives, the time slots and the
// default programme) and sends it in one bundle. Every change is stored at once; a schedule is
// stored only from its first change.
class ScheduleScreen : public QWidget
{
    Q_OBJECT

  public:
    // `services` must outlive the screen; the screen talks to the player through a client of its
    // own.
    ScheduleScreen(AppServices &services, Device device, QWidget *parent = nullptr);
    ~ScheduleScreen() override;

    // Makes `dialogs` open the screen.
    static void serve(DialogRegistry &dialogs, AppServices &services);

    bool isLoading() const { return m_loading; }
    bool isSending() const { return m_sending; }
    // The schedule as the screen shows it; none while loading.
    const std::optional<DeviceSchedule> &schedule() const { return m_schedule; }
    // The schedule's programmes that still exist, by name.
    QList<ProgrammeSummary> includedProgrammes() const;

  private:
    QCoro::Task<> load();
    // Builds the page once the schedule is read; its lists and buttons then follow each change.
    void buildContent();
    // Shows the schedule as it now is: the cards of both lists, kept by key, and the buttons.
    void showSchedule();
    void showSending(bool sending);
    CardRow *programmeCard(const CardFace &face, QWidget *parent);
    CardRow *slotCard(const CardFace &face, QWidget *parent);

    QCoro::Task<> addProgramme();
    QCoro::Task<> chooseProgrammeAction(ProgrammeSummary programme);
    QCoro::Task<> setDefault(QString localId);
    QCoro::Task<> removeProgramme(ProgrammeSummary programme);
    QCoro::Task<> addSlot();
    QCoro::Task<> openSlot(ScheduleSlot slot);
    QCoro::Task<> deleteSlot(QString slotId);
    QCoro::Task<> editSlot(ScheduleSlot slot, bool isNew);
    // Dates the schedule and stores it; on failure says so and shows what is stored again.
    QCoro::Task<> persist();
    QCoro::Task<> send();

    AppServices &m_services;
    Device m_device;
    std::unique_ptr<DeviceApi> m_api;
    bool m_loading = true;
    bool m_sending = false;
    // One sheet at a time over the screen.
    bool m_editing = false;
    // Every stored programme as the screen shows it, by name; the programmes themselves are read
    // when a send needs them.
    QList<ProgrammeSummary> m_programmes;
    std::optional<DeviceSchedule> m_schedule;
    // What the store holds, as last read or written here (none: nothing stored yet).
    std::optional<DeviceSchedule> m_stored;

    LoadingBody *m_body = nullptr;
    // The schedule's programmes and its slots, each card keyed by the programme's or the slot's
    // id, so that a card and the focus in it stay with what it shows across a change.
    LazyColumn *m_programmeList = nullptr;
    CardList *m_programmeCards = nullptr;
    QLabel *m_noProgramme = nullptr;
    LazyColumn *m_slotList = nullptr;
    CardList *m_slotCards = nullptr;
    QLabel *m_noSlot = nullptr;
    QPushButton *m_send = nullptr;
    // Where the focus went when the send button, which had it, was turned off for a send: it
    // comes back to the button once the send is over, unless it was moved meanwhile.
    QPointer<QWidget> m_focusWhileSending;
};

} // namespace vp
