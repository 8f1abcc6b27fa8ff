#include "ui/home/home_screen.h"

#include "ui/kit/bottom_navigation_bar.h"
#include "ui/kit/material_icons.h"
#include "ui/players/devices_tab.h"
#include "ui/programmes/programmes_tab.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vp {

namespace {

// "play-box-outline" of the Material Design Icons font.
constexpr char32_t kPlayBoxOutline = 0xF40B;

} // namespace

HomeScreen::HomeScreen(AppServices &services, DialogRegistry &dialogs, QWidget *parent)
    : QWidget(parent), m_services(services), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("homeScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabs = new QStackedWidget(this);
    m_tabs->setObjectName(QStringLiteral("homeTabs"));
    // The players tab is built now, so its start-up work (the players check) runs at once; the
    // programmes tab, with its list read from the store, when it is first shown.
    m_devices = new DevicesTab(services, dialogs, m_tabs);
    m_tabs->addWidget(m_devices);
    layout->addWidget(m_tabs, 1);

    m_navigation = new BottomNavigationBar(this);
    m_navigation->setObjectName(QStringLiteral("homeNavigation"));
    // Neither font has a filled television, so the filled one is the outlined one with its screen
    // filled in; the outlined programme box comes from the second font.
    m_navigation
        ->addDestination(materialGlyph(QStringLiteral("tv")),
                         materialGlyph(QStringLiteral("tv"), true), QStringLiteral("Écrans"))
        ->setObjectName(QStringLiteral("navScreens"));
    m_navigation
        ->addDestination(materialDesignGlyph(kPlayBoxOutline),
                         materialGlyph(QStringLiteral("smart_display")),
                         QStringLiteral("Programmes"))
        ->setObjectName(QStringLiteral("navProgrammes"));
    layout->addWidget(m_navigation);
    connect(m_navigation, &BottomNavigationBar::currentChanged, this, [this](int index) {
        if (index == ProgrammesTab) programmesTab();
        m_tabs->setCurrentIndex(index);
    });
    m_tabs->setCurrentIndex(ScreensTab);
}

int HomeScreen::currentIndex() const
{
    return m_tabs->currentIndex();
}

void HomeScreen::setCurrentIndex(int index)
{
    m_navigation->setCurrentIndex(index);
}

QWidget *HomeScreen::tab(int index) const
{
    if (index == ProgrammesTab) return programmesTab();
    return m_tabs->widget(index);
}

QWidget *HomeScreen::programmesTab() const
{
    if (!m_programmes) {
        m_programmes = new vp::ProgrammesTab(m_services, m_dialogs, m_tabs);
        m_tabs->insertWidget(ProgrammesTab, m_programmes);
    }
    return m_programmes;
}

} // namespace vp
