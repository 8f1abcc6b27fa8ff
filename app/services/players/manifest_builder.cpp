#include "services/players/manifest_builder.h"

#include "config/api_keys.h"
#include "models/modules/service_item.h"
#include "utils/player_file_name.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vp {
namespace {

const QString kMediaPrefix = QStringLiteral("media_");
const QString kMeetingBackgroundPrefix = QStringLiteral("meeting_bg_");
const QString kLogoPrefix = QStringLiteral("logo_");

// A user-facing name is cut here so a pathological one cannot flood the message.
constexpr qsizetype kShownNameLength = 80;

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The last component of a path, with either separator: a dot in a folder name ("photos.2024/")
// must never pass for the extension of a file that has none.
QStringView fileNameOf(QStringView path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// ".jpeg" for "…/Photo.JPEG". None when the file name has no extension, ends with its dot, or
// has an extension that could not travel inside a name on the player.
std::optional<QString> extensionOf(const QString &path)
{
    const QStringView name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1) return std::nullopt;
    const QStringView extension = name.mid(dot);
    if (std::any_of(extension.begin(), extension.end(),
                    [](QChar c) { return isControl(c) || isQuote(c); })) {
        return std::nullopt;
    }
    return extension.toString().toLower();
}

QString pictureExtension(const QString &path)
{
    return extensionOf(path).value_or(QStringLiteral(".png"));
}

QString shownText(const QString &text)
{
    QString shown;
    shown.reserve(std::min(text.size(), kShownNameLength + 1));
    for (QChar c : text) {
        if (shown.size() == kShownNameLength) {
            shown += u'…';
            break;
        }
        shown += isControl(c) ? QChar(QChar::ReplacementCharacter) : c;
    }
    return shown;
}

ManifestBuildError unsafeModuleFileName(const QString &name, const SavedPlaylist &programme)
{
    if (name.isEmpty()) {
        return ManifestBuildError(
            QStringLiteral("Un fichier joint à un module du programme « %1 » n’a pas de nom. "
                           "Modifiez ce module, puis envoyez de nouveau le programme.")
                .arg(shownText(programme.name)));
    }
    return ManifestBuildError(
        QStringLiteral("Le fichier « %1 » joint à un module du programme « %2 » porte un nom "
                       "que l’écran ne peut pas recevoir : un nom de fichier ne doit contenir ni "
                       "« / », ni « \\ », ni « .. », ni guillemets, ni caractères de contrôle. "
                       "Modifiez ce module, puis envoyez de nouveau le programme.")
            .arg(shownText(name), shownText(programme.name)));
}

struct ModuleFile
{
    QString name;
    QString localPath;
};

// The files of the item's "_legalFiles" that travel: those with a non-empty text path, in the
// map's order. Other entries stay where they are.
QList<ModuleFile> moduleFilesOf(const PlaylistItem &item)
{
    QList<ModuleFile> found;
    if (!item.extra.is_object()) return found;
    const auto files = item.extra.find(kLegalFilesKey);
    if (files == item.extra.end() || !files->is_object()) return found;
    for (auto entry = files->begin(); entry != files->end(); ++entry) {
        if (!entry->is_string()) continue;
        QString path = json::toQString(entry->get<std::string>());
        if (!path.isEmpty()) found.append({json::toQString(entry.key()), std::move(path)});
    }
    return found;
}

struct PreparedProgramme
{
    QList<PlaylistItem> items;
    std::optional<Json> overlay;
};

// The names and uploads of one build call, shared by all its programmes.
class ManifestCall
{
  public:
    // Checks every module file name of the call first, so a refused name fails the call before
    // any name is given out, and so the names made here can avoid every module file name,
    // including those of programmes prepared later.
    explicit ManifestCall(const QList<const SavedPlaylist *> &programmes)
    {
        for (const SavedPlaylist *programme : programmes) {
            QList<QList<ModuleFile>> &files = m_moduleFiles[programme];
            for (const PlaylistItem &item : programme->items) {
                files.append(moduleFilesOf(item));
                for (const ModuleFile &file : std::as_const(files.last())) {
                    if (!isSafePlayerFileName(file.name)) {
                        throw unsafeModuleFileName(file.name, *programme);
                    }
                    m_moduleNames.insert(file.name);
                }
            }
        }
    }

