// Hostile files against the readers' limits: how long each takes to be refused, against reading
// a file of the normal kind.
//
//   - the people-list import of a small workbook whose one 10 MB shared string fills many cells
//     (refused before any cell is parsed);
//   - people-list CSV files beyond the row limit, and one beyond the size limit;
//   - a PNG declaring 60000 × 60000 pixels (refused from its header), against decoding a photo
//     of 12 megapixels for a tile;
//   - programme files whose header is padded up to the 64 MiB limit (numbers or one long text
//     under a key the reader does not use, a text slide of 60 MiB, 112,000 items, numbers
//     under an item's own key, a list of 620 texts of 100,000 characters under an item's own
//     key, items of 500,000 or 1,000,000 tiny keys, 10,000 items of 400 tiny keys named after
//     their item, which the reader meets once each), and the hostile shapes again in headers
//     of 1 and 4 MiB (tiny keys over many items, numbers or long texts under an item's own
//     key, numbers or tiny keys in a legal board's settings): the peak memory the import adds
//     against the header's length, and against a plain parse of the same header into a JSON
//     document, best and worst of a few rounds; real programmes (legal boards of 10,000 and
//     20,000 documents with their file, a birthday board of 10,000 long names) beside them.
//
// The files are written by the benchmark into a temporary folder.
#include "best_of.h"
#include "config/api_keys.h"
#include "deflated_zip.h"
#include "large_legal_board.h"
#include "long_birthday_list.h"
#include "models/item_kind.h"
#include "models/modules/birthday_import.h"
#include "process_memory.h"
#include "services/storage/birthday_list_reader.h"
#include "services/storage/media_store.h"
#include "services/storage/program_transfer.h"
#include "services/storage/scaled_picture.h"
#include "support/await_task.h"
#include "support/png_checksum.h"
#include "support/temp_documents_folder.h"
#include "ui/kit/picture_reader.h"
#include "utils/json_fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using vp::BirthdayListError;
using vp::BirthdayListReader;
using vp::PictureReader;
using vp::PictureShape;
using vp::bench::bestOfNs;

namespace {

// The opening of a text item, its type as the table of kinds names it.
const QByteArray kTextItem = R"({"type":")" + vp::rawTypeOf(vp::KindId::text).toUtf8() + '"';
constexpr int kRepeats = 5;
// Each programme header is imported this many times: a peak can differ from one round to the
// next with what the allocator kept.
constexpr int kHeaderRounds = 3;
constexpr int kYear = 2026;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A workbook whose sheet has `cells` cells in column A, all naming the one shared string.
QByteArray workbookOfOneString(qsizetype stringChars, int cells)
{
    QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst><si><t>";
    strings += QByteArray(stringChars, 'a');
    strings += "</t></si></sst>";
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>";
    for (int r = 1; r <= cells; ++r) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                 "\" t=\"s\"><v>0</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    return vp::bench::zipOf(
        {{"xl/sharedStrings.xml", strings}, {"xl/worksheets/sheet1.xml", sheet}});
}

// A people list: its header, then `people` people, one a line.
QByteArray csvOfPeople(int people)
{
    QByteArray csv = "Prénom;Date\r\n";
    csv.reserve(csv.size() + qsizetype(people) * 12);
    for (int i = 0; i < people; ++i)
        csv += "Léa;07/11\r\n";
    return csv;
}

void putChunk(QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    const auto putBigEndian = [&png](quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.append(char(value >> shift & 0xFF));
    };
    putBigEndian(quint32(data.size()));
    png += type + data;
    putBigEndian(vp::test::crc32(type + data));
}

// A PNG declaring `side` × `side` RGB pixels, followed by `rows` rows of noise: about as many
// bytes as those rows hold, the rest of the picture missing.
QByteArray pngDeclaring(quint32 side, int rows)
{
    QByteArray header;
    for (const quint32 value : {side, side})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char(value >> shift & 0xFF));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    QByteArray raw;
    const qsizetype rowBytes = qsizetype(side) * 3;
    raw.reserve((rowBytes + 1) * rows);
    QRandomGenerator random(51);
    for (int r = 0; r < rows; ++r) {
        raw.append(char(0)); // no filter
        for (qsizetype i = 0; i < rowBytes; i += 4) {
            const quint32 word = random.generate();
            raw.append(reinterpret_cast<const char *>(&word),
                       int(qMin<qsizetype>(4, rowBytes - i)));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", qCompress(raw, 1).mid(4)); // zlib stream without Qt's length prefix
    putChunk(png, "IEND", {});
    return png;
}

// A photo-like picture: smooth gradients, as a camera's JPEG holds.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, (x + y) % 256);
    }
    return image;
}

