#pragma once

#include <QString>

#include <optional>

namespace vp {

// A player found on the local network, as it announced itself, before the user adds it.
struct DiscoveredDevice
{
    QString id;
    // The name to propose for the player.
    QString name;
    // IPv4 address in dotted form.
    QString host;
    int port = 0;
    // Announced screen size in pixels, 0 when not announced.
    int width = 0;
    int height = 0;
    int faceCount = 1;
    // Wire name of the announced screen type, unchecked.
    std::optional<QString> screenType{};

    bool operator==(const DiscoveredDevice &) const = default;
};

} // namespace vp
