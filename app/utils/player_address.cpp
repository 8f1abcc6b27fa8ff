#include "utils/player_address.h"

#include <QRegularExpression>

namespace vp {

// The patterns end with \z: unlike $, it does not let a final line break through.

bool isIpv4Address(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\z)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return false;
    for (int i = 1; i <= 4; ++i) {
        if (match.capturedView(i).toInt() > 255) return false;
    }
    return true;
}

bool isHostName(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       R"((\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\.?\z)"));
    // Digits and dots only would be an IPv4 address, and not a valid one.
    static const QRegularExpression numeric(QStringLiteral(R"(^[0-9.]+$)"));
    return text.size() <= 253 && pattern.match(text).hasMatch() && !numeric.match(text).hasMatch();
}

} // namespace vp
