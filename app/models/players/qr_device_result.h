#pragma once

#include <QString>

namespace vp {

// A player as its pairing QR code describes it.
struct QrDeviceResult
{
    QString id;
    QString name;
    QString ip;
    int port = 0;

    bool operator==(const QrDeviceResult &) const = default;
};

} // namespace vp
