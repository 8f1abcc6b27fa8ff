#include "utils/french_number.h"

namespace vp {

QString frenchInteger(qint64 value)
{
    // The digits of the magnitude, read from an unsigned value so that the lowest qint64 has one.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) text += QLatin1Char('-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += QChar(kThousandsSeparator);
        text += digits.at(i);
    }
    return text;
}

} // namespace vp