QString sizeText(qint64 bytes)
{
    if (bytes >= qint64(1) << 20) return QString::asprintf("%.1f MiB", double(bytes) / (1 << 20));
    return QString::asprintf("%.1f KiB", double(bytes) / 1024);
}

// Times the people-list import of `path` to its end; gives the French message when refused.
double importMs(const QString &path, QString &outcome)
{
    const double ns = bestOfNs(kRepeats, [&] {
        try {
            const auto people = vp::test::awaitTask(BirthdayListReader::readFile(path, kYear));
            outcome = QStringLiteral("accepted, %1 people").arg(people.size());
        } catch (const BirthdayListError &error) {
            outcome = QStringLiteral("refused: ") + error.message();
        }
    });
    return ns / 1e6;
}

void printRow(const char *name, const QString &path, const QString &detail, double ms,
              const QString &outcome)
{
    std::printf("%-34s %10s  %-34s %10.2f ms  %s\n", name,
                qPrintable(sizeText(QFileInfo(path).size())), qPrintable(detail), ms,
                qPrintable(outcome));
}

// A programme file of `header` and `media`.
bool writeProgramFile(const QString &path, const QByteArray &header, const QByteArray &media)
{
    QByteArray length(8, '\0');
    for (int i = 0; i < 8; ++i)
        length[7 - i] = char(quint64(header.size()) >> (8 * i) & 0xFF);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(vp::ProgramFileReader::magicLine + length) == 32 &&
           file.write(header) == header.size() && file.write(media) == media.size();
}

// A header around `program` and `extra`, with `padding` where `program` or `extra` names
// "@PAD@".
QByteArray headerWith(const QByteArray &program, const QByteArray &extra, QByteArray padding)
{
    const QByteArray header =
        R"({"format":"vitrel-pannex-programme","formatVersion":1,"program":)" + program +
        R"(,"files":[])" + extra + "}";
    const qsizetype at = header.indexOf("@PAD@");
    if (at < 0) return header;
    // A separator left at the end of a list.
    if (padding.endsWith(',')) padding.chop(1);
    return header.left(at) + padding + header.mid(at + 5);
}

// headerWith `pad` repeated until the header holds about `bytes`.
QByteArray paddedHeader(const QByteArray &program, const QByteArray &extra, const QByteArray &pad,
                        qsizetype bytes)
{
    const qsizetype around = program.size() + extra.size() + 80;
    return headerWith(program, extra,
                      pad.repeated(std::max<qsizetype>(1, (bytes - around) / pad.size())));
}

// `count` keys of one object, each of its own name and holding 0: "k0":0,"k1":0…
QByteArray tinyKeys(int count)
{
    QByteArray keys;
    keys.reserve(qsizetype(count) * 12);
    for (int i = 0; i < count; ++i)
        keys += "\"k" + QByteArray::number(i) + "\":0,";
    return keys;
}

// The peak memory `run` adds above what the process held before, in MiB.
double addedPeakMiB(const std::function<void()> &run)
{
    QCoreApplication::processEvents();
    // What the previous case freed goes back to the system, so it does not hide this one's peak.
    malloc_trim(0);
    vp::bench::resetPeakRss();
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    run();
    // Memory freed before the run but given back only during it lowers what it ends with: the
    // peak is taken above the lower of the two.
    const qint64 after = vp::bench::procStatusKiB("VmRSS:");
    return double(vp::bench::procStatusKiB("VmHWM:") - std::min(before, after)) / 1024.0;
}

// The header of `playlist` as the program exports it.
QByteArray exportedHeader(const vp::SavedPlaylist &playlist)
{
    return vp::ProgramTransfer::prepare(playlist, vp::ApiKeys{}, QDateTime::currentDateTime())
        .headerBytes.mid(32);
}

// A real programme of one legal board of `documents` documents, each with its file (`file` for
// all of them).
QByteArray legalBoardHeader(int documents, const QString &file)
{
    vp::LegalBoardConfig board = vp::bench::largeLegalBoard(documents);
    for (auto &entry : board.files)
        entry.second = file;
    vp::SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p");
    playlist.name = QStringLiteral("Mairie");
    playlist.items = {board.toItem(QStringLiteral("board"), QStringLiteral("KEY"))};
    return exportedHeader(playlist);
}

