#pragma once

#include "config/api_keys.h"

#include <QMainWindow>

namespace vp {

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

    explicit VitrelPannexApp(ApiKeys apiKeys = {}, QWidget *parent = nullptr);

    // Title, language, style and palette of the whole program. The constructor calls it; it may
    // be called again at no cost.
    static void applyApplicationSettings();

    ScreenStack *screens() const { return m_screens; }
    HomeScreen *home() const { return m_home; }
    const ApiKeys &apiKeys() const { return m_apiKeys; }

  protected:
    bool event(QEvent *event) override;

  private:
    static QWidget *afterApplicationSettings(QWidget *parent);

    ApiKeys m_apiKeys;
    ScreenStack *m_screens = nullptr;
    HomeScreen *m_home = nullptr;
};

} // namespace vp
