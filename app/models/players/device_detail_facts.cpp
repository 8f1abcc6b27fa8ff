/*
 * Builds what a player's detail screen shows: the rows of its information card from the player's
 * reply, and a screen type chosen in order of precedence. That order is the stored type, then the
 * type the reply names, then one inferred from its measures.
 */
#include "models/players/device_detail_facts.h"

#include "models/players/screen_type_inference.h"
#include "utils/iso_date.h"

namespace vp {

QString formatPlaylistVersion(const std::optional<QString> &version)
{
    if (!version) return QStringLiteral("—");
    // Text that does not parse as a date-time is shown unchanged rather than hidden.
    if (const std::optional<PreciseDateTime> time = parseIsoDateTime(*version)) {
        return time->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    return *version;
}

QList<DeviceInfoRow> deviceInfoRows(const DeviceInfo &info)
{
    QList<DeviceInfoRow> rows;
    if (info.shortId) rows.append({QStringLiteral("Identifiant"), *info.shortId});
    rows.append({QStringLiteral("Programme actuel"),
                 info.currentPlaylistName.value_or(QStringLiteral("—"))});
    rows.append({QStringLiteral("Version"), formatPlaylistVersion(info.currentPlaylistVersion)});
    // Always present, as "0 × 0" when the reply lacked sizes, since fromJson defaults both to 0.
    rows.append({QStringLiteral("Résolution"), QString::number(info.width) + QStringLiteral(" × ") +
                                                   QString::number(info.height)});
    if (info.batteryPercent) {
        rows.append({QStringLiteral("Batterie"),
                     QString::number(*info.batteryPercent) + QStringLiteral("%")});
    }
    if (info.appVersion) rows.append({QStringLiteral("Version Player"), *info.appVersion});
    if (info.board && !info.board->isEmpty()) {
        // Boards we did not make are either named "PC …" or reported as not ours.
        const bool ours =
            info.vitrelBoard.value_or(true) && !info.board->startsWith(QStringLiteral("PC "));
        // A missing vitrelBoard counts as ours unless the name starts with "PC ": board "X1" with
        // no flag shows "X1 (Vitrel)".
        rows.append({QStringLiteral("Carte"),
                     *info.board + (ours ? QStringLiteral(" (Vitrel)") : QString())});
    }
    return rows;
}

std::optional<ScreenType> detectedScreenType(const std::optional<DeviceInfo> &info)
{
    if (!info) return std::nullopt;
    // The named type is passed as none so only width, height and faces decide; when inference
    // cannot decide, landscape is used, so any reply yields a type.
    return inferScreenType({std::nullopt, info->width, info->height, info->faceCount})
        .value_or(ScreenType::landscape);
}

std::optional<ScreenType> currentScreenType(const Device &device,
                                            const std::optional<DeviceInfo> &info)
{
    if (device.screenType) return device.screenType;
    if (!info) return std::nullopt;
    // A reply naming an unknown type falls through to detection.
    if (const std::optional<ScreenType> reported = screenTypeFromWire(info->screenType)) {
        return reported;
    }
    return detectedScreenType(info);
}

} // namespace vp
