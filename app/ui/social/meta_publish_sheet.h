#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/meta_publish_rules.h"
#include "models/accounts/publish_answers.h"
#include "models/accounts/tiktok_connection.h"
#include "models/saved_playlist.h"
#include "services/accounts/account_linking.h"
#include "services/accounts/publish_follow_up.h"
#include "ui/kit/bottom_sheet.h"

#include <qcoro/qcorotask.h>

#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vp {

struct AppServices;
class DialogRegistry;
class MetaApi;
class TikTokApi;

// Sends one photo or video of a programme to the linked accounts: a post on the Facebook Page
// and its Instagram account, a draft in TikTok. The maker's service publishes; the sheet follows
// its jobs and shows a line per destination. It stores nothing of its own: it refreshes the saved
// links, erases one the service says is over, and hands the user to the social accounts screen
// when nothing is linked.
class MetaPublishSheet : public BottomSheet
{
    Q_OBJECT

  public:
    enum class Step { loading, notConnected, form, sending, result };

    struct Options
    {
        // The store, clock, browser and clients; also what the social accounts screen uses.
        AccountLinking::Options accounts;
        // The follow-up of the jobs: the pause before each pass, and how long it goes on.
        std::chrono::milliseconds followPause{MetaPublishRules::followPause};
        std::chrono::milliseconds followLimit{MetaPublishRules::followLimit};
    };

    MetaPublishSheet(QWidget *context, SavedPlaylist playlist, Options options);
    ~MetaPublishSheet() override;

    static Options optionsFrom(AppServices &services);
    // Makes `dialogs` open the sheet.
    static void serve(DialogRegistry &dialogs, AppServices &services);

    Step step() const { return m_step; }

  signals:
    // Emitted after every change of what the sheet shows.
    void redrawn();

  private:
    QCoro::Task<> load();
    QCoro::Task<> openSettings();
    QCoro::Task<> publish();
    QCoro::Task<> follow(PublishFollowUp::Jobs jobs);

    QList<PlaylistItem> offered();
    PublishChoice choice() const;
    void backToForm(const QString &error);
    void render();
    bool closable() const;
    // The bar, the status line and "Fermer" of the sending step, changed in place.
    void showProgress();
    QWidget *renderForm();
    QWidget *renderSending();
    QWidget *renderResult();
    QWidget *resultLine(const QString &name, const QString &title, const PublishResultLine &line);

    QPointer<QWidget> m_context;
    SavedPlaylist m_playlist;
    Options m_options;
    std::unique_ptr<MetaApi> m_metaApi;
    std::unique_ptr<TikTokApi> m_tiktokApi;

    Step m_step = Step::loading;
    std::optional<QList<PlaylistItem>> m_all;
    std::optional<MetaConnection> m_meta;
    std::optional<TikTokConnection> m_tiktok;
    int m_selected = 0;
    bool m_facebookTicked = true;
    bool m_instagramTicked = true;
    bool m_tiktokTicked = false;
    qint64 m_limit = 0;
    double m_progress = 0;
    bool m_started = false;
    bool m_tiktokAhead = false;
    bool m_isVideo = false;
    QString m_status;
    std::optional<QString> m_error;
    PublishTargets m_results;
    QString m_caption;

    QWidget *m_content = nullptr;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_statusLine;
    QPointer<QPushButton> m_closeButton;
};

// Opens the sheet for `playlist` over `context` and completes when it closes.
QCoro::Task<> showMetaPublishSheet(QWidget *context, SavedPlaylist playlist,
                                   MetaPublishSheet::Options options);

} // namespace vp
