#pragma once

#include "models/lookups/city_candidate.h"

#include <QString>

#include <optional>

namespace vp {

// What a weather-city check went through: the city search, the city chosen among its results,
// and the current weather asked for that city.
struct CityCheck
{
    std::optional<QString> searchFailure{}; // the search's failure message
    qsizetype found = 0;
    std::optional<CityCandidate> chosen{}; // none when nothing was found or the chooser dismissed
    std::optional<QString> summary{};      // "13°, ciel dégagé"
    std::optional<QString> weatherFailure{};

    // The line shown under the city field; none after a dismissed chooser. A form adds its own
    // sentence after the success and after the city found without weather.
    std::optional<QString> note(const QString &afterSuccess = {},
                                const QString &afterNoWeather = {}) const;

    // "Ville introuvable : vérifiez l'orthographe."
    static QString notFoundNote();
};

} // namespace vp
