#pragma once

#include "models/players/device.h"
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
// thousands of programmes leaves the window answering meanwhile.
class ProgrammesTab : public QWidget
{
    Q_OBJECT

  public:
    // `services` must outlive the tab.
    ProgrammesTab(AppServices &services, DialogRegistry &dialogs, QWidget *parent = nullptr);
    ~ProgrammesTab() override;

    bool isLoading() const { return m_loading; }
    const QList<SavedPlaylist> &programmes() const { return m_programmes; }

    // How long the snack bar that offers publishing stays before the tab closes it.
    void setOfferCloseDelay(std::chrono::milliseconds delay) { m_offerCloseDelay = delay; }

    QCoro::Task<> load();
    void createNew();
    // Reads the programmes again once the editor is closed.
    QCoro::Task<> openEditor(std::optional<SavedPlaylist> playlist);
    // The actions sheet of one programme, then the chosen action.
    QCoro::Task<> openActions(SavedPlaylist playlist);
    QCoro::Task<> rename(SavedPlaylist playlist);
    QCoro::Task<> duplicate(SavedPlaylist playlist);
    QCoro::Task<> remove(SavedPlaylist playlist);
    QCoro::Task<> sendToDevice(SavedPlaylist playlist);
    QCoro::Task<> sendTo(SavedPlaylist playlist, Device device);
    QCoro::Task<> exportProgramme(SavedPlaylist playlist);
    QCoro::Task<> importProgramme();

  signals:
    // The list shown was replaced after a read of the store.
    void loaded();
    // An action started from the tab has ended.
    void actionFinished();

  private:
    // Shows the list `reading` gives, unless a later read was started meanwhile.
    QCoro::Task<> showRead(QCoro::Task<QList<SavedPlaylist>> reading);
    void rebuildList();
    // The height of a card with or without preview strip, measured once.
    int cardHeight(bool withItems);
    QCoro::Task<bool> store(SavedPlaylist playlist);
    QCoro::Task<bool> offerAfterSend(SavedPlaylist sent);
    void showError(const QString &title, const std::exception &error);

    AppServices &m_services;
    DialogRegistry &m_dialogs;
    std::unique_ptr<DeviceApi> m_api;
    QList<SavedPlaylist> m_programmes;
    bool m_loading = true;
    quint64 m_reads = 0;
    std::chrono::milliseconds m_offerCloseDelay{8000};

    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    LazyColumn *m_list = nullptr;
    int m_cardHeights[2] = {-1, -1};
    QToolButton *m_socialButton = nullptr;
};

} // namespace vp