    // `programme` is one of those the call was made with.
    PreparedProgramme prepare(const SavedPlaylist &programme)
    {
        // The items are shared with the programme's until one is renamed: a module that carries
        // thousands of documents is not copied for nothing.
        PreparedProgramme prepared{programme.items, std::nullopt};
        const QList<PlaylistItem> &items = programme.items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const PlaylistItem &item = items.at(i);
            if (!item.isMedia() || !item.localFilePath || item.localFilePath->isEmpty()) continue;
            const QString &path = *item.localFilePath;
            const QString fallback = item.type == PlaylistItemType::video ? QStringLiteral(".mp4")
                                                                          : QStringLiteral(".jpg");
            prepared.items[i] =
                item.copyWith({.fileName = nameForPath(path, kMediaPrefix, m_pathMap.size(),
                                                       extensionOf(path).value_or(fallback))});
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const PlaylistItem &item = items.at(i);
            if (item.type != PlaylistItemType::meetingRoom || !item.meetingRoomBgImagePath ||
                item.meetingRoomBgImagePath->isEmpty()) {
                continue;
            }
            const QString &path = *item.meetingRoomBgImagePath;
            prepared.items[i] = std::as_const(prepared.items)
                                    .at(i)
                                    .copyWith({.meetingRoomBgImageFileName = nameForPath(
                                                   path, kMeetingBackgroundPrefix,
                                                   uploadsStartingWith(kMeetingBackgroundPrefix),
                                                   pictureExtension(path))});
        }
        for (const QList<ModuleFile> &files : std::as_const(m_moduleFiles[&programme])) {
            for (const ModuleFile &file : files) {
                // The first file given under a name wins.
                if (!m_uploadedNames.contains(file.name)) append(file.name, file.localPath);
            }
        }
        prepared.overlay = overlayObject(programme);
        return prepared;
    }

    QList<PlaylistUploadFile> uploads() const { return m_uploads; }

  private:
    std::optional<Json> overlayObject(const SavedPlaylist &programme)
    {
        const ProgramOverlay &overlay = programme.overlay;
        // A round screen has no room for an overlay.
        if (programme.roundScreen) return std::nullopt;
        if (!overlay.enabled && !overlay.hasNewsTicker()) return std::nullopt;

        Json object = Json::object();
        object["enabled"] = overlay.enabled;
        if (overlay.enabled && overlay.hasLogo()) {
            const QString &path = *overlay.logoLocalPath;
            object["logoFileName"] = json::text(nameForPath(
                path, kLogoPrefix, uploadsStartingWith(kLogoPrefix), pictureExtension(path)));
        }
        object["showClock"] = overlay.enabled && overlay.showClock;
        object["clockFormat"] = json::text(overlay.clockFormat);
        object["newsTickerEnabled"] = overlay.hasNewsTicker();
        if (overlay.hasNewsTicker()) {
            object["newsTickerFeedUrl"] = json::text(*overlay.newsTickerFeedUrl);
        }
        return object;
    }

    // The name already given to `path` in this call, or a new one: `prefix`, the first number
    // from `number` on whose name is free, and `extension`.
    QString nameForPath(const QString &path, const QString &prefix, qsizetype number,
                        const QString &extension)
    {
        const auto known = m_pathMap.constFind(path);
        if (known != m_pathMap.cend()) return *known;
        QString name;
        for (;; ++number) {
            name = prefix + QString::number(number) + extension;
            if (!m_uploadedNames.contains(name) && !m_moduleNames.contains(name)) break;
        }
        m_pathMap.insert(path, name);
        append(name, path);
        return name;
    }

    qsizetype uploadsStartingWith(const QString &prefix) const
    {
        return std::count_if(
            m_uploads.cbegin(), m_uploads.cend(),
            [&](const PlaylistUploadFile &upload) { return upload.remoteName.startsWith(prefix); });
    }

    void append(const QString &name, const QString &path)
    {
        m_uploads.append({name, path});
        m_uploadedNames.insert(name);
    }

