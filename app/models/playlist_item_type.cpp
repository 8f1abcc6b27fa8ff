#include "models/playlist_item_type.h"

namespace vp {

namespace {

const char *wireNameLatin1(PlaylistItemType type)
{
    switch (type) {
    case PlaylistItemType::image:
        return "image";
    case PlaylistItemType::video:
        return "video";
    case PlaylistItemType::text:
        return "text";
    case PlaylistItemType::clock:
        return "clock";
    case PlaylistItemType::html:
        return "html";
    case PlaylistItemType::weather:
        return "weather";
    case PlaylistItemType::googleReviews:
        return "google_reviews";
    case PlaylistItemType::rss:
        return "rss";
    case PlaylistItemType::sncf:
        return "sncf";
    case PlaylistItemType::sncfArrivals:
        return "sncf_arrivals";
    case PlaylistItemType::stock:
        return "stock";
    case PlaylistItemType::calendar:
        return "calendar";
    case PlaylistItemType::youtube:
        return "youtube";
    case PlaylistItemType::funeral:
        return "funeral";
    case PlaylistItemType::countdown:
        return "countdown";
    case PlaylistItemType::qrCode:
        return "qr_code";
    case PlaylistItemType::kpi:
        return "kpi";
    case PlaylistItemType::menu:
        return "menu";
    case PlaylistItemType::traffic:
        return "traffic";
    case PlaylistItemType::horoscope:
        return "horoscope";
    case PlaylistItemType::meetingRoom:
        return "meeting_room";
    case PlaylistItemType::unknown:
        return "unknown";
    }
    return "unknown";
}

} // namespace

QString wireName(PlaylistItemType type)
{
    return QString::fromLatin1(wireNameLatin1(type));
}

PlaylistItemType typeFromWire(QStringView wire)
{
    for (const PlaylistItemType type : allPlaylistItemTypes) {
        if (type == PlaylistItemType::unknown) break;
        if (wire == QLatin1String(wireNameLatin1(type))) return type;
    }
    return PlaylistItemType::unknown;
}

} // namespace vp