// A real programme of one birthday board of `people` people whose names are as long as the
// people list allows.
QByteArray birthdayBoardHeader(int people)
{
    vp::PlaylistItem item;
    item.id = QStringLiteral("b");
    item.rawType = vp::rawTypeOf(vp::KindId::birthdays);
    item.durationSec = 20;
    item.extra = {{"birthdays", {{"people", vp::bench::longBirthdayPeople(people)}}}};
    vp::SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p");
    playlist.name = QStringLiteral("Anniversaires");
    playlist.items = {item};
    return exportedHeader(playlist);
}

// `count` texts of 100,000 characters, as the elements of a list.
QByteArray longTexts(int count)
{
    return ('"' + QByteArray(100'000, 'a') + "\",").repeated(count);
}

// Headers whose name holds `only` (all when empty).
void programmeHeaders(const QTemporaryDir &dir, const QString &only = {})
{
    constexpr qsizetype kMiB = qsizetype(1) << 20;
    struct Header
    {
        std::string name;
        std::function<QByteArray()> make;
        // The carried files after the header.
        QByteArray media{};
    };
    const QString acte = dir.filePath(QStringLiteral("acte.pdf"));
    if (!writeFile(acte, "%PDF")) std::exit(1);
    const QByteArray plainProgram = R"({"localId":"p","name":"Hall","items":[]})";
    const QByteArray board = vp::json::toStd(vp::rawTypeOf(vp::KindId::legalBoard)).c_str();
    std::vector<Header> headers = {
        {"legal board, 10,000 documents (real)", [&] { return legalBoardHeader(10'000, acte); },
         "%PDF"},
        {"legal board, 20,000 documents (real)", [&] { return legalBoardHeader(20'000, acte); },
         "%PDF"},
        {"birthdays, 10,000 long names (real)", [] { return birthdayBoardHeader(10'000); }},
        {"64 MiB of numbers, unknown key",
         [&] { return paddedHeader(plainProgram, R"(,"pad":[@PAD@])", "1,", 64 * kMiB - 256); }},
        {"one 64 MiB text, unknown key",
         [&] { return paddedHeader(plainProgram, R"(,"pad":"@PAD@")", "a", 64 * kMiB - 256); }},
        {"text slide of 60 MiB",
         [&] {
             return paddedHeader(
                 R"({"localId":"p","name":"Hall","items":[{"type":"text","text":"@PAD@"}]})", {},
                 "Bienvenue ", 60 * kMiB);
         }},
        {"112,000 items in 59 MB",
         [&] {
             return paddedHeader(R"({"localId":"p","name":"Hall","items":[@PAD@]})", {},
                                 R"({"id":"a","type":"text","text":"Bienvenue chez nous, )"
                                 R"(entrez !","durationSec":8,"note":"une note de l'élément )"
                                 R"(qui voyage avec lui, rien de plus, rien de moins, )"
                                 R"(un peu plus longue encore pour arriver à la taille )"
                                 R"(voulue d'un élément de cinq cent vingt-sept octets, )"
                                 R"(à peu près, comme un vrai programme chargé","extra2":)"
                                 R"("encore un texte inconnu qui voyage avec l'élément ",)"
                                 R"("theme":"noir","bg":"#FF000000"},)",
                                 59'000'000);
         }},
        {"64 MiB of numbers, an item's own key",
         [&] {
             return paddedHeader(
                 R"({"localId":"p","name":"Hall","items":[{"type":"text","pad":[@PAD@]}]})", {},
                 "1,", 64 * kMiB - 256);
         }},
        {"620 texts of 100,000 chars, item's key",
         [&] {
             return headerWith(
                 R"({"localId":"p","name":"Hall","items":[{"type":"text","notes":[@PAD@]}]})", {},
                 longTexts(620));
         }},
        {"500,000 tiny keys of one item",
         [&] {
             return headerWith(R"({"localId":"p","name":"Hall","items":[{"type":"x",@PAD@}]})", {},
                               tinyKeys(500'000));
         }},
        {"1,000,000 tiny keys of one item",
         [&] {
             return headerWith(R"({"localId":"p","name":"Hall","items":[{"type":"x",@PAD@}]})", {},
                               tinyKeys(1'000'000));
         }},
        {"500,000 tiny keys over 10,000 items",
         [&] {
             return headerWith(R"({"localId":"p","name":"Hall","items":[@PAD@]})", {},
                               (kTextItem + "," + tinyKeys(50).chopped(1) + "},").repeated(10'000));
         }},
        {"tiny keys of their own over 10,000 items",
         [&] {
             // Each item's keys named after it, so that none is met twice.
             QByteArray items;
             items.reserve(64 * kMiB);
             for (int i = 0; i < 10'000; ++i) {
                 const QByteArray prefix = "\"i" + QByteArray::number(i) + "k";
                 items += kTextItem;
                 for (int k = 0; k < 400; ++k)
                     items += "," + prefix + QByteArray::number(k) + "\":0";
                 items += "},";
             }
             return headerWith(R"({"localId":"p","name":"Hall","items":[@PAD@]})", {}, items);
         }},
    };
    // Small headers of the hostile shapes, within the margin that the settings of a real board
    // may take beyond three times their length.
    for (const int mib : {1, 4}) {
        const std::string size = ", " + std::to_string(mib) + " MiB";
        const qsizetype bytes = mib * kMiB;
        const QByteArray boardItem = R"({"localId":"p","name":"Hall","items":[{"type":")" + board;
        headers.push_back({"tiny keys over many items" + size, [=] {
                               return paddedHeader(
                                   R"({"localId":"p","name":"Hall","items":[@PAD@]})", {},
                                   kTextItem + "," + tinyKeys(50).chopped(1) + "},", bytes);
                           }});
        headers.push_back({"numbers, an item's own key" + size, [=] {
                               return paddedHeader(R"({"localId":"p","name":"Hall","items":[)" +
                                                       kTextItem +
                                                       ","
                                                       R"("pad":[@PAD@]}]})",
                                                   {}, "1,", bytes);
                           }});
        headers.push_back({"texts of 100,000 chars, item's key" + size, [=] {
                               return headerWith(R"({"localId":"p","name":"Hall","items":[)" +
                                                     kTextItem +
                                                     ","
                                                     R"("notes":[@PAD@]}]})",
                                                 {}, longTexts(int(bytes / 100'000)));
                           }});
        headers.push_back({"numbers, a board's settings" + size, [=] {
                               return paddedHeader(boardItem + R"(","legal":{"pad":[@PAD@]}}]})",
                                                   {}, "1,", bytes);
                           }});
        headers.push_back({"tiny keys, a board's documents" + size, [=] {
                               return paddedHeader(boardItem +
                                                       R"(","legal":{"documents":[@PAD@]}}]})",
                                                   {}, "{" + tinyKeys(50).chopped(1) + "},", bytes);
                           }});
    }

    std::printf("\nProgramme file headers (import; peak memory added, best and "
                "worst of %d rounds)\n",
                kHeaderRounds);
    std::printf("%-40s %10s %19s %13s %10s %8s %13s  %s\n", "header", "length", "import peak",
                "x length", "plain DOM", "x length", "x plain DOM", "outcome");
    vp::test::TempDocumentsFolder documents;
    const vp::MediaStore media(documents);
    for (const Header &header : headers) {
        if (!QString::fromStdString(header.name).contains(only)) continue;
        const QString path = dir.filePath(QStringLiteral("programme.vpprog"));
        qint64 length = 0;
        {
            const QByteArray bytes = header.make();
            length = bytes.size();
            if (!writeProgramFile(path, bytes, header.media)) std::exit(1);
        }
        QString outcome;
        QElapsedTimer clock;
        clock.start();
        const vp::bench::Rounds importPeak = vp::bench::roundsOf(kHeaderRounds, [&] {
            return addedPeakMiB([&] {
                try {
                    const vp::ProgramImport imported =
                        vp::test::awaitTask(vp::ProgramTransfer::importFile(
                            media, path, {}, QDateTime::currentDateTime()));
                    outcome = QStringLiteral("accepted, %1 item(s), %2 text(s) cut")
                                  .arg(imported.itemCount)
                                  .arg(imported.cutTexts);
                } catch (const vp::ProgramFileError &error) {
                    outcome = QStringLiteral("refused: ") + error.message();
                }
            });
        });
        const double importMs = double(clock.nsecsElapsed()) / 1e6 / kHeaderRounds;
        // The reference: the whole header read and parsed into a document, as a reader that keeps
        // everything does. The program's own parser, whose time stays linear in the keys of an
        // object where the library's own takes their square.
        const vp::bench::Rounds plainPeak = vp::bench::roundsOf(kHeaderRounds, [&] {
            return addedPeakMiB([&] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) std::exit(1);
                file.seek(32);
                const QByteArray bytes = file.read(length);
                const std::optional<vp::Json> document = vp::json::parse(bytes);
                if (!document || document->empty()) std::exit(1);
            });
        });
        const double mib = double(length) / double(kMiB);
        std::printf("%-40s %6.1f MiB %7.1f /%7.1f MiB %5.2f /%5.2f %6.1f MiB %8.2f %5.2f /%5.2f  "
                    "%s (%.0f ms)\n",
                    header.name.c_str(), mib, importPeak.best, importPeak.worst,
                    importPeak.best / mib, importPeak.worst / mib, plainPeak.best,
                    plainPeak.best / mib, importPeak.best / plainPeak.best,
                    importPeak.worst / plainPeak.best, qPrintable(outcome), importMs);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    // "programmes" runs the programme headers alone, those whose name holds the next argument
    // when there is one.
    if (argc > 1 && qstrcmp(argv[1], "programmes") == 0) {
        programmeHeaders(dir, argc > 2 ? QString::fromUtf8(argv[2]) : QString());
        return 0;
    }
    const auto path = [&dir](const char *name) { return dir.filePath(QString::fromUtf8(name)); };

    std::printf("People-list import (file read, table read, people parsed; best of %d)\n",
                kRepeats);
    constexpr qsizetype kStringChars = 10 << 20;
    struct Workbook
    {
        const char *name;
        const char *file;
        int cells;
    };
    for (const Workbook &workbook :
         {Workbook{"workbook, 10 MB string x 100", "cent.xlsx", 100},
          Workbook{"workbook, 10 MB string x 100000", "cent-mille.xlsx", 100'000}}) {
        const QString file = path(workbook.file);
        if (!writeFile(file, workbookOfOneString(kStringChars, workbook.cells))) return 1;
        QString outcome;
        const double ms = importMs(file, outcome);
        printRow(workbook.name, file,
                 QStringLiteral("%1 cells of %2 chars").arg(workbook.cells).arg(kStringChars), ms,
                 outcome);
    }

    struct Csv
    {
        const char *name;
        const char *file;
        int people;
    };
    for (const Csv &csv :
         {Csv{"CSV at the row limit", "limite.csv", int(vp::kMaxBirthdayRows)},
          Csv{"CSV one person beyond", "limite-plus-un.csv", int(vp::kMaxBirthdayRows) + 1},
          Csv{"CSV of 1,000,000 people", "million.csv", 1'000'000}}) {
        const QString file = path(csv.file);
        if (!writeFile(file, csvOfPeople(csv.people))) return 1;
        QString outcome;
        const double ms = importMs(file, outcome);
        printRow(csv.name, file, QStringLiteral("%1 people under a header").arg(csv.people), ms,
                 outcome);
    }
    {
        // 500 MB of rows, as a sparse file: refused from its size before it is read.
        const QString file = path("cinq-cents-mo.csv");
        QFile big(file);
        if (!big.open(QIODevice::WriteOnly) || big.write(csvOfPeople(1000)) < 0 ||
            !big.resize(qint64(500) << 20))
            return 1;
        big.close();
        QString outcome;
        const double ms = importMs(file, outcome);
        printRow("CSV of 500 MB", file, QStringLiteral("beyond the file size limit"), ms, outcome);
    }

    std::printf("\nPictures for a 512 x 512 tile (PictureReader::decode; best of %d)\n", kRepeats);
    const QString hostile = path("immense.png");
    if (!writeFile(hostile, pngDeclaring(60000, 56))) return 1;
    const QString normal = path("photo.jpg");
    if (!photo(4000, 3000).save(normal, "JPEG", 85)) return 1;
    const QString normalPng = path("photo.png");
    if (!photo(4000, 3000).save(normalPng, "PNG")) return 1;

    std::optional<QString> refusal;
    const double refusalMs =
        bestOfNs(kRepeats, [&] { refusal = vp::pictureSizeRefusal(hostile); }) / 1e6;
    printRow("PNG 60000 x 60000: size check", hostile, QStringLiteral("header read"), refusalMs,
             refusal ? QStringLiteral("refused: ") + *refusal : QStringLiteral("accepted"));
    struct Picture
    {
        const char *name;
        QString file;
        const char *detail;
    };
    for (const Picture &picture : {Picture{"PNG 60000 x 60000: decode", hostile, "60000 x 60000"},
                                   Picture{"JPEG photo: decode", normal, "4000 x 3000"},
                                   Picture{"PNG photo: decode", normalPng, "4000 x 3000"}}) {
        QImage image;
        const double ms = bestOfNs(kRepeats,
                                   [&] {
                                       image = PictureReader::decode(picture.file, QSize(512, 512),
                                                                     PictureShape::cover);
                                   }) /
                          1e6;
        printRow(picture.name, picture.file, QString::fromUtf8(picture.detail), ms,
                 image.isNull()
                     ? QStringLiteral("no picture (refused or unreadable)")
                     : QStringLiteral("%1 x %2 picture").arg(image.width()).arg(image.height()));
    }
    programmeHeaders(dir);
    return 0;
}
