#pragma once

#include <QByteArray>
#include <QString>

namespace vp {

// Service keys and service addresses. They are application settings read at start from
// api_keys.json in the configuration folder (ApiKeysFile); nothing in the program edits them. Items
// copy the keys the players need when they are made, and every client that needs a key or a host
// gets this record handed to it.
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

    // The settings file's text for these values: every key, in the file's order.
    QByteArray fileText() const;

    // The values a settings file's text gives, the defaults for the keys it leaves out or sets
    // to null. Throws a UserError saying in French why a text is not a settings file.
    static ApiKeys fromFileText(const QByteArray &text);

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

} // namespace vp
