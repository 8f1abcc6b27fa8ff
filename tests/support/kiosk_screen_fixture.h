#pragma once

// A fixture for the kiosk screens of the legal board: a main window with its screen stack, the
// fake services, and five stored players on loopback, in this order:
//   0 "Hall"    a kiosk with the function;
//   1 "Annexe"  a player too old for it (its information has no kiosk object);
//   2 "Salle"   a kiosk whose software answers 404 to the settings posts;
//   3 ""        a player switched off (a port where nobody listens);
//   4 "Lent"    a kiosk that answers its posts slowly.
// Every request any of them receives is logged in arrival order.

#include "app_services.h"
#include "models/players/device.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/eventually.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/modal_answer.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/legal_board/kiosk_list.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <array>
#include <memory>

namespace vp::test {

class KioskScreenTest : public ::testing::Test
{
  protected:
    static constexpr int kHall = 0, kOld = 1, kNoRoutes = 2, kOff = 3, kSlow = 4;

    void SetUp() override
    {
        window.resize(900, 1000);
        stack = new ScreenStack;
        window.setCentralWidget(stack);
        stack->push(new QWidget);
        window.show();
        const char *names[] = {"Hall", "Annexe", "Salle", "", "Lent"};
        for (int i = 0; i < 5; ++i) {
            devices.append(Device{.id = QStringLiteral("k%1").arg(i),
                                  .name = QString::fromUtf8(names[i]),
                                  .ip = QStringLiteral("127.0.0.1"),
                                  .port = i == kOff ? closedPort() : players[i].port()});
            QObject::connect(&players[i], &FakePlayer::requestStarted, [this, i](int index) {
                const FakeRequest request = players[i].requests().at(index);
                log.append(QStringLiteral("%1 %2 %3")
                               .arg(i)
                               .arg(QString::fromLatin1(request.method), request.path));
            });
        }
    }

    void TearDown() override
    {
        EXPECT_TRUE(waitForNoDialog());
        delete pushed.data();
        runQueuedEvents();
        for (FakePlayer &player : players)
            EXPECT_TRUE(player.waitUntilIdle());
    }

    void storeDevices(const QList<Device> &list) { awaitTask(services->store.saveDevices(list)); }

    // Pushes `screen`, then waits until every kiosk has answered its first request.
    void push(QWidget *screen)
    {
        pushed = screen;
        stack->push(screen);
        settle();
    }

    KioskList *list() const { return pushed ? pushed->findChild<KioskList *>() : nullptr; }

    // Until no row is being read and no player has a request pending. The bound is generous: a
    // kiosk answering megabytes takes seconds under the sanitizers on a loaded machine.
    void settle()
    {
        ASSERT_EVENTUALLY(list() != nullptr, 30000);
        ASSERT_EVENTUALLY(!checking(), 30000);
        for (FakePlayer &player : players)
            ASSERT_TRUE(player.waitUntilIdle());
        runQueuedEvents();
    }

    bool checking() const
    {
        KioskList *kiosks = list();
        if (!kiosks) return true;
        for (const KioskRow &row : kiosks->rows()) {
            if (row.reach == KioskReach::checking) return true;
        }
        return false;
    }

    template <typename T> T *find(const QString &name) const
    {
        return pushed ? pushed->findChild<T *>(name) : nullptr;
    }

    QString label(const QString &name) const
    {
        auto *shown = find<QLabel>(name);
        return shown ? shown->text() : QStringLiteral("<none>");
    }
    QString line(int row) const { return label(QStringLiteral("kioskLine_%1").arg(row)); }
    QString title(int row) const { return label(QStringLiteral("kioskTitle_%1").arg(row)); }
    // The message under a row, or "<none>" while it shows none.
    QString message(int row) const
    {
        auto *shown = find<QLabel>(QStringLiteral("kioskMessage_%1").arg(row));
        return shown && !shown->isHidden() ? shown->text() : QStringLiteral("<none>");
    }
    bool messageIsGreen(int row) const
    {
        return find<QLabel>(QStringLiteral("kioskMessage_%1").arg(row))
            ->styleSheet()
            .contains(QStringLiteral("#1b5e20"));
    }
    QCheckBox *tickBox(int row) const
    {
        return find<QCheckBox>(QStringLiteral("kioskTick_%1").arg(row));
    }
    void tick(std::initializer_list<int> rows)
    {
        for (int row : rows) {
            ASSERT_TRUE(tickBox(row)->isEnabled()) << row;
            tickBox(row)->click();
        }
    }

    // The text of the newest snack bar of the window.
    QString lastSnack() const
    {
        const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    // The bodies `player` received on `path`, in order.
    QList<QByteArray> bodies(int player, const QString &path) const
    {
        QList<QByteArray> found;
        for (const FakeRequest &request : players[player].requests()) {
            if (request.method == "POST" && request.path == path) found.append(request.body);
        }
        return found;
    }

    // Whether `widget` lies wholly within what the screen's page shows.
    bool inView(QWidget *widget) const
    {
        auto *scroll = pushed ? pushed->findChild<QScrollArea *>() : nullptr;
        if (!scroll || !widget) return false;
        const QRect area(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        return scroll->viewport()->rect().contains(area);
    }

    // Scrolls down to `button` and presses it with the focus on it, as a user of the keyboard or
    // the mouse would.
    void pressWithFocus(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        pushed->findChild<QScrollArea *>()->ensureWidgetVisible(button);
        button->setFocus(Qt::TabFocusReason);
        button->click();
    }

    int posts() const
    {
        int count = 0;
        for (const QString &entry : log)
            count += entry.contains(QStringLiteral(" POST "));
        return count;
    }

    QMainWindow window;
    ScreenStack *stack = nullptr;
    std::array<FakePlayer, 5> players;
    QList<Device> devices;
    QStringList log;
    std::unique_ptr<AppServices> services = fakeServices();
    QPointer<QWidget> pushed;
};

} // namespace vp::test
