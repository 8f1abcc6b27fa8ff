/*
 * Checks file names sent to a player and builds them from a base name and an extension.
 * `playerFileNameOf` splits a path's last component at its final dot. It passes the parts to
 * `playerFileName`, which keeps the extension only when it matches a short plain pattern and
 * otherwise uses the caller's fallback.
 */
#include "utils/player_file_name.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace vp {

bool isSafePlayerFileName(const QString &name)
{
    if (name.isEmpty() || name == u'.') return false;
    // Any "..", even inside a name such as "a..b", is refused, not only a whole path component.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        // The check is per UTF-16 unit, so a surrogate pair is checked by its halves, neither of
        // which is a control character.
        return c.category() == QChar::Other_Control || c == u'"' || c == u'\'';
    });
}

QString playerFileName(const QString &baseName, const QString &extension,
                       const QString &fallbackExtension, bool lowerCase)
{
    // A dot followed by one to four ASCII letters or digits, anchored at both ends. An empty
    // extension never matches, so it takes the fallback.
    static const QRegularExpression plain(QStringLiteral("^\\.[A-Za-z0-9]{1,4}$"));
    const QString kept = lowerCase ? extension.toLower() : extension;
    return baseName + (plain.match(kept).hasMatch() ? kept : fallbackExtension);
}

QString playerFileNameOf(const QString &path, const QString &fallbackExtension, bool lowerCase)
{
    const QString normalized = QDir::fromNativeSeparators(path);
    // With no slash, `lastIndexOf` gives -1, so the whole string is the name.
    const QString name = normalized.mid(normalized.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name ending with "." has no extension, and keeps its dot in the base.
    if (dot < 0 || dot == name.size() - 1) {
        return playerFileName(name, QString(), fallbackExtension, lowerCase);
    }
    return playerFileName(name.left(dot), name.mid(dot), fallbackExtension, lowerCase);
}

} // namespace vp
