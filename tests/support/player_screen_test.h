#pragma once

// A fixture for a screen pushed for one player: a main window with its screen stack, the fake
// services, a fake player on loopback and the player record that points at it.
//
//     class MyScreenTest : public test::PlayerScreenTest {};
//     screen = new MyScreen(*services, dialogs, device); stack->push(screen);

#include "app_services.h"
#include "models/players/device.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/modal_answer.h"
#include "support/run_queued_events.h"
#include "support/sent_manifests.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/shell/dialog_registry.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace vp::test {

class PlayerScreenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(900, 1000);
        stack = new ScreenStack;
        window.setCentralWidget(stack);
        stack->push(new QWidget);
        window.show();
        device.id = QStringLiteral("p1");
        device.name = QStringLiteral("Accueil");
        device.ip = player.host();
        device.port = player.port();
    }

    void TearDown() override
    {
        EXPECT_TRUE(waitForNoDialog());
        delete pushed.data();
        runQueuedEvents();
    }

    // The player's answer to the information request reports `count` faces.
    void setFaceCount(int count)
    {
        Json info = player.info();
        info["faceCount"] = count;
        player.setInfo(info);
    }

    // Presses the button `name` of the pushed screen and waits until the send it started has
    // ended (the screen may have closed meanwhile). `startsLater`: the press reads the store
    // before it sends, and the send is first waited for.
    void pressSend(const QString &name, bool startsLater = false)
    {
        auto *button = pushed ? pushed->findChild<QPushButton *>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
        if (startsLater) {
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return !pushed || pushed->property("vpSendToPlayerRunning").toBool(); },
                10000));
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !pushed || !pushed->property("vpSendToPlayerRunning").toBool(); },
            10000));
        runQueuedEvents();
    }

    QList<FakeRequest> uploads() const { return playlistUploads(player); }

    // The text of the newest snack bar of the window.
    QString lastSnack() const
    {
        const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    QMainWindow window;
    ScreenStack *stack = nullptr;
    FakePlayer player;
    std::unique_ptr<AppServices> services = fakeServices();
    // The dialogs the screens open; empty unless a test fills some.
    DialogRegistry dialogs;
    Device device;
    // The screen under test, deleted at the end if still there.
    QPointer<QWidget> pushed;
};

} // namespace vp::test
