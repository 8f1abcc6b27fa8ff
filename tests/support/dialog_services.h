#pragma once

// Services for a test of item dialogs: the fakes and service keys with recognisable dummy values
// (so a test sees which key an item carries); and every item dialog registered over them.
//
//     std::unique_ptr<AppServices> services = test::dialogServices();
//     DialogRegistry dialogs = test::itemDialogs(*services);
//     driver.openEntry(dialogs, KindId::rss, std::nullopt);

#include "app_services.h"
#include "support/fake_services.h"
#include "support/playlist_item_fixtures.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/shell/dialog_registry.h"

#include <memory>

namespace vp::test {

inline std::unique_ptr<AppServices> dialogServices()
{
    std::unique_ptr<AppServices> services = fakeServices();
    services->apiKeys = dummyApiKeys();
    return services;
}

inline DialogRegistry itemDialogs(AppServices &services)
{
    DialogRegistry dialogs;
    registerItemDialogs(dialogs, services);
    LegalBoardEditorScreen::serve(dialogs, services);
    return dialogs;
}

} // namespace vp::test
