#include "app_entry.h"

#include "app_services.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/alert_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <functional>
#include <memory>

namespace vp {

namespace {

// Runs `work` once the window has painted its first frame, and never before: what it does shows
// nothing unless something is wrong, and the window should be on screen first.
class AfterFirstFrame : public QObject
{
  public:
    AfterFirstFrame(QWidget *window, std::function<void()> work)
        : QObject(window), m_window(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // The frame is flushed after its paint events: start on the next turn of the loop.
            QTimer::singleShot(0, this, [this] {
                const auto work = std::move(m_work);
                deleteLater();
                work();
            });
        }
        return false;
    }

  private:
    QWidget *m_window;
    std::function<void()> m_work;
};

} // namespace

int runApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vitrel Pannex"));
    QApplication::setOrganizationName(QStringLiteral("Vitrel"));

    // The palette must be in place before the window is constructed: a widget keeps the roles
    // of the application palette it was created under, even after that palette is replaced.
    VitrelPannexApp::applyApplicationSettings();

    std::unique_ptr<AppServices> services = AppServices::standard();
    const QString settingsFailure = services->settingsFailure;

    VitrelPannexApp window(std::move(services));
    window.show();

    if (!settingsFailure.isEmpty()) {
        showAlert(&window, QStringLiteral("Réglages"), settingsFailure);
    }
    // Looking at the stored data reads every list in full, the longest part of the start; the
    // home screen shows only the players, read on their own.
    new AfterFirstFrame(&window, [&window] { window.checkStoredData(); });
    return QApplication::exec();
}

} // namespace vp
