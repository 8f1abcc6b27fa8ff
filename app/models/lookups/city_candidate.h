#pragma once

#include <QString>

#include <optional>

namespace vp {

// One city found by the city search, also rebuilt by the dialogs from the value an item keeps.
struct CityCandidate
{
    CityCandidate(QString name, std::optional<QString> state, QString country);

    QString name;
    // The region, in French for the regions the service names in English.
    std::optional<QString> state;
    // Country code.
    QString country;

    // "Rennes,FR": what a weather item keeps as its city and sends to the weather service.
    QString queryValue() const;
    // "Rennes, Bretagne (FR)", or "Rennes (FR)" without a region.
    QString displayLabel() const;

    // The French name of the regions the geocoding service gives in English; others unchanged.
    static QString frenchRegion(const QString &region);

    bool operator==(const CityCandidate &) const = default;
};

} // namespace vp
