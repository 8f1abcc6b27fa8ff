#pragma once

#include "config/api_keys.h"

#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vp {

struct AppServices;
class DialogRegistry;
class HomeScreen;
class ScreenStack;

// The main window and the program's settings: its title, French as its only language (Qt's own
// buttons and pickers included) and one light look derived from the brand colour, kept even
// when the system asks for dark windows. It shows the home screen; every other screen is pushed
// over it on screens().
class VitrelPannexApp : public QMainWindow
{
    Q_OBJECT

  public:
    static constexpr QSize kInitialSize{1280, 720};

    // The size the window opens at: kInitialSize, made smaller where it does not fit in
    // `available` (the screen less its task bars) with a frame of `frame` around it.
    static QSize initialSize(const QRect &available, const QMargins &frame);
    // Where the window opens: `window` (its frame included) as placed by the system, moved
    // inside `available` when it reaches beyond it, its top-left corner first.
    static QRect placedInside(const QRect &window, const QRect &available);

    // The services built by the caller (AppServices::standard() in the program), handed down to
    // every screen.
    explicit VitrelPannexApp(std::unique_ptr<AppServices> services, QWidget *parent = nullptr);
    ~VitrelPannexApp() override;

    // Title, language, style and palette of the whole program, set once at start before any
    // window exists (a widget keeps the palette it was created under): runApplication() and the
    // test main call it. It may be called again at no cost.
    static void applyApplicationSettings();

    // Looks at the stored data once the window is shown and, when something is wrong with it,
    // says so in one alert, which offers to set aside what cannot be read (see StoreCheck).
    // When nothing is, removes what programme imports cut short left in the media folder.
    QCoro::Task<> checkStoredData();

    ScreenStack *screens() const { return m_screens; }
    HomeScreen *home() const { return m_home; }
    const ApiKeys &apiKeys() const;
    AppServices &services() const { return *m_services; }
    // The dialogs the screens open, beside the services.
    DialogRegistry &dialogs() const { return *m_dialogs; }

  protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<DialogRegistry> m_dialogs;
    ScreenStack *m_screens = nullptr;
    HomeScreen *m_home = nullptr;
    bool m_placed = false;
};

} // namespace vp
