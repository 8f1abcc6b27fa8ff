#pragma once

#include "models/playlist_item.h"
#include "utils/json_fields.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

struct ApiKeys;
struct Device;

// The ticket kiosk's settings (the map under "kiosk" of its item) as its dialog shows them. The
// stored map is read leniently: a value of the wrong type counts as missing. Saving writes the
// values onto a copy of the stored map, so keys this program does not know survive.
struct KioskSettings
{
    static constexpr int kMaxServices = 12;
    static constexpr int kServiceNameLength = 40;
    // The kiosk usually holds its screen alone: an hour unless told otherwise, and a display
    // shorter than kLowestDuration is taken as a slip.
    static constexpr int kDefaultDuration = 3600;
    static constexpr int kLowestDuration = 10;

    bool askName = true;
    bool print = true;
    bool qr = true;
    bool askService = false;
    QStringList services;
    QString theme = QStringLiteral("light");
    QString title;
    // The venue's name on the ticket and beside the QR code.
    QString header;
    QString footer;
    // The Windows printer of USB mode; empty for the default one.
    QString printerName;
    QString printerIp;
    // Printing on a network printer rather than on one plugged into the kiosk.
    bool network = false;
    // The waiting-room player {"deviceId", "host", "port", "name"}; none when the kiosk is also
    // the display.
    std::optional<Json> server;

    // The map the kiosk was opened with; a save starts from it.
    Json opened = Json::object();

    static KioskSettings read(const Json &stored);
    // The kiosk of `initial`, or a new one.
    static KioskSettings read(const std::optional<PlaylistItem> &initial);
    // `stored` with the values set, the blank texts and the other mode's printer removed.
    Json write(Json stored) const;
    PlaylistItem save(const ApiKeys &keys, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;

    // The waiting-room entry of a known player.
    static Json serverOf(const Device &device);
    // The identifier of the stored waiting-room player, when it is a text.
    std::optional<QString> serverId() const;

    // A name already in the list is not added twice; a blank one is ignored. False when nothing
    // changed.
    bool addService(const QString &name);
    // Renaming may give two services the same name.
    bool renameService(int index, const QString &name);
    // Moves a service `step` places; nothing when it would leave the list.
    bool moveService(int index, int step);
    bool removeService(int index);
};

} // namespace vp
