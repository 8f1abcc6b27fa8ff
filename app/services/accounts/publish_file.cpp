/*
 * Checks the chosen file before sending: an empty path or one that is not a file gets a message,
 * otherwise MetaPublishRules judges the size.
 */
#include "services/accounts/publish_file.h"

#include "models/accounts/meta_publish_rules.h"

#include <QFileInfo>

namespace vp {

std::optional<QString> PublishFile::refusal(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return QStringLiteral(
            "Fichier introuvable sur cet appareil : rechoisissez-le dans le programme.");
    }
    return MetaPublishRules::tooBigText(info.size(), limit);
}

} // namespace vp
