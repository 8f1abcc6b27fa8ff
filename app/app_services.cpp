#include "app_services.h"

#include "platform/preferences_file.h"
#include "platform/sqlite_preferences.h"
#include "services/device_api.h"

namespace vp {

AppServices::AppServices(ApiKeys keys, std::unique_ptr<Preferences> preferencesStore,
                         std::unique_ptr<DocumentsFolder> documentsFolder,
                         std::unique_ptr<Clock> timeSource)
    : apiKeys(std::move(keys)), preferences(std::move(preferencesStore)),
      documents(std::move(documentsFolder)), clock(std::move(timeSource)),
      store(*preferences, apiKeys, *clock), media(*documents),
      makeDeviceApi([] { return std::make_unique<DeviceApi>(); })
{}

AppServices::~AppServices() = default;

std::unique_ptr<AppServices> AppServices::standard(ApiKeys keys)
{
    // A database that cannot be opened is reported by checkStore().
    auto preferences = std::make_unique<PreferencesFile>(SqlitePreferences::defaultPath());
    auto services = std::make_unique<AppServices>(std::move(keys), std::move(preferences),
                                                  std::make_unique<QtDocumentsFolder>());
    return services;
}

StoreCheck AppServices::checkStore()
{
    return StoreCheck::run(*preferences, store);
}

QString AppServices::setAsideStore(const StoreCheck &check)
{
    return check.setAside(*preferences, store, *clock);
}

} // namespace vp
