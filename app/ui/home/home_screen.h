#pragma once

#include <QWidget>

class QStackedWidget;

namespace vp {

struct AppServices;
class DialogRegistry;
class BottomNavigationBar;
class DevicesTab;

// The first screen: the players tab and the programmes tab (built when first shown or asked for),
// kept alive side by side, with the navigation bar that picks the one shown. Switching tabs
// rebuilds and reloads nothing; every other screen is pushed over this one.
class HomeScreen : public QWidget
{
    Q_OBJECT

  public:
    enum Tab { ScreensTab = 0, ProgrammesTab = 1 };

    // `services` must outlive the screen.
    HomeScreen(AppServices &services, DialogRegistry &dialogs, QWidget *parent = nullptr);

    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget *tab(int index) const;
    DevicesTab *devicesTab() const { return m_devices; }

  private:
    QWidget *programmesTab() const;

    AppServices &m_services;
    DialogRegistry &m_dialogs;
    QStackedWidget *m_tabs = nullptr;
    mutable QWidget *m_programmes = nullptr;
    DevicesTab *m_devices = nullptr;
    BottomNavigationBar *m_navigation = nullptr;
};

} // namespace vp
