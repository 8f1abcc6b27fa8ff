#pragma once

#include "models/players/device.h"
#include "models/programme_summary.h"
#include "models/saved_playlist.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace vp {

struct AppServices;
class DialogRegistry;
class DeviceApi;
class LazyColumn;
class SnackBar;

// The "Programmes" tab: the programmes saved on this computer, most recently changed first, and
// every action on one of them (edit, rename, duplicate, send, export, delete), plus creating one
// and importing a programme file. It reads the store when built and after each of its own
// changes, never on a tab switch; the list is parsed on a worker thread, so a store of
// thousands of programmes leaves the window answering meanwhile. It keeps only what the cards
// show of each programme: an action that needs the whole programme reads it from the store (on
// the same worker) when it is chosen, and says so when it is no longer there.
class ProgrammesTab : public QWidget
{
    Q_OBJECT

  public:
    // `services` must outlive the tab.
    ProgrammesTab(AppServices &services, DialogRegistry &dialogs, QWidget *parent = nullptr);
    ~ProgrammesTab() override;

    bool isLoading() const { return m_loading; }
    const QList<ProgrammeSummary> &programmes() const { return m_programmes; }

    // How long the snack bar that offers publishing stays before the tab closes it.
    void setOfferCloseDelay(std::chrono::milliseconds delay) { m_offerCloseDelay = delay; }

    QCoro::Task<> load();
    void createNew();
    // Reads the programmes again once the editor is closed. None for a new programme.
    QCoro::Task<> openEditor(std::optional<ProgrammeSummary> programme);
    // The actions sheet of one programme, then the chosen action.
    QCoro::Task<> openActions(ProgrammeSummary programme);
    QCoro::Task<> rename(ProgrammeSummary programme);
    QCoro::Task<> duplicate(ProgrammeSummary programme);
    QCoro::Task<> remove(ProgrammeSummary programme);
    QCoro::Task<> publish(ProgrammeSummary programme);
    QCoro::Task<> sendToDevice(ProgrammeSummary programme);
    QCoro::Task<> sendTo(ProgrammeSummary programme, Device device);
    QCoro::Task<> exportProgramme(ProgrammeSummary programme);
    QCoro::Task<> importProgramme();

  signals:
    // The list shown was replaced after a read of the store.
    void loaded();

  private:
    class RowModel;
    class Cards;

    // Shows the list `reading` gives, unless a later read was started meanwhile.
    QCoro::Task<> showRead(QCoro::Task<QList<ProgrammeSummary>> reading);
    // The whole programme as the store now has it, read on the store's worker. None when it is
    // gone (the list, out of date, is then read again) or cannot be read, which is said.
    QCoro::Task<std::optional<SavedPlaylist>> loadWhole(ProgrammeSummary programme);
    // The card stands for a programme the store no longer has: the list is read again, to show
    // what the store now holds, and the user is told.
    QCoro::Task<> showGone(ProgrammeSummary programme);
    // Shows the list of the programmes held, or the empty page when there are none.
    void rebuildList();
    QCoro::Task<bool> store(SavedPlaylist playlist);
    QCoro::Task<bool> offerAfterSend(SavedPlaylist sent);
    void showError(const QString &title, const std::exception &error);

    AppServices &m_services;
    DialogRegistry &m_dialogs;
    std::unique_ptr<DeviceApi> m_api;
    QList<ProgrammeSummary> m_programmes;
    bool m_loading = true;
    quint64 m_reads = 0;
    std::chrono::milliseconds m_offerCloseDelay{8000};

    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    LazyColumn *m_list = nullptr;
    RowModel *m_rows = nullptr;
    // Kept by the list.
    Cards *m_cards = nullptr;
    QToolButton *m_socialButton = nullptr;
};

} // namespace vp
