#include "models/queue/test_ticket.h"

#include <QString>

namespace vp {

namespace {

// ESC @: initialise; FS .: out of Kanji mode, or some printers read accents as double bytes;
// ESC t 16: the Windows-1252 code table.
constexpr char kStart[] = "\x1B\x40\x1C\x2E\x1B\x74\x10";
// ESC a 1: centred; ESC E 1: bold; GS ! 0x11: double width and height.
constexpr char kHeadingOn[] = "\x1B\x61\x01\x1B\x45\x01\x1D\x21\x11";
// GS ! 0: normal size; ESC E 0: bold off.
constexpr char kHeadingOff[] = "\x1D\x21\x00\x1B\x45\x00";
// GS V 66 0: feed to the blade, then a partial cut.
constexpr char kCut[] = "\x1D\x56\x42\x00";

template <std::size_t N> QByteArray command(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

// Every character of these lines has the same code in Latin-1 and in Windows-1252, one byte each.
QByteArray windows1252(const QString &text)
{
    return text.toLatin1();
}

} // namespace

QByteArray TestTicket::bytes()
{
    QByteArray ticket;
    ticket += command(kStart);
    ticket += command(kHeadingOn);
    ticket += windows1252(QStringLiteral("Vitrel Pannex\n"));
    ticket += command(kHeadingOff);
    ticket += windows1252(QStringLiteral("Ticket d'essai : imprimante réseau OK\n"
                                         "Accents : é è à ç ù ê\n\n\n\n"));
    ticket += command(kCut);
    return ticket;
}

} // namespace vp
