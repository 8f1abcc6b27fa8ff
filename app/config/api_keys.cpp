#include "config/api_keys.h"

#include "utils/json_fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vp {

namespace {

constexpr qint64 kMaxFileSize = 1 << 20;

QString unreadable(const QString &path, const QString &why)
{
    return QStringLiteral("Le fichier de réglages %1 est illisible (%2) : les services en ligne "
                          "restent sans clé jusqu'à sa correction.")
        .arg(QDir::toNativeSeparators(path), why);
}

} // namespace

QString ApiKeys::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/api_keys.json");
}

ApiKeysLoad ApiKeys::loadOrCreate(const QString &path)
{
    ApiKeysLoad result;
    QFile file(path);
    if (!file.exists()) {
        Json object = Json::object();
        result.keys.forEachField(
            [&](const char *key, QString &value) { object[key] = json::text(value); });
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) ||
            !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            result.error = unreadable(path, QStringLiteral("création impossible"));
            return result;
        }
        const std::string text = object.dump(2) + "\n";
        out.write(text.data(), qint64(text.size()));
        if (!out.commit()) {
            result.error = unreadable(path, QStringLiteral("création impossible"));
        }
        return result;
    }

    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) {
        result.error = unreadable(path, QStringLiteral("lecture impossible"));
        return result;
    }
    const std::optional<Json> parsed = json::parse(file.readAll());
    if (!parsed || !parsed->is_object()) {
        result.error = unreadable(path, QStringLiteral("JSON invalide"));
        return result;
    }
    ApiKeys keys;
    try {
        keys.forEachField([&](const char *key, QString &value) {
            if (auto text = json::optString(*parsed, key)) value = *text;
        });
    } catch (const JsonTypeError &error) {
        result.error = unreadable(path, error.message());
        return result;
    }
    result.keys = keys;
    return result;
}

} // namespace vp
