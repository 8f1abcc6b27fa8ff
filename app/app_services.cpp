#include "app_services.h"

#include "platform/sqlite_preferences.h"
#include "services/device_api.h"

namespace vp {

namespace {

// Stands for a preferences database that could not be opened: every call fails with the reason,
// so each screen reports it the way it reports any store failure, and nothing is written
// anywhere else in the meantime.
class UnavailablePreferences final : public Preferences
{
  public:
    explicit UnavailablePreferences(QString reason) : m_reason(std::move(reason)) {}

    std::optional<QString> getString(const QString &) override { fail(); }
    void setString(const QString &, const QString &) override { fail(); }
    std::optional<QStringList> getStringList(const QString &) override { fail(); }
    void setStringList(const QString &, const QStringList &) override { fail(); }
    void remove(const QString &) override { fail(); }
    bool update(const QString &, const Change &) override { fail(); }

  private:
    [[noreturn]] void fail() const { throw PreferencesError(m_reason); }

    QString m_reason;
};

} // namespace

AppServices::AppServices(ApiKeys keys, std::unique_ptr<Preferences> preferencesStore,
                         std::unique_ptr<DocumentsFolder> documentsFolder,
                         std::unique_ptr<Clock> timeSource)
    : apiKeys(std::move(keys)), preferences(std::move(preferencesStore)),
      documents(std::move(documentsFolder)), clock(std::move(timeSource)),
      store(*preferences, apiKeys), media(*documents),
      makeDeviceApi([] { return std::make_unique<DeviceApi>(); })
{}

AppServices::~AppServices() = default;

std::unique_ptr<AppServices> AppServices::standard(ApiKeys keys)
{
    std::unique_ptr<Preferences> preferences;
    QString failure;
    try {
        preferences = std::make_unique<SqlitePreferences>(SqlitePreferences::defaultPath());
    } catch (const PreferencesError &error) {
        failure = error.message();
        preferences = std::make_unique<UnavailablePreferences>(failure);
    }
    auto services = std::make_unique<AppServices>(std::move(keys), std::move(preferences),
                                                  std::make_unique<QtDocumentsFolder>());
    services->startupError = failure;
    return services;
}

} // namespace vp
