#pragma once

#include "models/kiosk_mail_form.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QAction;

namespace vp {

struct AppServices;
class ChoiceChip;
class DeviceApi;
class KioskList;
class LoadingBody;
class SegmentedChoice;
struct Device;
struct KioskField;

// The mailbox through which the legal-notice kiosks send documents to the public: lists the
// known players with the mail state each reports, posts one form to the ticked kiosks one after
// another, sends a test e-mail from them or erases their settings. The kiosks keep the settings;
// nothing of them is kept here. The password is sent only when typed, over the player interface
// like every player setting, and is never read back, shown again, stored or logged.
class LegalMailSettingsScreen : public QWidget
{
    Q_OBJECT

  public:
    // `services` must outlive the screen.
    explicit LegalMailSettingsScreen(AppServices &services, QWidget *parent = nullptr);
    ~LegalMailSettingsScreen() override;

    // Pushes the screen over the screens of `context` and completes once the user leaves it.
    static QCoro::Task<> open(QWidget *context, AppServices &services);

    // The form as the fields hold it.
    KioskMailForm form() const;
    bool isLoading() const { return m_list == nullptr; }
    bool isBusy() const { return m_busy; }
    KioskList *kiosks() const { return m_list; }

    QCoro::Task<> save();
    QCoro::Task<> clear();
    QCoro::Task<> test();

  private:
    QCoro::Task<> load();
    void build(QList<Device> devices, const QString &loadError);
    void showForm(const KioskMailForm &form);
    void applyPreset(const KioskMailPreset &preset);
    void chooseSecurity(const QString &security);
    void showNote(const std::optional<QString> &note);
    void prefill(const Json &state);
    void setBusy(bool busy);
    bool validate();
    // Sends `body` to the kiosks of `chosen` in turn, each row told its outcome.
    QCoro::Task<> post(QList<int> chosen, Json body, QString success);

    AppServices &m_services;
    // Shared with a send under way, which goes on to the last kiosk after the screen closes.
    std::shared_ptr<DeviceApi> m_api;
    QString m_security = KioskMailForm::kStartTls;
    bool m_busy = false;
    bool m_prefilled = false;

    LoadingBody *m_body = nullptr;
    KioskList *m_list = nullptr;
    QList<ChoiceChip *> m_presets;
    QLabel *m_note = nullptr;
    std::unique_ptr<KioskField> m_host;
    std::unique_ptr<KioskField> m_port;
    SegmentedChoice *m_securityChoice = nullptr;
    std::unique_ptr<KioskField> m_sender;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QAction *m_eye = nullptr;
    QLineEdit *m_name = nullptr;
    std::unique_ptr<KioskField> m_replyTo;
    QLineEdit *m_testAddress = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_clear = nullptr;
};

} // namespace vp
