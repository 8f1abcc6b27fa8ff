#pragma once

// Services for a test of item dialogs: the fakes, service keys with recognisable dummy values
// (so a test sees which key an item carries) and every item dialog registered.
//
//     std::unique_ptr<AppServices> services = test::dialogServices();
//     driver.openEntry(services->dialogs.rss, std::nullopt);

#include "app_services.h"
#include "support/fake_services.h"
#include "support/playlist_item_fixtures.h"
#include "ui/item_dialogs/item_dialogs.h"

#include <memory>

namespace vp::test {

inline std::unique_ptr<AppServices> dialogServices()
{
    std::unique_ptr<AppServices> services = fakeServices();
    services->apiKeys = dummyApiKeys();
    registerItemDialogs(*services);
    return services;
}

} // namespace vp::test
