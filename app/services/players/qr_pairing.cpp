/*
 * Turns the text of a pairing QR code into a player record and prepares camera frames for the QR
 * reader. parseQrPayload requires all four keys and checks the address and port with the same
 * helpers used for typed input. frameForDecoding and decodeQrCodes share the grey conversion, so a
 * frame already prepared is not converted twice. The reader comes from a module table looked up
 * once.
 */
#include "services/players/qr_pairing.h"

#include "platform/module_library.h"
#include "platform/qr_module.h"
#include "utils/json_fields.h"
#include "utils/player_address.h"

namespace vp {

namespace {

// "port" as a number without fraction, or as a text read like a typed port (players have
// written both forms).
std::optional<int> readPort(const Json &value)
{
    if (value.is_number_integer()) {
        // The range is checked before the cast, so a value such as 70000 is refused instead of
        // being cut to fit an int.
        const auto port = json::numberToInteger<qint64>(value);
        if (!isPlayerPort(port)) return std::nullopt;
        return static_cast<int>(port);
    }
    // A text such as "8080" goes through readPlayerPort. A number with a fraction, such as 8080.5,
    // is neither an integer nor a string, so it is refused.
    if (value.is_string()) return readPlayerPort(json::toQString(value.get<std::string>()));
    return std::nullopt;
}

std::optional<QString> requiredText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // A key present with another type, such as "id": 5, counts as missing.
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return json::toQString(it->get<std::string>());
}

} // namespace

std::optional<QrDeviceResult> parseQrPayload(const QString &text)
{
    // A pairing code holds a flat object; no deeper nesting is worth reading.
    const std::optional<Json> parsed = json::parse(text.toUtf8(), 8);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const std::optional<QString> id = requiredText(*parsed, "id");
    const std::optional<QString> name = requiredText(*parsed, "name");
    const std::optional<QString> ip = requiredText(*parsed, "ip");
    const auto portValue = parsed->find("port");
    // "port" is only checked for presence here, because its type varies and readPort handles both
    // forms.
    if (!id || !name || !ip || portValue == parsed->end()) return std::nullopt;
    const std::optional<int> port = readPort(*portValue);
    if (!port || !isPlayerAddress(*ip)) return std::nullopt;
    return QrDeviceResult{*id, *name, *ip, *port};
}

QImage frameForDecoding(const QImage &frame, int maxSide)
{
    if (frame.isNull()) return {};
    QImage image = frame;
    // Example: 1920×1080 with maxSide 800 becomes 800×450. A frame already within the limit keeps
    // its size.
    if (qMax(image.width(), image.height()) > maxSide) {
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QStringList decodeQrCodes(const QImage &image)
{
    if (image.isNull()) return {};
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    // As a function-local static, the lookup runs once, at the first call, and its initialisation
    // is thread-safe. If the lookup yields null, every call returns an empty list.
    static const auto *module =
        moduleTableOf<QrModuleTable>(QStringLiteral("qr"), VP_QR_MODULE_ENTRY);
    return module ? module->decode(grey) : QStringList();
}

} // namespace vp
