#pragma once

// Settings and helpers shared by the tests of the lookup clients: dummy keys, every service
// host pointing at one fake web host, short limits, and the failure text a call ends with.

#include "config/api_keys.h"
#include "services/http/lookup_http.h"
#include "support/await_task.h"
#include "support/fake_web_host.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <string>

namespace vp::test {

// Dummy keys; each one distinct so that a test can tell where a key went.
inline ApiKeys lookupKeys(const QString &hostSetting)
{
    ApiKeys keys;
    keys.openWeatherMapApiKey = QStringLiteral("owm-DUMMY-key-0001");
    keys.twelveDataApiKey = QStringLiteral("td-DUMMY-key-0002");
    keys.sncfApiKey = QStringLiteral("sncf-DUMMY-key-0003");
    keys.unsplashAccessKey = QStringLiteral("unsplash-DUMMY-key-0004-abcdefghijklmnopqrstu");
    keys.googleApiKey = QStringLiteral("google-DUMMY-key-0005");
    keys.openWeatherMapHost = keys.twelveDataHost = keys.sncfHost = keys.unsplashHost =
        keys.googlePlacesHost = hostSetting;
    return keys;
}

// Short limits, and the test authority trusted.
inline LookupOptions lookupOptions(std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    LookupOptions options = LookupOptions::uniform(limit);
    options.trustedAuthorities = TestCertificates::instance().clientAuthoritiesPem();
    return options;
}

// "ok" when the call succeeds, else the message of its failure of type `Error` (any other
// exception fails the test). Checks on the way that the text shows no key and no address.
template <typename Error, typename T> std::string failureOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const Error &error) {
        const QString text = error.message();
        const ApiKeys keys = lookupKeys({});
        for (const QString &key : {keys.openWeatherMapApiKey, keys.twelveDataApiKey,
                                   keys.sncfApiKey, keys.unsplashAccessKey, keys.googleApiKey}) {
            EXPECT_FALSE(text.contains(key)) << text.toStdString();
        }
        EXPECT_FALSE(text.contains(QLatin1String("127.0.0.1"))) << text.toStdString();
        return text.toStdString();
    }
    return "ok";
}

// The settings file as the texts name it.
inline std::string settingsFile()
{
    return LookupHttp::settingsFileText().toStdString();
}

} // namespace vp::test
