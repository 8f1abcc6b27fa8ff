// Feeds arbitrary text to the small readers of outside input: the pairing QR code a camera reads
// and the people of a pasted list or of a table's rows. The first byte chooses the reader. Beyond
// the sanitizers it checks what their callers rely on: a player read from a code has a usable
// address and port, and every person read has a name and a date that exists.
#include "models/modules/birthday_entry.h"
#include "models/modules/birthday_import.h"
#include "services/players/qr_pairing.h"
#include "utils/player_address.h"
#include "utils/table_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr int kCurrentYear = 2024;

void checkPeople(const QList<vp::BirthdayEntry> &people)
{
    for (const vp::BirthdayEntry &person : people) {
        require(!person.name.trimmed().isEmpty());
        require(vp::BirthdayEntry::isValidDate(person.day, person.month));
        require(!person.year || (*person.year > 1900 && *person.year < kCurrentYear));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = QString::fromUtf8(bytes);
    switch (data[0] % 3) {
    case 0:
        if (const auto player = vp::parseQrPayload(text)) {
            require(vp::isPlayerPort(player->port));
            require(vp::isPlayerAddress(player->ip));
        }
        break;
    case 1:
        try {
            checkPeople(vp::parseBirthdayList(text, kCurrentYear));
        } catch (const vp::BirthdayListTooBig &) {
        }
        break;
    default:
        try {
            checkPeople(vp::parseBirthdayRows(vp::TableFile::readCsv(text), kCurrentYear));
        } catch (const vp::BirthdayListTooBig &) {
        }
        break;
    }
    return 0;
}
