#pragma once

#include <QString>

namespace vp {

struct ApiKeysLoad;

// Service keys and service addresses. They are application settings read at start from
// api_keys.json in the configuration folder; nothing in the program edits them. Items copy the
// keys the players need when they are made, and every client that needs a key or a host gets
// this record handed to it.
struct ApiKeys
{
    // Keys of outside services.
    QString googleApiKey;
    QString openWeatherMapApiKey;
    QString twelveDataApiKey;
    QString sncfApiKey;
    QString photoApiKey;
    QString translationApiKey;
    QString unsplashAccessKey;
    QString calendarServiceAccountEmail;
    QString calendarServiceAccountKey;

    // Hosts of the public lookup APIs (the public endpoints unless the file says otherwise).
    QString openWeatherMapHost = QStringLiteral("api.openweathermap.org");
    QString twelveDataHost = QStringLiteral("api.twelvedata.com");
    QString sncfHost = QStringLiteral("api.sncf.com");
    QString unsplashHost = QStringLiteral("api.unsplash.com");
    QString googlePlacesHost = QStringLiteral("places.googleapis.com");
    // Base address of the maker's web service (an https origin).
    QString makerServiceBaseUrl;

    // <AppConfigLocation>/api_keys.json
    static QString defaultPath();

    // Reads the file at `path`. When it does not exist, writes one with every value empty and
    // readable by its owner only. A file that cannot be read gives the default values and a
    // French message saying so; it is never overwritten.
    static ApiKeysLoad loadOrCreate(const QString &path);

    // Keys and their values in the file's order, used to write and read the file.
    template <typename Visit> void forEachField(Visit &&visit)
    {
        visit("googleApiKey", googleApiKey);
        visit("openWeatherMapApiKey", openWeatherMapApiKey);
        visit("twelveDataApiKey", twelveDataApiKey);
        visit("sncfApiKey", sncfApiKey);
        visit("photoApiKey", photoApiKey);
        visit("translationApiKey", translationApiKey);
        visit("unsplashAccessKey", unsplashAccessKey);
        visit("calendarServiceAccountEmail", calendarServiceAccountEmail);
        visit("calendarServiceAccountKey", calendarServiceAccountKey);
        visit("openWeatherMapHost", openWeatherMapHost);
        visit("twelveDataHost", twelveDataHost);
        visit("sncfHost", sncfHost);
        visit("unsplashHost", unsplashHost);
        visit("googlePlacesHost", googlePlacesHost);
        visit("makerServiceBaseUrl", makerServiceBaseUrl);
    }
};

struct ApiKeysLoad
{
    ApiKeys keys;
    QString error; // empty when the file was read or created
};

} // namespace vp
