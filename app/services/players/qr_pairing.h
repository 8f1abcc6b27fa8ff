#pragma once

#include "models/players/qr_device_result.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

// What the screen shows when a code is not a player's pairing code.
inline const QString kInvalidQrCodeMessage =
    QStringLiteral("QR code invalide (format non reconnu).");

// Reads the text of a player's pairing QR code: a JSON object with the texts "id" and "name"
// (empty allowed), the text "ip" and the "port" as an integer or a text holding one. Other keys
// are ignored. Nothing when the text is anything else, and also when "ip" is neither an IPv4
// address nor a host name or the port lies outside 1 to 65535: whatever a code holds is stored
// and later put into requests, so it is checked here like a typed address.
std::optional<QrDeviceResult> parseQrPayload(const QString &text);

// The texts of the QR codes found in `image`, in the order the reader gives them. Safe to call
// from a worker thread.
QStringList decodeQrCodes(const QImage &image);

// A copy of a camera frame small enough to be decoded quickly (its longer side at most
// `maxSide`), in grey levels, which is all the reader looks at.
QImage frameForDecoding(const QImage &frame, int maxSide);

} // namespace vp
