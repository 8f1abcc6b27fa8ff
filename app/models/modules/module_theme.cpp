/*
 * Reduces a stored theme to "light" or "dark". Only the exact text "light" gives light; any other
 * value, whether absent or of another type, gives dark.
 */
#include "models/modules/module_theme.h"

namespace vp {

QString normalizeModuleTheme(const std::optional<QString> &value)
{
    // An empty optional compares unequal to "light", so it gives dark.
    return value == QStringLiteral("light") ? QStringLiteral("light") : QStringLiteral("dark");
}

QString normalizeModuleTheme(const Json *value)
{
    if (!value || !value->is_string()) return normalizeModuleTheme(std::nullopt);
    return normalizeModuleTheme(QString::fromStdString(value->get<std::string>()));
}

} // namespace vp
