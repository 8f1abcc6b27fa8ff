/*
 * A screen that kiosk pages share. It has an app bar whose back action pops it from its
 * ScreenStack, and a LoadingBody filled once load() has read the devices. load() lays out the
 * page's intro, a KioskList driven by the page's reader and callback, an error line if reading
 * failed, and the page's own form, then refreshes every row. markBusy() and showRow() support
 * sends: one switches the list and the registered actions off and back on, the other scrolls a row
 * whose outcome has just changed into view.
 */
#include "ui/legal_board/kiosk_screen.h"

#include "app_services.h"
#include "services/players/device_api.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/loading_body.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/still_shown.h"
#include "ui/legal_board/kiosk_form_field.h"
#include "utils/user_error.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vp {

KioskScreen::KioskScreen(AppServices &services, const QString &objectName, const QString &title,
                         QWidget *parent)
    : QWidget(parent), m_services(services), m_api(services.makeDeviceApi())
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(title, this);
    connect(bar, &AppBar::backRequested, this, [this] {
        // A screen that is not in a ScreenStack ignores the back action.
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    });
    layout->addWidget(bar);
    m_body = new LoadingBody(objectName + QStringLiteral("Body"), this);
    layout->addWidget(m_body, 1);
}

KioskScreen::~KioskScreen() = default;

QCoro::Task<> KioskScreen::load(KioskPage page)
{
    QPointer<KioskScreen> self(this);
    QList<Device> devices;
    QString failure;
    // On failure the list is still built, with no devices, so its "no screen" note appears with
    // the reason below it.
    try {
        QCoro::Task<QList<Device>> reading = m_services.store.loadDevices();
        devices = co_await std::move(reading);
    } catch (const UserError &error) {
        failure = error.message();
    }
    // The screen may have been closed during the read; nothing below may touch its members then.
    if (!stillShown(self)) co_return;

    // The content has no parent until setContent() takes it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(10);
    column->addWidget(makeKioskNote(page.intro, content));
    column->addWidget(makeSectionHeading(QStringLiteral("Bornes"), content));
    m_list = new KioskList(std::move(devices), std::move(page.read), std::move(page.seen), content);
    column->addWidget(m_list);
    connect(m_list, &KioskList::outcomeShown, this, &KioskScreen::showRow);
    if (!failure.isEmpty()) {
        // The list of players could not be read: say why rather than claim there is none.
        auto *error = new QLabel(failure, content);
        error->setObjectName(QStringLiteral("kioskLoadError"));
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        error->setStyleSheet(QStringLiteral("color: %1;").arg(appColorScheme().error.name()));
        column->addWidget(error);
    }
    // The page's form goes below the list, and the stretch added after it keeps everything at the
    // top of the body.
    page.form(content, column);
    column->addStretch(1);
    m_body->setContent(content);
    // load() completes only once every kiosk has answered or failed.
    co_await m_list->refreshAll();
}

void KioskScreen::markBusy(bool busy)
{
    m_busy = busy;
    // Going busy hands this step to m_pressed.disable(). Going idle runs it first, then calls
    // m_pressed.restore(), in the reverse order.
    const auto enable = [this, busy] {
        m_list->setBusy(busy);
        for (QWidget *action : std::as_const(m_actions))
            action->setEnabled(!busy);
    };
    if (busy) {
        m_pressed.disable(this, enable);
    } else {
        enable();
        m_pressed.restore();
    }
}

void KioskScreen::showRow(QWidget *row)
{
    QScrollArea *scroll = m_body->scrollArea();
    // The message just shown changes the row's height: place it before scrolling to it.
    if (QLayout *layout = scroll->widget() ? scroll->widget()->layout() : nullptr) {
        // Activating the layout updates the geometry now. Without it, ensureWidgetVisible() would
        // use the row's old height and could leave the new message cut off.
        layout->activate();
    }
    // No horizontal margin, and 16 pixels above and below the row.
    scroll->ensureWidgetVisible(row, 0, 16);
}

QPushButton *makeKioskRedButton(const QString &name, const QString &text, const QString &icon,
                                QWidget *parent)
{
    // The icon, drawn at 18 pixels, and the text both use the theme's error colour.
    const QColor red = appColorScheme().error;
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(materialIcon(icon, red, 18));
    applyTextButtonStyle(button);
    button->setStyleSheet(QStringLiteral("color: %1;").arg(red.name()));
    return button;
}

} // namespace vp
