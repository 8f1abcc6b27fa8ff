#include "utils/file_labels.h"

namespace vp {

QString baseName(const QString &path)
{
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
}

QString sizeLabel(qint64 bytes)
{
    constexpr qint64 kMebibyte = 1024 * 1024;
    const double mebibytes = static_cast<double>(bytes) / kMebibyte;
    if (mebibytes >= 0.1) {
        return QString::number(mebibytes, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
               QStringLiteral(" Mo");
    }
    // Up, so a small file never reads as weighing nothing; negative sizes do not occur.
    const qint64 kibibytes = (qMax<qint64>(bytes, 0) + 1023) / 1024;
    return QString::number(kibibytes) + QStringLiteral(" Ko");
}

} // namespace vp
