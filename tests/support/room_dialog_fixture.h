#pragma once

// What the meeting room and availability dialog tests share: fake services whose settings carry
// a dummy calendar service account, the registered dialogs, the fake maker's service for the
// Microsoft 365 picker (answering "waiting" to every status check unless told otherwise), and
// the dialogs' context pointing at it.

#include "app_services.h"
#include "models/accounts/ms365_connection.h"
#include "services/accounts/ms365_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_services.h"
#include "support/item_dialog_driver.h"
#include "support/memory_preferences.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"
#include "ui/kit/overlay_dialog.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vp::test {

// Waits for the dialog `name` to be in front (a sheet, a prompt, a dialog opened over another)
// and gives it; a test failure and nullptr when it does not come.
inline OverlayDialog *waitForDialog(const QString &name)
{
    const auto inFront = [&name] {
        OverlayDialog *top = OverlayDialog::topmost();
        return top && top->objectName() == name && top->isOpen();
    };
    const bool shown = QTest::qWaitFor(inFront, 5000);
    EXPECT_TRUE(shown) << "no dialog " << name.toStdString();
    return shown ? OverlayDialog::topmost() : nullptr;
}

// Waits until the Microsoft 365 panel inside `within`, if there is one, has loaded, every status
// check it sent is answered and read, and what it reports from them has reached the dialog.
inline void settlePicker(QWidget *within, FakeMakerService &service)
{
    auto *picker = within ? within->findChild<Ms365OrganisationPicker *>() : nullptr;
    if (!picker) return;
    EXPECT_TRUE(QTest::qWaitFor([picker] { return picker->resting(); }, 5000));
    EXPECT_TRUE(service.host().waitUntilIdle());
}

// The control `name` of a dialog other than the one a driver holds.
template <typename T = QAbstractButton> T *childOf(QWidget *parent, const QString &name)
{
    T *found = parent ? parent->findChild<T *>(name) : nullptr;
    EXPECT_TRUE(found) << "no control " << name.toStdString();
    return found;
}

class RoomDialogFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        services->apiKeys.calendarServiceAccountEmail = QStringLiteral("robot@service.example");
        services->apiKeys.calendarServiceAccountKey = QStringLiteral("DUMMY-PRIVATE-KEY");
        service.reply("/ms365/status", WebReply::json({{"state", "waiting"}}));
        registerItemDialogs(dialogs, *services);
    }

    // A Microsoft 365 panel opened last may still be reading the linked organisations when the
    // case is over: their answers are waited for here, not left to a later case.
    void TearDown() override
    {
        FakeSecretStore &secrets = fakeSecrets(*services);
        EXPECT_TRUE(QTest::qWaitFor([&secrets] { return secrets.waiting() == 0; }, 5000));
    }

    ItemDialogContext context()
    {
        ItemDialogContext context = ItemDialogContext::from(*services);
        context.ms365.makeClient = MakerClients::withOptions(service.options()).ms365;
        return context;
    }

    // A linked organisation, as the picker will find it.
    void keep(const Ms365Connection &organisation)
    {
        awaitTask(Ms365Api::keep(services->connectionStore, organisation));
    }

    // Saves and gives the item as the player reads it.
    Json saved(ItemDialogDriver &driver)
    {
        driver.press(QStringLiteral("saveButton"));
        const std::optional<PlaylistItem> item = driver.result();
        EXPECT_TRUE(item);
        return item ? item->toJson(services->apiKeys) : Json();
    }

    FakeMakerService service;
    std::unique_ptr<AppServices> services = fakeServices();
    DialogRegistry dialogs;
};

} // namespace vp::test