    // The files of each item of each programme of the call, read once.
    QHash<const SavedPlaylist *, QList<QList<ModuleFile>>> m_moduleFiles;
    QHash<QString, QString> m_pathMap;
    QList<PlaylistUploadFile> m_uploads;
    QSet<QString> m_uploadedNames;
    QSet<QString> m_moduleNames;
};

Json programmeObject(const SavedPlaylist &programme, const PreparedProgramme &prepared,
                     const ApiKeys &keys)
{
    Json object = Json::object();
    object["id"] = json::text(programme.localId);
    object["name"] = json::text(programme.name);
    object["loop"] = programme.loop;
    Json items = Json::array();
    for (const PlaylistItem &item : prepared.items)
        items.push_back(item.toJson(keys));
    object["items"] = std::move(items);
    if (prepared.overlay) object["overlay"] = *prepared.overlay;
    return object;
}

} // namespace

ManifestBuildResult ManifestBuilder::build(const SavedPlaylist &programme, const Clock &clock)
{
    ManifestCall call({&programme});
    const QString version = Playlist::newVersion(clock.now());
    PreparedProgramme prepared = call.prepare(programme);
    return {
        .playlist = Playlist{.version = version,
                             .name = programme.name,
                             .loop = programme.loop,
                             .items = std::move(prepared.items),
                             .overlay = std::move(prepared.overlay)},
        .uploads = call.uploads(),
    };
}

BundleBuildResult ManifestBuilder::buildBundle(const QList<SavedPlaylist> &programmes,
                                               const DeviceSchedule &schedule, const ApiKeys &keys,
                                               const Clock &clock)
{
    QList<const SavedPlaylist *> all;
    for (const SavedPlaylist &programme : programmes)
        all.append(&programme);
    ManifestCall call(all);
    const QString version = Playlist::newVersion(clock.now());

    Json programmeObjects = Json::array();
    QSet<QString> ids;
    for (const SavedPlaylist &programme : programmes) {
        programmeObjects.push_back(programmeObject(programme, call.prepare(programme), keys));
        ids.insert(programme.localId);
    }
    // The player would have nothing to play in a slot of a programme it does not receive.
    Json scheduleSlots = Json::array();
    for (const ScheduleSlot &slot : schedule.timeSlots) {
        if (ids.contains(slot.programId)) scheduleSlots.push_back(slot.toJson());
    }

    Json manifest = Json::object();
    manifest["version"] = json::text(version);
    manifest["programs"] = std::move(programmeObjects);
    manifest["schedule"] = std::move(scheduleSlots);
    if (schedule.defaultProgramId && ids.contains(*schedule.defaultProgramId)) {
        manifest["defaultProgramId"] = json::text(*schedule.defaultProgramId);
    }
    return {.manifest = std::move(manifest), .uploads = call.uploads(), .version = version};
}

BundleBuildResult ManifestBuilder::buildZones(const QList<std::optional<SavedPlaylist>> &zones,
                                              const QString &templateId, const ApiKeys &keys,
                                              const Clock &clock)
{
    QList<const SavedPlaylist *> all;
    for (const std::optional<SavedPlaylist> &zone : zones) {
        if (zone) all.append(&*zone);
    }
    ManifestCall call(all);
    const QString version = Playlist::newVersion(clock.now());

    Json zoneObjects = Json::array();
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const std::optional<SavedPlaylist> &zone = zones[i];
        if (zone) {
            zoneObjects.push_back(programmeObject(*zone, call.prepare(*zone), keys));
            continue;
        }
        Json empty = Json::object();
        empty["id"] = json::text(QStringLiteral("zone-%1-vide").arg(i));
        empty["name"] = json::text(QStringLiteral("Zone %1").arg(i + 1));
        empty["loop"] = true;
        empty["items"] = Json::array();
        zoneObjects.push_back(std::move(empty));
    }

    Json layout = Json::object();
    layout["template"] = json::text(templateId);
    layout["programs"] = std::move(zoneObjects);
    Json manifest = Json::object();
    manifest["version"] = json::text(version);
    manifest["zones"] = std::move(layout);
    return {.manifest = std::move(manifest), .uploads = call.uploads(), .version = version};
}

} // namespace vp
