/*
 * Builds the line shown under the city field from the outcome of a check. It looks in order at the
 * search failure, then at an empty result, then at the weather of the chosen city.
 */
#include "models/lookups/city_check.h"

namespace vp {

std::optional<QString> CityCheck::note(const QString &afterSuccess,
                                       const QString &afterNoWeather) const
{
    if (!chosen) {
        if (searchFailure) {
            // A search failure says itself what failed ("Recherche impossible (code 500) : …"):
            // its reason follows once, under the check's own word.
            const QString searched = QStringLiteral("Recherche impossible");
            // "Recherche impossible (code 500) : x" becomes "Vérification impossible (code 500) :
            // x", so the reason appears only once.
            if (searchFailure->startsWith(searched))
                return QStringLiteral("Vérification impossible") +
                       searchFailure->mid(searched.size());
            // A message without that prefix is shown whole after a hint about the Internet.
            return QStringLiteral("Vérification impossible (Internet ?) : ") + *searchFailure;
        }
        if (found == 0) return notFoundNote();
        // Results with no city chosen mean the chooser was dismissed, and no line is shown.
        return std::nullopt;
    }
    if (summary) {
        return QStringLiteral("✓ ") + chosen->displayLabel() + QStringLiteral(" : ") + *summary +
               QStringLiteral(" en ce moment.") + afterSuccess;
    }
    // Without a weather failure message the parentheses are left empty.
    return QStringLiteral("⚠ ") + chosen->displayLabel() +
           QStringLiteral(" : ville trouvée, mais la météo ne répond pas (") +
           weatherFailure.value_or(QString()) + QStringLiteral(").") + afterNoWeather;
}

QString CityCheck::notFoundNote()
{
    return QStringLiteral("Ville introuvable : vérifiez l'orthographe.");
}

} // namespace vp
