/*
 * Builds the fixed chip lists for the board's settings and finds which chip shows a stored value;
 * each list is made once and kept for the life of the program.
 */
#include "models/legal/legal_settings_choices.h"

namespace vp {

namespace {

// Labels each value with its number and unit: {60, 90} with " s" gives the labels "60 s" and "90
// s".
QList<LegalSettingChoice> numbered(std::initializer_list<int> values, const QString &unit)
{
    QList<LegalSettingChoice> choices;
    for (int value : values)
        choices.append({value, QString::number(value) + unit});
    return choices;
}

} // namespace

const QList<LegalSettingChoice> &legalInactivityChoices()
{
    // A function-local static is built on the first call only, so the reference returned stays
    // valid afterwards.
    static const QList<LegalSettingChoice> choices =
        numbered({60, 90, 120, 180}, QStringLiteral(" s"));
    return choices;
}

const QList<LegalSettingChoice> &legalIdleSwitchChoices()
{
    static const QList<LegalSettingChoice> choices = [] {
        // The 0 chip comes first, so this list reads 0 ("Jamais"), 2, 5, 10, 15, 30.
        QList<LegalSettingChoice> list = {{0, QStringLiteral("Jamais")}};
        list.append(numbered({2, 5, 10, 15, 30}, QStringLiteral(" min")));
        return list;
    }();
    return choices;
}

int legalChoiceIndex(const QList<LegalSettingChoice> &choices, int value)
{
    // Scans in order and returns the first match; 45 in the inactivity list gives -1.
    for (int i = 0; i < choices.size(); ++i) {
        if (choices.at(i).value == value) return i;
    }
    return -1;
}

bool legalIdleSwitches(int idleSwitchMin)
{
    // A negative value also counts as never.
    return idleSwitchMin > 0;
}

QString legalIdleLoopNote(bool loop)
{
    return loop ? QStringLiteral("Le contenu tourne sans s'arrêter : l'Affichage légal ne revient "
                                 "que lorsque quelqu'un touche l'écran.")
                : QStringLiteral("Après un tour du contenu, la borne revient d'elle-même à "
                                 "l'Affichage légal, puis repart après le délai.");
}

} // namespace vp
