#pragma once

#include "models/ms365_connection.h"
#include "services/maker_clients.h"
#include "services/meta_result.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace vp {

struct AppServices;
class Clipboard;
class Clock;
class Ms365Api;
class Preferences;
class SecretStore;
class UrlOpener;

// The panel of the room dialogs that decides which linked Microsoft 365 organisation serves the
// room's calendar: it picks the ready organisation whose mail domain matches the room's address,
// lets the user choose another, links a new one (consent in the browser, then a 6-digit code) and
// unlinks one. It keeps the links fresh at opening and reports its choice through callbacks; it
// stores nothing in the item.
class Ms365OrganisationPicker : public QWidget
{
    Q_OBJECT

  public:
    enum class Phase { loading, idle, waiting, confirm };

    // What the panel uses of the program. The pacing is shortened by tests.
    struct Options
    {
        Preferences *preferences = nullptr;
        SecretStore *secrets = nullptr;
        const Clock *clock = nullptr;
        UrlOpener *browser = nullptr;
        Clipboard *clipboard = nullptr;
        // The panel's own client of the maker's web service.
        MakerClients::Make<Ms365Api> makeClient = {};
        std::chrono::milliseconds fastPoll{std::chrono::seconds(4)};
        std::chrono::milliseconds slowPoll{std::chrono::seconds(30)};
        // How long after the start of a link the fast poll lasts.
        std::chrono::milliseconds fastWindow{std::chrono::seconds(600)};
        // How long a consent link stays valid.
        std::chrono::milliseconds linkLifetime{std::chrono::hours(48)};

        static Options from(AppServices &services);
    };

    // What the dialog gives: the organisation its item names (read with ms365ConnectionIdOf),
    // the room's address as typed, and where the choice goes.
    struct Inputs
    {
        std::optional<QString> initialConnectionId;
        QString address;
        std::function<void(std::optional<Ms365Connection>)> onChanged;
        std::function<void(QString)> onUnlinked = {};
    };

    Ms365OrganisationPicker(Options options, Inputs inputs, QWidget *parent = nullptr);
    ~Ms365OrganisationPicker() override;

    // The room's address as now typed; an automatic choice follows it while nothing else is
    // under way.
    void setAddress(const QString &address);

    Phase phase() const { return m_phase; }
    const std::optional<Ms365Connection> &chosen() const { return m_chosen; }
    const QList<Ms365Connection> &organisations() const { return m_organisations; }
    const std::optional<QString> &error() const { return m_error; }
    const QString &hint() const { return m_hint; }
    // The period of the running poll, if any.
    std::optional<std::chrono::milliseconds> pollInterval() const;

  signals:
    // Emitted after every change of what the panel shows.
    void redrawn();

  private:
    QList<Ms365Connection> ready() const;
    std::optional<Ms365Connection> bestFor(const QString &address) const;
    std::optional<Ms365Connection> savedWith(const QString &id) const;
    void notify();
    void notifyAfterFrame();
    void report(const std::optional<QString> &unlinkedId);

    QCoro::Task<> load();
    QCoro::Task<> refresh(Ms365Connection organisation);
    QCoro::Task<> connectNew();
    void openLink();
    void copyLink();
    void startPolling();
    void stopPolling();
    void tick();
    QCoro::Task<> checkPending();
    QCoro::Task<> sendCode();
    QCoro::Task<> finish(Ms365Connection organisation);
    void cancelWaiting(const std::optional<QString> &text);
    QCoro::Task<> unlink();
    void choose(const QString &id);

    void render();
    QWidget *renderIdle();
    QWidget *renderWaiting();
    QWidget *renderConfirm();

    Options m_options;
    Inputs m_inputs;
    std::shared_ptr<Ms365Api> m_api;

    Phase m_phase = Phase::loading;
    QList<Ms365Connection> m_organisations;
    std::optional<Ms365Connection> m_chosen;
    bool m_keptFromElsewhere = false;
    bool m_followAddress = false;
    std::optional<Ms365Connection> m_pending;
    QString m_link;
    std::optional<QDateTime> m_started;
    QString m_hint;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_pollRunning = false;
    bool m_backFromCode = false;
    bool m_linkCopied = false;
    QTimer *m_timer = nullptr;
    bool m_fastTimer = false;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_code = nullptr;
};

} // namespace vp
