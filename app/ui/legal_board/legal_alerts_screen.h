#pragma once

#include "models/legal/kiosk_alert_form.h"
#include "ui/legal_board/kiosk_screen.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace vp {

struct AppServices;
class ChoiceChip;
class SwitchRow;

// The outage alerts of the legal-notice kiosks: lists the known players with the alert setting
// each reports, and posts one form to the ticked kiosks, one after another. The setting lives on
// the kiosks; nothing of it is kept here, and leaving the screen drops the form.
class LegalAlertsScreen : public KioskScreen
{
    Q_OBJECT

  public:
    // How long the site takes to see a new setting before the kiosks are asked again.
    static constexpr std::chrono::milliseconds kRefreshDelay{4000};

    // `services` must outlive the screen; `siteName` starts the site name field.
    LegalAlertsScreen(AppServices &services, QString siteName,
                      std::chrono::milliseconds refreshDelay = kRefreshDelay,
                      QWidget *parent = nullptr);
    ~LegalAlertsScreen() override;

    // Pushes the screen over the screens of `context` and completes once the user leaves it.
    static QCoro::Task<> open(QWidget *context, AppServices &services, QString siteName);

    // The form as the controls hold it.
    KioskAlertForm form() const;

    // "Enregistrer dans les bornes cochées" (true) or "Couper les alertes des bornes cochées".
    QCoro::Task<> send(bool enabled);

  private:
    void buildForm(QWidget *content, QVBoxLayout *column);
    void showForm(const KioskAlertForm &form);
    void showChoices();
    void prefill(const KioskState &state);
    QCoro::Task<> pickTime(bool from);

    std::chrono::milliseconds m_refreshDelay;
    // The choices made with chips, switches and time buttons; the texts live in their fields.
    KioskAlertForm m_form;
    bool m_prefilled = false;

    QPlainTextEdit *m_addresses = nullptr;
    QLineEdit *m_group = nullptr;
    SwitchRow *m_copy = nullptr;
    SwitchRow *m_allDay = nullptr;
    QWidget *m_window = nullptr;
    QPushButton *m_fromButton = nullptr;
    QPushButton *m_toButton = nullptr;
    QList<ChoiceChip *> m_delayChips;
    QList<ChoiceChip *> m_dayChips;
    QPushButton *m_save = nullptr;
    QPushButton *m_off = nullptr;
};

} // namespace vp
