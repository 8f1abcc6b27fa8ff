/*
 * Holds one city result and formats it for the weather query and for display. The constructor puts
 * the region into French once, so both formats use the same name.
 */
#include "models/lookups/city_candidate.h"

namespace vp {

CityCandidate::CityCandidate(QString name, std::optional<QString> state, QString country)
    : name(std::move(name)), state(std::move(state)), country(std::move(country))
{
    // An absent region stays absent; only a present one goes through frenchRegion.
    if (this->state) this->state = frenchRegion(*this->state);
}

QString CityCandidate::queryValue() const
{
    // The region is left out of the query: "Rennes" and "FR" give "Rennes,FR".
    return name + QLatin1Char(',') + country;
}

QString CityCandidate::displayLabel() const
{
    // An empty region is shown as if there were none.
    if (state && !state->isEmpty()) {
        return name + QStringLiteral(", ") + *state + QStringLiteral(" (") + country +
               QLatin1Char(')');
    }
    return name + QStringLiteral(" (") + country + QLatin1Char(')');
}

QString CityCandidate::frenchRegion(const QString &region)
{
    // The names must match exactly, case included: "occitania" is returned unchanged.
    if (region == QLatin1String("Occitania")) return QStringLiteral("Occitanie");
    if (region == QLatin1String("Brittany")) return QStringLiteral("Bretagne");
    if (region == QLatin1String("Normandy")) return QStringLiteral("Normandie");
    if (region == QLatin1String("Corsica")) return QStringLiteral("Corse");
    return region;
}

} // namespace vp
