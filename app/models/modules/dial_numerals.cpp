/*
 * Holds the fixed list of dial numeral choices and maps any stored value onto one of its codes.
 * Anything unrecognised becomes the first code, "all".
 */
#include "models/modules/dial_numerals.h"

namespace vp {

const QList<DialNumeralsChoice> &dialNumeralsChoices()
{
    // The static list is built once, on the first call. Its order is the dialogs' order, and its
    // first entry is the default.
    static const QList<DialNumeralsChoice> choices = {
        {QStringLiteral("all"), QStringLiteral("Tous")},
        {QStringLiteral("quarters"), QStringLiteral("12 · 3 · 6 · 9")},
        {QStringLiteral("roman"), QStringLiteral("Romains")},
        {QStringLiteral("none"), QStringLiteral("Aucun")},
    };
    return choices;
}

QString normalizeDialNumerals(const std::optional<QString> &value)
{
    if (value) {
        for (const DialNumeralsChoice &choice : dialNumeralsChoices()) {
            if (choice.code == *value) return choice.code;
        }
    }
    return dialNumeralsChoices().constFirst().code;
}

QString normalizeDialNumerals(const Json *value)
{
    // A null, a number or a missing key is handled like no value and gives "all".
    if (!value || !value->is_string()) return normalizeDialNumerals(std::nullopt);
    return normalizeDialNumerals(QString::fromStdString(value->get<std::string>()));
}

} // namespace vp
