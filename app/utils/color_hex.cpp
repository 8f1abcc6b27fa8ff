/*
 * Converts between QColor and stored hex text. colorToHex writes six upper-case digits and drops
 * alpha; colorFromHex reads six or eight digits back and gives the fallback for anything else.
 */
#include "utils/color_hex.h"

#include <cctype>

namespace vp {

QString colorToHex(const QColor &color)
{
    // Converting with toRgb first means a colour held in another spec still yields its RGB
    // channels.
    const QColor rgb = color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor colorFromHex(const std::optional<QString> &text, const QColor &fallback)
{
    if (!text || text->isEmpty()) return fallback;
    QString hex = text->trimmed();
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0) hex.remove(hash, 1);
    // Six digits get an opaque alpha, so "#1A2B3C" is read as FF1A2B3C; eight digits are taken as
    // AARRGGBB.
    if (hex.size() == 6) hex.prepend(QStringLiteral("FF"));
    if (hex.size() != 8) return fallback;
    // Only plain hexadecimal digits: toUInt alone would take "0x", signs and inner blanks.
    for (const QChar c : hex) {
        if (c.unicode() > 0x7f || !std::isxdigit(static_cast<unsigned char>(c.unicode()))) {
            return fallback;
        }
    }
    bool ok = false;
    const uint argb = hex.toUInt(&ok, 16);
    if (!ok) return fallback;
    return QColor::fromRgba(argb);
}

} // namespace vp
