#pragma once

#include "models/legal/kiosk_mail_form.h"
#include "ui/legal_board/kiosk_form_field.h"
#include "ui/legal_board/kiosk_screen.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QAction;

namespace vp {

struct AppServices;
class ChoiceChip;
class SegmentedChoice;

// The mailbox through which the legal-notice kiosks send documents to the public: lists the
// known players with the mail state each reports, posts one form to the ticked kiosks one after
// another, sends a test e-mail from them or erases their settings. The kiosks keep the settings;
// nothing of them is kept here. The password is sent only when typed, over the player interface
// like every player setting, and is never read back, shown again, stored or logged.
class LegalMailSettingsScreen : public KioskScreen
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

    QCoro::Task<> save();
    QCoro::Task<> clear();
    QCoro::Task<> test();

  private:
    void buildForm(QWidget *content, QVBoxLayout *column);
    void showForm(const KioskMailForm &form);
    void applyPreset(const KioskMailPreset &preset);
    void chooseSecurity(const QString &security);
    void showNote(const std::optional<QString> &note);
    void prefill(const KioskState &state);
    bool validate();
    // The settings, or the clear, to the kiosks of `chosen`; each row takes the answer.
    QCoro::Task<> post(QList<int> chosen, KioskMailRequest request, QString success);

    QString m_security = KioskMailForm::kStartTls;
    bool m_prefilled = false;

    QList<ChoiceChip *> m_presets;
    QLabel *m_note = nullptr;
    KioskField m_host;
    KioskField m_port;
    SegmentedChoice *m_securityChoice = nullptr;
    KioskField m_sender;
    KioskField m_user;
    QLineEdit *m_password = nullptr;
    QAction *m_eye = nullptr;
    KioskField m_name;
    KioskField m_replyTo;
    QLineEdit *m_testAddress = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_clear = nullptr;
};

} // namespace vp
