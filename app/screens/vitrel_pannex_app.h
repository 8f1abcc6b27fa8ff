#pragma once

#include "config/api_keys.h"

#include <QMainWindow>

#include <memory>

namespace vp {

struct AppServices;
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

    // The real services (AppServices::standard) with these key settings.
    explicit VitrelPannexApp(ApiKeys apiKeys = {}, QWidget *parent = nullptr);
    // The services built by the caller, handed down to every screen.
    explicit VitrelPannexApp(std::unique_ptr<AppServices> services, QWidget *parent = nullptr);
    ~VitrelPannexApp() override;

    // Title, language, style and palette of the whole program. The constructor calls it; it may
    // be called again at no cost.
    static void applyApplicationSettings();

    ScreenStack *screens() const { return m_screens; }
    HomeScreen *home() const { return m_home; }
    const ApiKeys &apiKeys() const;
    AppServices &services() const { return *m_services; }

  protected:
    bool event(QEvent *event) override;

  private:
    static QWidget *afterApplicationSettings(QWidget *parent);

    std::unique_ptr<AppServices> m_services;
    ScreenStack *m_screens = nullptr;
    HomeScreen *m_home = nullptr;
};

} // namespace vp
