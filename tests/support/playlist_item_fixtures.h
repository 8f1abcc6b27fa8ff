#pragma once

#include "config/api_keys.h"
#include "models/playlist_item.h"

#include <ostream>

namespace vp::test {

// Service keys with recognisable dummy values, so a test sees which key landed where.
inline ApiKeys dummyApiKeys()
{
    ApiKeys keys;
    keys.googleApiKey = QStringLiteral("dummy-google");
    keys.openWeatherMapApiKey = QStringLiteral("dummy-owm");
    keys.twelveDataApiKey = QStringLiteral("dummy-twelve");
    keys.sncfApiKey = QStringLiteral("dummy-sncf");
    keys.photoApiKey = QStringLiteral("dummy-photo");
    keys.translationApiKey = QStringLiteral("dummy-translation");
    keys.unsplashAccessKey = QStringLiteral("dummy-unsplash");
    keys.calendarServiceAccountEmail = QStringLiteral("dummy@sa.example");
    keys.calendarServiceAccountKey = QStringLiteral("dummy-pem");
    return keys;
}

} // namespace vp::test

namespace vp {

// GoogleTest prints a failing item as its local form, with the fields no form carries.
inline void PrintTo(const PlaylistItem &item, std::ostream *out)
{
    *out << item.toLocalJson(test::dummyApiKeys()).dump();
    if (item.rawType) *out << " rawType=\"" << item.rawType->toStdString() << '"';
    if (item.apiKey) *out << " apiKey=\"" << item.apiKey->toStdString() << '"';
}

} // namespace vp
