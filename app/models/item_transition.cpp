/*
 * Holds the fixed list of item transitions, each a wire name with a French label. The two lookups
 * map any stored name back onto this list. Both fall back to the first entry when the name is
 * missing or unknown.
 */
#include "models/item_transition.h"

namespace vp {

const QList<ItemTransition> &ItemTransition::all()
{
    static const QList<ItemTransition> transitions = {
        {QStringLiteral("none"), QStringLiteral("Immobile")},
        {QStringLiteral("fade"), QStringLiteral("Fondu")},
        {QStringLiteral("slide_left"), QStringLiteral("Vers la gauche")},
        {QStringLiteral("slide_right"), QStringLiteral("Vers la droite")},
        {QStringLiteral("slide_up"), QStringLiteral("Vers le haut")},
        {QStringLiteral("slide_down"), QStringLiteral("Vers le bas")},
        {QStringLiteral("cover_left"), QStringLiteral("Recouvrement vers la gauche")},
        {QStringLiteral("cover_right"), QStringLiteral("Recouvrement vers la droite")},
        {QStringLiteral("iris"), QStringLiteral("Iris (cercle qui s’ouvre)")},
        {QStringLiteral("random"), QStringLiteral("Aléatoire")},
    };
    return transitions;
}

QString ItemTransition::effective(const std::optional<QString> &wireName)
{
    if (wireName) {
        for (const ItemTransition &transition : all()) {
            // The table's own string is returned, not the caller's copy.
            if (transition.wireName == *wireName) return transition.wireName;
        }
    }
    // A missing or unknown name resolves to the first entry, "none".
    return all().first().wireName;
}

QString ItemTransition::labelOf(const std::optional<QString> &wireName)
{
    // Because effective returns a name from the table, the loop below finds it.
    const QString known = effective(wireName);
    for (const ItemTransition &transition : all()) {
        if (transition.wireName == known) return transition.label;
    }
    return all().first().label;
}

} // namespace vp
