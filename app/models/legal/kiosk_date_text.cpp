/*
 * Helpers shared by the kiosk state readers. kioskBounded shrinks a raw report. kioskDateText,
 * kioskFlag and kioskTexts each read one value and tolerate a wrong type. kioskCut and kioskShown
 * forward to the text-cutting utilities, with the kiosk limit as their default.
 */
#include "models/legal/kiosk_date_text.h"

#include "utils/iso_date.h"
#include "utils/outside_text.h"

#include <QStringList>

namespace vp {

namespace {

// Past this many bytes a text holds more than kKioskTextLimit + 1 characters of any kind.
constexpr size_t kKioskTextBytes = 4 * (kKioskTextLimit + 1);

std::string boundedText(const std::string &text)
{
    // UTF-8 takes at most 4 bytes per character, so 1028 bytes hold the 257 characters a reader
    // may need. The loop steps back over continuation bytes so the cut lands on the first byte of
    // a character, which substr then leaves out. If byte 1028 is the second byte of a two-byte
    // character, the text keeps 1027 bytes.
    if (text.size() <= kKioskTextBytes) return text;
    size_t end = kKioskTextBytes;
    // Not in the middle of a character: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "…";
}

} // namespace

Json kioskBounded(const Json &value)
{
    if (value.is_string()) return boundedText(value.get_ref<const std::string &>());
    if (value.is_array()) {
        Json list = Json::array();
        qsizetype texts = 0;
        for (const Json &element : value) {
            // Strings are counted before each push, so the loop stops after the 11th string. That
            // is one more than kioskTexts keeps, so kioskTexts can still add its "…". Non-strings
            // count only toward the 64-element limit.
            if (qsizetype(list.size()) == kKioskMembersLimit || texts > kKioskListLimit) break;
            texts += element.is_string() ? 1 : 0;
            list.push_back(kioskBounded(element));
        }
        return list;
    }
    if (value.is_object()) {
        Json object = Json::object();
        for (auto member = value.begin(); member != value.end(); ++member) {
            if (qsizetype(object.size()) == kKioskMembersLimit) break;
            // No screen reads a key of that length.
            if (member.key().size() > kKioskTextBytes) continue;
            object[member.key()] = kioskBounded(member.value());
        }
        return object;
    }
    // Numbers, booleans and null are returned unchanged.
    return value;
}

std::optional<QString> kioskDateText(const Json &value)
{
    if (!value.is_string()) return std::nullopt;
    const std::optional<PreciseDateTime> time =
        parseIsoDateTime(QString::fromStdString(value.get<std::string>()));
    if (!time) return std::nullopt;
    return time->toString(QStringLiteral("dd/MM 'à' HH:mm"));
}

bool kioskFlag(const Json &object, const char *key)
{
    if (!object.is_object()) return false;
    const auto it = object.find(key);
    // Only JSON true counts: 1 or "true" read as false.
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

QStringList kioskTexts(const Json &object, const char *key)
{
    QStringList texts;
    if (!object.is_object()) return texts;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return texts;
    for (const Json &element : *it) {
        if (!element.is_string()) continue;
        // Non-strings are skipped without counting. With 12 strings, the first 10 are kept and "…"
        // follows. With exactly 10 strings, no "…" is added.
        if (texts.size() == kKioskListLimit) {
            texts.append(QStringLiteral("…"));
            break;
        }
        texts.append(kioskCut(QString::fromStdString(element.get<std::string>())));
    }
    return texts;
}

QString kioskCut(QStringView text, qsizetype maxLength)
{
    return cutWithEllipsis(text, maxLength);
}

QString kioskShown(QStringView text, qsizetype maxLength)
{
    return shownFromOutside(text, maxLength);
}

} // namespace vp
