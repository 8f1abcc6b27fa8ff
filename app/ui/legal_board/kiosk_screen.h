#pragma once

#include "ui/kit/pressed_focus.h"
#include "ui/legal_board/kiosk_list.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;

namespace vp {

struct AppServices;
class DeviceApi;
class LoadingBody;

// What a kiosk screen puts around its list of kiosks.
struct KioskPage
{
    // The grey text at the top.
    QString intro;
    KioskList::StateReader read;
    KioskList::StateSeen seen;
    // Adds the form under the list.
    std::function<void(QWidget *content, QVBoxLayout *column)> form;
};

// A full page that applies one form to the ticked kiosks among the known players: its own
// player client, a spinner while the players are read, then the intro, the list and the form.
class KioskScreen : public QWidget
{
    Q_OBJECT

  public:
    ~KioskScreen() override;

    bool isLoading() const { return m_list == nullptr; }
    bool isBusy() const { return m_busy; }
    KioskList *kiosks() const { return m_list; }

  protected:
    // `services` must outlive the screen.
    KioskScreen(AppServices &services, const QString &objectName, const QString &title,
                QWidget *parent);

    // Reads the known players once, builds the page, then reads every kiosk at once.
    QCoro::Task<> load(KioskPage page);
    // The screen's buttons that a send turns off while it runs.
    void setActions(QList<QWidget *> actions) { m_actions = std::move(actions); }
    // While busy, the list's ticks and refresh buttons and the screen's actions are off. The
    // control the user pressed gets the focus back when they are on again, unless the user has
    // moved it meanwhile: turning the pressed button off had sent the focus elsewhere.
    void markBusy(bool busy);

    AppServices &m_services;
    // Shared with a send under way, which goes on to the last kiosk after the screen closes.
    std::shared_ptr<DeviceApi> m_api;
    KioskList *m_list = nullptr;

  private:
    // Keeps an outcome under a kiosk in view: the rows are at the top of the page, the buttons
    // that send at the bottom.
    void showRow(QWidget *row);

    LoadingBody *m_body = nullptr;
    bool m_busy = false;
    QList<QWidget *> m_actions;
    PressedFocus m_pressed;
};

// A red text button for the action that takes something away from the kiosks.
QPushButton *makeKioskRedButton(const QString &name, const QString &text, const QString &icon,
                                QWidget *parent);

} // namespace vp
