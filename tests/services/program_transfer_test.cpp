#include "services/storage/program_transfer.h"

#include "models/item_kind.h"
#include "models/legal/legal_board_config.h"
#include "models/modules/round_item.h"
#include "platform/worker_job.h"
#include "services/storage/import_journal.h"
#include "services/storage/media_store.h"
#include "support/await_task.h"
#include "support/eventually.h"
#include "support/file_contents.h"
#include "support/heap_peak.h"
#include "support/numbered.h"
#include "support/playlist_item_fixtures.h"
#include "support/recording_file_flush.h"
#include "support/temp_documents_folder.h"
#include "utils/outside_text.h"
// The benchmarks' large board and birthday list are the largest real ones the import takes.
#include "../../bench/large_legal_board.h"
#include "../../bench/long_birthday_list.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <memory>
#include <stdexcept>

namespace vp {
namespace {

using test::awaitTask;
using test::readAll;
using test::writeFile;

const QDateTime kNow(QDate(2024, 5, 15), QTime(9, 30, 0, 250));
// The opening of a text item, its type as the table of kinds names it.
const QByteArray kTextItem = R"({"type":")" + rawTypeOf(KindId::text).toUtf8() + '"';

// A source whose opening is the test's own, and may reach the test's state while the worker reads.
template <typename Open> ProgramTransfer::OpenSource sourceOf(Open open)
{
    class Opened final : public ProgramTransfer::Source
    {
      public:
        explicit Opened(Open opening) : m_open(std::move(opening)) {}
        std::unique_ptr<QIODevice> open() const override { return m_open(); }

      private:
        const Open m_open;
    };
    return std::make_shared<const Opened>(std::move(open));
}

QByteArray bigEndian(qint64 value)
{
    const qint64 be = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&be), sizeof be);
}

// A programme file built byte by byte: the first line, `length` (the header's own length when
// absent), the header and the media bytes.
QByteArray programFile(const QByteArray &header, const QByteArray &media = {},
                       std::optional<qint64> length = {})
{
    return "VITREL-PANNEX-PROGRAMME\n" + bigEndian(length.value_or(header.size())) + header + media;
}

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ProgramFileError &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

const QString kNotAProgramme =
    QStringLiteral("Ce fichier n'est pas un programme exporté par l'appli Vitrel Pannex.");
const QString kUnreadable = QStringLiteral("Fichier de programme abîmé (description illisible).");
const QString kNewer = QStringLiteral(
    "Ce programme vient d'une version plus récente de l'appli : mettez d'abord l'appli à jour.");
const QString kNoProgramme = QStringLiteral("Fichier de programme abîmé (programme absent).");
const QString kIncomplete =
    QStringLiteral("Fichier de programme incomplet (photo ou vidéo manquante).");
const QString kTooLarge = QStringLiteral(
    "Fichier de programme trop volumineux : sa description dépasse ce que l'appli peut importer.");
const QString kChanged =
    QStringLiteral("Une photo ou une vidéo du programme a changé pendant l'export, réessayez");

TEST(ProgramTransferFileName, IsSafeOnEverySystem)
{
    const struct
    {
        QString name;
        QString expected;
    } cases[] = {
        {QStringLiteral("  Vitrine: hiver/été . . "), QStringLiteral("Vitrine_ hiver_été.vpprog")},
        {QStringLiteral("a<b>c\"d\\e|f?g*h\ti"), QStringLiteral("a_b_c_d_e_f_g_h_i.vpprog")},
        {QStringLiteral(" . .. "), QStringLiteral("programme.vpprog")},
        {QString(79, QLatin1Char('x')) + QStringLiteral("   yyyy"),
         QString(79, QLatin1Char('x')) + QStringLiteral(".vpprog")},
        // A character outside the basic plane at the cut is dropped whole.
        {QString(79, QLatin1Char('x')) + QStringLiteral("😀z"),
         QString(79, QLatin1Char('x')) + QStringLiteral(".vpprog")},
    };
    for (const auto &c : cases) {
        SavedPlaylist playlist;
        playlist.name = c.name;
        EXPECT_EQ(ProgramTransfer::suggestedFileName(playlist), c.expected) << c.name.toStdString();
    }
}

// The chooser may answer a name without the extension: it is added, and the user is asked
// before a file already there under the full name is replaced.
TEST(ProgramTransferExportTarget, AddsTheExtensionAndAsksOnlyForAFileItWouldReplace)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("sortie.vpprog"));
    writeFile(existing, "ancien");
    const struct
    {
        const char *chosen;
        const char *path;
        bool asks;
    } cases[] = {
        {"sortie.vpprog", "sortie.vpprog", false},
        {"sortie.VpProg", "sortie.VpProg", false},
        {"sortie", "sortie.vpprog", true},
        {"neuf", "neuf.vpprog", false},
        {"neuf.vpprog.txt", "neuf.vpprog.txt.vpprog", false},
    };
    for (const auto &c : cases) {
        const ProgramTransfer::ExportTarget target =
            ProgramTransfer::exportTarget(dir.filePath(QString::fromUtf8(c.chosen)));
        EXPECT_EQ(target.path, dir.filePath(QString::fromUtf8(c.path))) << c.chosen;
        EXPECT_EQ(target.asksBeforeReplacing, c.asks) << c.chosen;
    }
}

TEST(ProgramTransferUniqueName, AddsTheFirstFreeSuffix)
{
    const QString name = QStringLiteral("Vitrine");
    EXPECT_EQ(ProgramFileReader::uniqueName(name, {}), name);
    EXPECT_EQ(ProgramFileReader::uniqueName(name, {name}), QStringLiteral("Vitrine (importé)"));
    EXPECT_EQ(ProgramFileReader::uniqueName(name, {name, QStringLiteral("Vitrine (importé)")}),
              QStringLiteral("Vitrine (importé 2)"));
    EXPECT_EQ(ProgramFileReader::uniqueName(name, {name, QStringLiteral("Vitrine (importé)"),
                                                   QStringLiteral("Vitrine (importé 2)")}),
              QStringLiteral("Vitrine (importé 3)"));
}

class ProgramTransferTest : public ::testing::Test
{
  protected:
    test::TempDocumentsFolder documents;
    MediaStore media{documents};
    QTemporaryDir sources;
    ApiKeys keys = test::dummyApiKeys();

    QString source(const QString &name, const QByteArray &content)
    {
        const QString path = sources.filePath(name);
        writeFile(path, content);
        return path;
    }
    QString mediaFolder() const { return documents.path() + QStringLiteral("/vitrel_media"); }
    QStringList mediaFiles() const
    {
        return QDir(mediaFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Writes `bytes` as a programme file and imports it.
    ProgramImport importBytes(const QByteArray &bytes, const QSet<QString> &names = {})
    {
        const QString path = sources.filePath(QStringLiteral("entrée.vpprog"));
        QFile::remove(path);
        writeFile(path, bytes);
        return awaitTask(ProgramTransfer::importFile(media, path, names, kNow));
    }
    // A programme file that carries no media, for an import that only cleans.
    QString emptyProgramme()
    {
        const Json header = {{"format", "vitrel-pannex-programme"},
                             {"formatVersion", 1},
                             {"program", {{"localId", "x"}}},
                             {"files", Json::array()}};
        return source(QStringLiteral("vide.vpprog"),
                      programFile(QByteArray::fromStdString(header.dump())));
    }
    static Json headerOf(const QByteArray &file)
    {
        const qint64 length = qFromBigEndian<qint64>(file.constData() + 24);
        return Json::parse(file.mid(32, length).toStdString());
    }
};

TEST_F(ProgramTransferTest, PrepareCarriesEachFileOnceAndCountsMissingOnes)
{
    const QString photo = source(QStringLiteral("vitrine.jpg"), "photo");
    const QString legal = source(QStringLiteral("cgv.pdf"), "pdf!");
    const QString gone = sources.filePath(QStringLiteral("supprimée.jpg"));

    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Vitrine");
    playlist.lastSentToDeviceId = QStringLiteral("dev-1");
    playlist.lastSentVersion = QStringLiteral("v3");
    playlist.items = {
        PlaylistItem::image({.id = QStringLiteral("a"), .durationSec = 10, .localFilePath = photo}),
        PlaylistItem::image({.id = QStringLiteral("b"), .durationSec = 10, .localFilePath = gone}),
        PlaylistItem::image({.id = QStringLiteral("c"), .durationSec = 10, .localFilePath = photo}),
        PlaylistItem::image({.id = QStringLiteral("d"), .durationSec = 10, .localFilePath = gone}),
    };
    playlist.items[2].meetingRoomBgImagePath = QString();
    playlist.items[3].extra["_legalFiles"] = {
        {"cgv.pdf", json::toStd(legal)}, {"vide.pdf", ""}, {"nombre.pdf", 3}};
    playlist.overlay.logoLocalPath = photo;

    const ProgramExport prepared = ProgramTransfer::prepare(playlist, keys, kNow);

    EXPECT_EQ(prepared.files, (QStringList{photo, legal}));
    EXPECT_EQ(prepared.sizes, (QList<qint64>{5, 4}));
    EXPECT_EQ(prepared.missingCount, 1);
    const Json header = headerOf(prepared.headerBytes);
    EXPECT_EQ(header["files"], Json::parse(R"([{"id":"f0","name":"vitrine.jpg","size":5},
                                                {"id":"f1","name":"cgv.pdf","size":4}])"));
    const Json &program = header["program"];
    const Json &items = program["items"];
    EXPECT_EQ(items[0]["_localFilePath"], "vpfile:f0");
    EXPECT_FALSE(items[1].contains("_localFilePath"));
    EXPECT_EQ(items[2]["_localFilePath"], "vpfile:f0");
    EXPECT_FALSE(items[2].contains("_meetingRoomBgImagePath"));
    EXPECT_EQ(items[3]["_legalFiles"], Json::parse(R"({"cgv.pdf":"vpfile:f1"})"));
    EXPECT_EQ(program["overlay"]["logoLocalPath"], "vpfile:f0");
    EXPECT_FALSE(program.contains("lastSentToDeviceId"));
    EXPECT_FALSE(program.contains("lastSentVersion"));
    // The programme itself keeps its paths.
    EXPECT_EQ(playlist.items[0].localFilePath, photo);
}

TEST_F(ProgramTransferTest, WritesTheExactBytesOfASmallExport)
{
    const QString photo = source(QStringLiteral("Été.JPG"), "JPEG");
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Café");
    playlist.updatedAt = kNow;
    playlist.items = {PlaylistItem::image(
        {.id = QStringLiteral("i1"), .durationSec = 8, .localFilePath = photo})};

    const QString target = sources.filePath(QStringLiteral("Café.vpprog"));
    awaitTask(ProgramTransfer::prepare(playlist, keys, kNow).writeTo(target));

    const QByteArray header =
        QStringLiteral(
            R"({"format":"vitrel-pannex-programme","formatVersion":1,)"
            R"("exportedAt":"2024-05-15T09:30:00.250","program":{"localId":"p1","name":"Café",)"
            R"("loop":true,"items":[{"id":"i1","type":"image","fileName":null,"durationSec":8,)"
            R"("fit":"cover","transition":"fade","_localFilePath":"vpfile:f0"}],)"
            R"("overlay":{"enabled":false,"showClock":true,"clockFormat":"HH:mm",)"
            R"("newsTickerEnabled":false},"theme":"noir","updatedAt":"2024-05-15T09:30:00.250"},)"
            R"("files":[{"id":"f0","name":"Été.JPG","size":4}]})")
            .toUtf8();
    EXPECT_EQ(readAll(target), programFile(header, "JPEG"));
}

// The header carries the items' service keys: the file is its owner's alone, even when it
// replaces a file that everyone could read.
TEST_F(ProgramTransferTest, AnExportedFileIsReadableByItsOwnerOnly)
{
    SavedPlaylist playlist;
    playlist.name = QStringLiteral("Clés");
    const QString target = sources.filePath(QStringLiteral("Clés.vpprog"));
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a readable file" : "new file");
        if (replacing) {
            ASSERT_TRUE(QFile::setPermissions(target, everyone));
        }
        awaitTask(ProgramTransfer::prepare(playlist, keys, kNow).writeTo(target));
        EXPECT_EQ(QFile::permissions(target) & (everyone | QFileDevice::WriteOther),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(ProgramTransferTest, AMediumThatChangedSizeFailsAndKeepsTheOldTarget)
{
    for (const QByteArray &changed : {QByteArray("photo plus longue"), QByteArray("ph")}) {
        const QString photo = source(QStringLiteral("photo.jpg"), "photo");
        SavedPlaylist playlist;
        playlist.localId = QStringLiteral("p1");
        playlist.items = {PlaylistItem::image(
            {.id = QStringLiteral("a"), .durationSec = 5, .localFilePath = photo})};
        const QString target = source(QStringLiteral("ancien.vpprog"), "ancien export");

        const ProgramExport prepared = ProgramTransfer::prepare(playlist, keys, kNow);
        writeFile(photo, changed);
        EXPECT_EQ(errorOf([&] { awaitTask(prepared.writeTo(target)); }), kChanged);
        EXPECT_EQ(readAll(target), "ancien export");
        EXPECT_EQ(QDir(sources.path()).entryList(QDir::Files).size(), 2) << "no temporary left";
    }
}

TEST_F(ProgramTransferTest, RoundTripGivesAFreshProgrammeWithItsMedia)
{
    const QString photo = source(QStringLiteral("photo.JPG"), "une photo");
    const QString video = source(QStringLiteral("clip.mp4"), QByteArray(3 * 1024 * 1024 + 7, 'v'));
    const QString legal = source(QStringLiteral("cgv.pdf"), "%PDF");

    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("  Vitrine ");
    playlist.loop = false;
    playlist.theme = QStringLiteral("clair");
    playlist.lastSentToDeviceId = QStringLiteral("dev-1");
    playlist.items = {
        PlaylistItem::image({.id = QStringLiteral("a"), .durationSec = 10, .localFilePath = photo}),
        PlaylistItem::video({.id = QStringLiteral("b"), .localFilePath = video}),
        PlaylistItem::textSlide(
            {.id = QStringLiteral("c"), .durationSec = 5, .text = QStringLiteral("Bonjour")}),
    };
    playlist.items[2].extra["_legalFiles"] = {{"cgv.pdf", json::toStd(legal)}};
    playlist.overlay.logoLocalPath = photo;
    const QString exported = sources.filePath(QStringLiteral("vitrine.vpprog"));
    awaitTask(ProgramTransfer::prepare(playlist, keys, kNow).writeTo(exported));

    const ProgramImport imported =
        awaitTask(ProgramTransfer::importFile(media, exported, {QStringLiteral("Vitrine")}, kNow));

    EXPECT_EQ(imported.fileCount, 3);
    EXPECT_EQ(imported.itemCount, 3);
    EXPECT_EQ(imported.unpackedFiles.size(), 3);
    const SavedPlaylist &program = imported.program;
    EXPECT_EQ(program.name, QStringLiteral("Vitrine (importé)"));
    EXPECT_NE(program.localId, playlist.localId);
    EXPECT_FALSE(program.loop);
    EXPECT_EQ(program.updatedAt, kNow) << "dated by the caller's time, not the computer's";
    EXPECT_EQ(program.theme, QStringLiteral("clair"));
    EXPECT_FALSE(program.lastSentToDeviceId);
    ASSERT_EQ(program.items.size(), 3);
    QSet<QString> ids;
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_NE(program.items[i].id, playlist.items[i].id);
        EXPECT_EQ(program.items[i].type, playlist.items[i].type);
        ids.insert(program.items[i].id);
    }
    EXPECT_EQ(ids.size(), 3);
    const QString newPhoto = program.items[0].localFilePath.value_or(QString());
    const QString newVideo = program.items[1].localFilePath.value_or(QString());
    EXPECT_TRUE(newPhoto.startsWith(mediaFolder() + u'/'));
    EXPECT_TRUE(newPhoto.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(readAll(newPhoto), readAll(photo));
    EXPECT_EQ(readAll(newVideo), readAll(video));
    EXPECT_EQ(program.overlay.logoLocalPath, newPhoto);
    const QString newLegal =
        json::toQString(program.items[2].extra["_legalFiles"]["cgv.pdf"].get<std::string>());
    EXPECT_EQ(readAll(newLegal), "%PDF");
    EXPECT_EQ(program.items[2].text, QStringLiteral("Bonjour"));
    EXPECT_EQ(mediaFiles().size(), 3);
}

// Names of carried files only ever give an extension; the unpacked files get names made here.
// A board's document title longer than the editor keeps is cut on the way in, as the editor cuts
// it when it opens the board: the store never holds it whole, and the editor has nothing left to
// cut. The other titles, and the same text outside a board, come in as they were.
TEST_F(ProgramTransferTest, ALegalBoardComesInWithItsLongTitlesCut)
{
    const QString longTitle = QStringLiteral("Arrêté portant règlement de voirie ").repeated(300);
    LegalBoardConfig board = LegalBoardConfig::withDefaults();
    for (const QString &title : {longTitle, QStringLiteral("Arrêté n° 12")}) {
        LegalDocument document;
        document.id = QStringLiteral("d%1").arg(board.documents.size());
        document.rubricId = board.rubrics.first().id;
        document.title = title;
        document.publishedAt = kNow;
        board.documents.append(document);
    }
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Mairie");
    playlist.items = {board.toItem(QStringLiteral("a"), QString()),
                      PlaylistItem::textSlide({.id = QStringLiteral("b"), .text = longTitle})};
    playlist.items[1].extra["legal"] = board.toItem(QStringLiteral("b"), QString()).extra["legal"];
    const QString exported = sources.filePath(QStringLiteral("mairie.vpprog"));
    awaitTask(ProgramTransfer::prepare(playlist, keys, kNow).writeTo(exported));

    const ProgramImport imported =
        awaitTask(ProgramTransfer::importFile(media, exported, {}, kNow));

    ASSERT_EQ(imported.program.items.size(), 2);
    const Json &documents = imported.program.items[0].extra["legal"]["documents"];
    ASSERT_EQ(documents.size(), 2u);
    int cutAtOpening = -1;
    const LegalBoardConfig opened =
        LegalBoardConfig::fromItem(playlist.items[0], kNow, &cutAtOpening);
    EXPECT_EQ(cutAtOpening, 1);
    EXPECT_EQ(json::toQString(documents[0]["title"].get<std::string>()), opened.documents[0].title);
    EXPECT_LE(opened.documents[0].title.size(), kLegalMaxTextLength);
    EXPECT_TRUE(opened.documents[0].title.endsWith(u'…'));
    EXPECT_EQ(documents[1]["title"], "Arrêté n° 12");
    int cutAgain = -1;
    LegalBoardConfig::fromItem(imported.program.items[0], kNow, &cutAgain);
    EXPECT_EQ(cutAgain, 0);
    EXPECT_EQ(imported.program.items[1].text, longTitle);
    EXPECT_EQ(imported.program.items[1].extra["legal"]["documents"][0]["title"],
              json::toStd(longTitle));
    EXPECT_EQ(imported.cutTexts, 1);
}

// A header costs memory only for what the reader keeps: what it does not use is dropped as it is
// read, and what an item may hold is bounded, refused or cut. Eight hundred thousand empty
// objects kept would take more memory than an item may keep; dropped, they cost nothing.
TEST_F(ProgramTransferTest, AHeaderHoldsNoMoreThanTheReaderKeeps)
{
    const QByteArray values = QByteArray("{},").repeated(800'000) + "{}";
    const auto header = [](const QByteArray &items, const QByteArray &extra = {}) {
        return programFile(R"({"format":"vitrel-pannex-programme","formatVersion":1,)"
                           R"("program":{"localId":"x","name":"Hall","items":[)" +
                           items + "]" + extra + R"(},"files":[])" + extra + "}");
    };
    const QString longText = QStringLiteral("Bienvenue à tous ").repeated(12'000);
    const QString atTheLimit = QStringLiteral("é").repeated(ProgramFileReader::maxItemTextLength);
    const auto textSlide = [](const QString &text) {
        return kTextItem + R"(,"text":")" + text.toUtf8() + R"("})";
    };
    const auto items = [](int count) {
        return QByteArray(kTextItem + R"(},)").repeated(count - 1) + kTextItem + R"(})";
    };
    const struct
    {
        const char *what;
        QByteArray file;
        QString error; // empty when accepted
        int items;
        QString text; // of the first item, when accepted
        int cutTexts;
    } cases[] = {
        {"values under keys the reader does not use",
         header(textSlide(QStringLiteral("Bonjour")), R"(,"pad":[)" + values + "]"),
         {},
         1,
         QStringLiteral("Bonjour"),
         0},
        {"values under an item's own key",
         header(kTextItem + R"(,"pad":[)" + values + "]}"),
         QStringLiteral("Programme trop grand : l'élément n° 1 est trop volumineux pour être "
                        "importé."),
         0,
         {},
         0},
        {"a text slide too long",
         header(textSlide(longText)),
         {},
         1,
         cutWithEllipsis(longText, ProgramFileReader::maxItemTextLength),
         1},
        {"a text slide at the limit", header(textSlide(atTheLimit)), {}, 1, atTheLimit, 0},
        {"items at the limit",
         header(items(ProgramFileReader::maxItems)),
         {},
         ProgramFileReader::maxItems,
         {},
         0},
        {"one item too many",
         header(items(ProgramFileReader::maxItems + 1)),
         QStringLiteral("Programme trop grand : plus de 10\u202f000 éléments, l'appli en importe "
                        "10\u202f000 au plus."),
         0,
         {},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramImport imported;
        const QString error = errorOf([&] { imported = importBytes(c.file); });
        if (!c.error.isEmpty()) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_EQ(error, QStringLiteral("<no error>"));
        EXPECT_EQ(imported.program.name, QStringLiteral("Hall"));
        ASSERT_EQ(imported.itemCount, c.items);
        EXPECT_EQ(imported.program.items.size(), c.items);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(imported.program.items[0].text, c.text);
        }
        EXPECT_EQ(imported.cutTexts, c.cutTexts);
    }
}

// What an item keeps, under keys the program has a field for or not, is bounded while the header
// is read: a list of texts each within the text limit, or an object of many tiny keys, is refused
// before it costs its memory, whether the item is of a kind this program knows or not; so are
// tiny keys spread over many items, by the bound of the whole header. Under keys its kind does not
// read, tiny keys are refused long before an object has too many of them; under its settings, at
// the most keys of one object. A board's list of files as long as an object may be, and a list of
// long texts within what an item may keep, come in.
TEST_F(ProgramTransferTest, WhatAnItemKeepsIsBoundedAsItIsRead)
{
    const auto file = [](const QByteArray &items) {
        return programFile(R"({"format":"vitrel-pannex-programme","formatVersion":1,)"
                           R"("program":{"localId":"x","name":"Hall","items":[)" +
                               items + R"(]},"files":[{"id":"f0","name":"acte.pdf","size":4}]})",
                           "%PDF");
    };
    // `count` values joined by commas, each made by `make` from its number.
    const auto joined = [](int count, const std::function<QByteArray(int)> &make) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += (i ? "," : "") + make(i);
        return out;
    };
    const auto tinyKeys = [&](int count) {
        return joined(count, [](int i) { return "\"k" + QByteArray::number(i) + "\":0"; });
    };
    const auto filesOf = [&](int count) {
        return joined(
            count, [](int i) { return "\"acte" + QByteArray::number(i) + ".pdf\":\"vpfile:f0\""; });
    };
    // Each text within the limit, the list beyond what one item may keep.
    const QByteArray longText = '"' + QByteArray(ProgramFileReader::maxItemTextLength, 'a') + '"';
    const QByteArray longTexts =
        longText
            .repeated(int(ProgramFileReader::maxItemMemory / ProgramFileReader::maxItemTextLength) +
                      1)
            .replace("\"\"", "\",\"");
    const int keys = ProgramFileReader::maxObjectKeys;
    const QByteArray board = json::toStd(rawTypeOf(KindId::legalBoard)).c_str();

    const QString tooManyKeys =
        QStringLiteral("Programme trop grand : un ensemble de réglages compte plus de %1 "
                       "entrées, l'appli en importe %1 au plus.")
            .arg(keys);
    const auto itemTooLarge = [](int item) {
        return QStringLiteral(
                   "Programme trop grand : l'élément n° %1 est trop volumineux pour être "
                   "importé.")
            .arg(item);
    };
    const struct
    {
        const char *what;
        QByteArray file;
        QString error; // empty when accepted
    } cases[] = {
        {"long texts under an unknown kind's key",
         file(R"({"type":"x","notes":[)" + longTexts + "]}"), itemTooLarge(1)},
        {"long texts in a known kind's own keys",
         file(kTextItem + "}," + kTextItem + R"(,"text":"Bonjour","notes":[)" + longTexts + "]}"),
         itemTooLarge(2)},
        {"tiny keys under an unknown kind's key",
         file(R"({"type":"x","data":{)" + tinyKeys(keys + 1) + "}}"), itemTooLarge(1)},
        {"tiny keys of a known kind's item", file(kTextItem + "," + tinyKeys(keys + 1) + "}"),
         itemTooLarge(1)},
        {"tiny keys in a board's settings",
         file(R"({"type":")" + board + R"(","legal":{)" + tinyKeys(keys + 1) + "}}"), tooManyKeys},
        {"a board's files beyond the keys of one object",
         file(R"({"type":")" + board + R"(","_legalFiles":{)" + filesOf(keys + 1) + "}}"),
         tooManyKeys},
        {"tiny keys over the most items",
         file(joined(ProgramFileReader::maxItems,
                     [&](int) { return kTextItem + "," + tinyKeys(60) + "}"; })),
         kTooLarge},
        {"a board's files at the keys of one object",
         file(R"({"type":")" + board + R"(","_legalFiles":{)" + filesOf(keys) + "}}"),
         {}},
        {"a list of long texts within an item's share",
         file(R"({"type":"x","notes":[)" + longText.repeated(20).replace("\"\"", "\",\"") + "]}"),
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString error = errorOf([&] { importBytes(c.file); });
        EXPECT_EQ(error, c.error.isEmpty() ? QStringLiteral("<no error>") : c.error);
    }
}

// Whatever its shape and size, a hostile header costs at most four times its length while it is
// read: tiny keys spread over many items (each key takes far more memory than its text), lists of
// numbers or long texts under an item's own key and lists of numbers or empty objects in a board's
// settings are refused before they cost more, or come in when they cost little. A small header
// gets no more room for them than a large one.
TEST_F(ProgramTransferTest, AHostileHeaderCostsAtMostFourTimesItsLength)
{
    if (!test::HeapPeak::available()) GTEST_SKIP() << "the heap is counted under the sanitizer";
    const auto file = [](const QByteArray &items) {
        return programFile(R"({"format":"vitrel-pannex-programme","formatVersion":1,)"
                           R"("program":{"localId":"x","name":"Hall","items":[)" +
                           items + R"(]},"files":[]})");
    };
    constexpr qsizetype kMiB = qsizetype(1) << 20;
    // Each shape at about `bytes`: 1 MiB and 4 MiB, within the margin that a small header's
    // settings may take, and large enough that the header's own length bounds it.
    QByteArray tinyKeys;
    for (int i = 0; i < 50; ++i)
        tinyKeys += ",\"setting_number_" + QByteArray::number(i) + "\":0";
    const QByteArray tinyKeysItem = kTextItem + tinyKeys + "},";
    const auto tinyKeysOverItems = [&](qsizetype bytes) {
        const int items =
            int(std::min<qsizetype>(bytes / tinyKeysItem.size(), ProgramFileReader::maxItems - 1));
        return file(tinyKeysItem.repeated(items) + kTextItem + R"(})");
    };
    const auto numbers = [&](qsizetype bytes) {
        return file(kTextItem + R"(,"pad":[)" + QByteArray("1,").repeated(bytes / 2) + "1]}");
    };
    // Lists under the settings of a legal board, which its kind reads.
    const QByteArray board = json::toStd(rawTypeOf(KindId::legalBoard)).c_str();
    const auto inBoard = [&](const QByteArray &settings, const QByteArray &element,
                             qsizetype bytes) {
        return file(R"({"type":")" + board + R"(","legal":{")" + settings + R"(":[)" +
                    (element + ",").repeated(bytes / (element.size() + 1)) + element + "]}}");
    };
    const QByteArray longText = '"' + QByteArray(ProgramFileReader::maxItemTextLength, 'a') + '"';
    const auto longTexts = [&](qsizetype bytes) {
        return file(kTextItem + R"(,"notes":[)" +
                    longText.repeated(bytes / longText.size()).replace("\"\"", "\",\"") + "]}");
    };
    const QString itemTooLarge =
        QStringLiteral("Programme trop grand : l'élément n° 1 est trop volumineux pour être "
                       "importé.");
    const struct
    {
        const char *what;
        QByteArray file;
        QString error; // empty when accepted
    } cases[] = {
        {"tiny keys over many items, 1 MiB", tinyKeysOverItems(kMiB), kTooLarge},
        {"tiny keys over many items, 4 MiB", tinyKeysOverItems(4 * kMiB), kTooLarge},
        {"tiny keys over the most items", tinyKeysOverItems(64 * kMiB), kTooLarge},
        {"numbers under an item's own key, 1 MiB", numbers(kMiB), itemTooLarge},
        {"numbers under an item's own key, 4 MiB", numbers(4 * kMiB), itemTooLarge},
        {"numbers under an item's own key, 16 MiB", numbers(16 * kMiB), itemTooLarge},
        {"long texts under an item's own key, 1 MiB", longTexts(kMiB), {}},
        {"long texts under an item's own key, 4 MiB", longTexts(4 * kMiB), {}},
        {"long texts under an item's own key, 40 MB", longTexts(400 * longText.size()),
         itemTooLarge},
        {"numbers in a board's settings, 1 MiB", inBoard("pad", "1", kMiB), itemTooLarge},
        {"numbers in a board's settings, 4 MiB", inBoard("pad", "1", 4 * kMiB), itemTooLarge},
        {"empty documents of a board, 1 MiB", inBoard("documents", "{}", kMiB), itemTooLarge},
        {"empty documents of a board, 4 MiB", inBoard("documents", "{}", 4 * kMiB), itemTooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::HeapPeak heap;
        EXPECT_EQ(errorOf([&] { importBytes(c.file); }),
                  c.error.isEmpty() ? QStringLiteral("<no error>") : c.error);
        EXPECT_LE(heap.peakAbove(), 4 * std::size_t(c.file.size()));
    }
}

// The largest real items: a legal board of 20,000 documents, each with its file (as many as one
// object may list), and a birthday board of 10,000 people whose names are as long as the people
// list allows. Both keep their settings under the key their kind reads.
TEST_F(ProgramTransferTest, TheLargestRealItemsComeInWhole)
{
    constexpr int documents = ProgramFileReader::maxObjectKeys;
    constexpr int count = 10'000;
    const QString acte = source(QStringLiteral("acte.pdf"), "%PDF");
    LegalBoardConfig board = bench::largeLegalBoard(documents);
    // Each document has a file of its own name; all are the same one here.
    for (auto &file : board.files)
        file.second = acte;
    const Json people = bench::longBirthdayPeople(count);
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Mairie");
    playlist.items = {board.toItem(QStringLiteral("a"), QString()),
                      moduleItem(QStringLiteral("b"), rawTypeOf(KindId::birthdays), 20,
                                 {{"birthdays", {{"people", people}}}})};
    const QString exported = sources.filePath(QStringLiteral("mairie.vpprog"));
    awaitTask(ProgramTransfer::prepare(playlist, keys, kNow).writeTo(exported));

    const ProgramImport imported =
        awaitTask(ProgramTransfer::importFile(media, exported, {}, kNow));

    ASSERT_EQ(imported.program.items.size(), 2);
    const Json &extra = imported.program.items[0].extra;
    EXPECT_EQ(extra["legal"]["documents"].size(), std::size_t(documents));
    ASSERT_EQ(extra["_legalFiles"].size(), std::size_t(documents));
    EXPECT_EQ(
        readAll(json::toQString(extra["_legalFiles"]["document-19999.pdf"].get<std::string>())),
        "%PDF");
    EXPECT_EQ(imported.program.items[1].extra["birthdays"]["people"], people);
}

TEST_F(ProgramTransferTest, CarriedFileNamesGiveOnlyAnExtension)
{
    const struct
    {
        const char *name;
        const char *extension;
    } cases[] = {
        {"../../evil.MOV", ".mov"},
        {"a.tar.gz", ".gz"},
        {"photo.abcdefghi", ""},
        {"photo.abcdefgh", ".abcdefgh"},
        {"sans_point", ""},
        {"..\\..\\x.Jpg", ".jpg"},
        {"nom.", ""},
        {"image.jp g", ""},
        {"vidéo.MP4", ".mp4"},
    };
    const QRegularExpression uuidName(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    for (const auto &c : cases) {
        Json header = {{"format", "vitrel-pannex-programme"},
                       {"formatVersion", 1},
                       {"program",
                        {{"localId", "x"},
                         {"name", "P"},
                         {"items", {{{"type", "image"}, {"_localFilePath", "vpfile:f0"}}}}}},
                       {"files", {{{"id", "f0"}, {"name", c.name}, {"size", 2}}}}};
        const ProgramImport imported =
            importBytes(programFile(QByteArray::fromStdString(header.dump()), "ok"));
        const QString path = imported.program.items.value(0).localFilePath.value_or(QString());
        const QString fileName = path.mid(mediaFolder().size() + 1);
        EXPECT_TRUE(path.startsWith(mediaFolder() + u'/')) << c.name;
        EXPECT_TRUE(uuidName.match(fileName).hasMatch()) << c.name;
        EXPECT_EQ(fileName.mid(36), QString::fromUtf8(c.extension)) << c.name;
        EXPECT_EQ(readAll(path), "ok") << c.name;
    }
}

TEST_F(ProgramTransferTest, ReferencesThatDoNotResolveAreDropped)
{
    const Json header = {
        {"format", "vitrel-pannex-programme"},
        {"formatVersion", 1},
        {"program",
         {{"localId", "x"},
          {"name", "   "},
          {"lastSentVersion", "v9"},
          {"items",
           {{{"type", "image"}, {"_localFilePath", "vpfile:f7"}},
            {{"type", "image"}, {"_localFilePath", "/etc/passwd"}},
            {{"type", "image"},
             {"_localFilePath", 12},
             {"_meetingRoomBgImagePath", "vpfile:f0"},
             {"_legalFiles", {{"a.pdf", "vpfile:f0"}, {"b.pdf", "/home/x/secret"}}}}}},
          {"overlay", {{"logoLocalPath", "C:\\logo.png"}}}}},
        {"files", {"pas un objet", {{"id", "f0"}, {"name", "a.png"}, {"size", 1}}}}};
    const ProgramImport imported =
        importBytes(programFile(QByteArray::fromStdString(header.dump()), "z"));
    const QList<PlaylistItem> &items = imported.program.items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_FALSE(items[0].localFilePath);
    EXPECT_FALSE(items[1].localFilePath);
    EXPECT_FALSE(items[2].localFilePath);
    ASSERT_TRUE(items[2].meetingRoomBgImagePath);
    EXPECT_EQ(readAll(*items[2].meetingRoomBgImagePath), "z");
    EXPECT_EQ(items[2].extra["_legalFiles"].size(), 1u);
    EXPECT_EQ(items[2].extra["_legalFiles"]["a.pdf"].get<std::string>(),
              items[2].meetingRoomBgImagePath->toStdString());
    EXPECT_FALSE(imported.program.overlay.logoLocalPath);
    EXPECT_EQ(imported.program.name, QStringLiteral("Programme importé"));
    EXPECT_FALSE(imported.program.lastSentVersion);
    EXPECT_EQ(imported.fileCount, 1);
}

// Ids are not checked for repeats: a later file with the same id is the one references get, and
// both unpacked copies stay.
TEST_F(ProgramTransferTest, ALaterFileWithTheSameIdReplacesTheEarlierOne)
{
    const Json header = {
        {"format", "vitrel-pannex-programme"},
        {"formatVersion", 1},
        {"program",
         {{"localId", "x"}, {"items", {{{"type", "image"}, {"_localFilePath", "vpfile:f0"}}}}}},
        {"files",
         {{{"id", "f0"}, {"name", "a.jpg"}, {"size", 5}},
          {{"id", "f0"}, {"name", "b.png"}, {"size", 6}}}}};
    const ProgramImport imported =
        importBytes(programFile(QByteArray::fromStdString(header.dump()), "avant"
                                                                          "apres!"));
    ASSERT_EQ(imported.program.items.size(), 1);
    const QString path = imported.program.items[0].localFilePath.value_or(QString());
    EXPECT_TRUE(path.endsWith(QLatin1String(".png")));
    EXPECT_EQ(readAll(path), "apres!");
    EXPECT_EQ(imported.fileCount, 1);
    EXPECT_EQ(imported.unpackedFiles.size(), 2);
    EXPECT_EQ(mediaFiles().size(), 2);
}

// Every refused file leaves the media folder as it was, even after some media were unpacked.
TEST_F(ProgramTransferTest, RefusesBadFilesAndLeavesNoMediaBehind)
{
    const QString kept = media.newPath(QStringLiteral(".jpg"), QStringLiteral("déjà-là"));
    writeFile(kept, "garde");
    const QStringList before = mediaFiles();

    const auto header = [](Json version, Json files, Json program = {{"localId", "x"}}) {
        Json h = {{"format", "vitrel-pannex-programme"}};
        if (!version.is_discarded()) h["formatVersion"] = version;
        h["program"] = program;
        h["files"] = files;
        return QByteArray::fromStdString(h.dump());
    };
    const Json noVersion = Json(Json::value_t::discarded);
    const Json twoFiles = {{{"id", "f0"}, {"name", "a.jpg"}, {"size", 3}},
                           {{"id", "f1"}, {"name", "b.mp4"}, {"size", 10}}};
    const QByteArray good = header(1, Json::array());
    const QByteArray magic = "VITREL-PANNEX-PROGRAMME\n";
    QByteArray tooMany;
    {
        Json files = Json::array();
        for (int i = 0; i <= ProgramFileReader::maxFileEntries; ++i)
            files.push_back({{"id", "f"}, {"size", 0}});
        tooMany = header(1, files);
    }
    // Refused while parsing, before the rest of the header costs memory: the "format" after the
    // list is never reached (read after the whole parse, it would make this "not a programme").
    const QByteArray millionFiles = R"({"formatVersion":1,"program":{"localId":"x"},"files":[)" +
                                    QByteArray(R"({"id":"f","size":0},)").repeated(999'999) +
                                    R"({"id":"f","size":0}],"format":"autre"})";

    const struct
    {
        const char *what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"empty", QByteArray(), kNotAProgramme},
        {"shorter than the first line and length", magic + "1234567", kNotAProgramme},
        {"other text", "VITREL-PANNEX-PROGRAMMA\n" + bigEndian(good.size()) + good, kNotAProgramme},
        {"header length 0", programFile(good, {}, 0), kUnreadable},
        {"negative header length", programFile(good, {}, -1), kUnreadable},
        {"header length above 64 MiB", programFile(good, {}, 64 * 1024 * 1024 + 1), kUnreadable},
        {"header length past the end", programFile(good, {}, good.size() + 1), kUnreadable},
        {"header not UTF-8", programFile("{\"format\":\"\xff\"}"), kUnreadable},
        {"header not JSON", programFile("{\"format\":"), kUnreadable},
        {"header not an object", programFile("[1]"), kNotAProgramme},
        {"other format", programFile(R"({"format":"autre","formatVersion":1})"), kNotAProgramme},
        {"version 2", programFile(header(2, Json::array())), kNewer},
        {"version as text", programFile(header("1", Json::array())), kNewer},
        {"huge version", programFile(header(UINT64_MAX, Json::array())), kNewer},
        {"version missing", programFile(header(noVersion, Json::array())), kUnreadable},
        {"version 0", programFile(header(0, Json::array())), kUnreadable},
        {"version negative", programFile(header(-3, Json::array())), kUnreadable},
        {"program not an object", programFile(header(1, Json::array(), Json::array())),
         kNoProgramme},
        {"files not a list", programFile(header(1, Json::object())), kNoProgramme},
        {"size past the end", programFile(header(1, twoFiles), "abc" + QByteArray(9, 'x')),
         kIncomplete},
        {"size negative", programFile(header(1, {{{"id", "f0"}, {"size", -1}}})), kIncomplete},
        {"size overflowing the position",
         programFile(header(1, {{{"id", "f0"}, {"size", 3}}, {{"id", "f1"}, {"size", INT64_MAX}}}),
                     "abc"),
         kIncomplete},
        {"size not an integer", programFile(header(1, {{{"id", "f0"}, {"size", 1.5}}}), "a"),
         kIncomplete},
        {"id missing", programFile(header(1, {{{"size", 1}}}), "a"), kIncomplete},
        {"too many files", programFile(tooMany), kUnreadable},
        {"a million files", programFile(millionFiles), kUnreadable},
        {"unreadable programme",
         programFile(header(1, {{{"id", "f0"}, {"size", 3}}},
                            {{"localId", "x"}, {"items", {{{"type", "image"}}, 3}}}),
                     "abc"),
         QStringLiteral("Import impossible : ")},
    };
    for (const auto &c : cases) {
        const QString message = errorOf([&] { importBytes(c.bytes); });
        if (c.message.endsWith(QLatin1String(": "))) {
            EXPECT_TRUE(message.startsWith(c.message)) << c.what << ": " << message.toStdString();
        } else {
            EXPECT_EQ(message, c.message) << c.what;
        }
        EXPECT_EQ(mediaFiles(), before) << c.what;
    }
    EXPECT_EQ(readAll(kept), "garde");
}

TEST_F(ProgramTransferTest, AFileThatCannotBeOpenedFailsWithItsReason)
{
    const QString path = sources.filePath(QStringLiteral("absent.vpprog"));
    const QString message =
        errorOf([&] { awaitTask(ProgramTransfer::importFile(media, path, {}, kNow)); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Impossible de lire le fichier « ")))
        << message.toStdString();
}

TEST_F(ProgramTransferTest, AFailedStoreWriteTakesTheUnpackedMediaBack)
{
    const QString photo = source(QStringLiteral("photo.jpg"), "photo");
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Vitrine");
    playlist.items = {
        PlaylistItem::image({.id = QStringLiteral("a"), .durationSec = 5, .localFilePath = photo})};
    const QString exported = sources.filePath(QStringLiteral("vitrine.vpprog"));
    awaitTask(ProgramTransfer::prepare(playlist, keys, kNow).writeTo(exported));

    QList<SavedPlaylist> stored;
    const ProgramImport imported = awaitTask(
        ProgramTransfer::importAndStore(media, exported, {QStringLiteral("Vitrine")}, kNow,
                                        [&stored](SavedPlaylist program) -> QCoro::Task<> {
                                            stored.append(program);
                                            co_return;
                                        }));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, QStringLiteral("Vitrine (importé)"));
    EXPECT_EQ(mediaFiles().size(), 1);

    const QStringList before = mediaFiles();
    EXPECT_THROW(awaitTask(ProgramTransfer::importAndStore(media, exported, {}, kNow,
                                                           [](SavedPlaylist) -> QCoro::Task<> {
                                                               throw std::runtime_error(
                                                                   "disque plein");
                                                               co_return;
                                                           })),
                 std::runtime_error);
    EXPECT_EQ(mediaFiles(), before);
    EXPECT_EQ(imported.program.items.value(0).localFilePath.value_or(QString()),
              mediaFolder() + u'/' + before.value(0));
}

// A programme file in memory that notes, at each read of the carried files' bytes, what the
// media folder holds: what a program killed at that moment would leave there.
class WatchedProgramFile : public QBuffer
{
  public:
    QString folder;
    qint64 mediaStart = 0;
    QSet<QString> seen;
    // Runs there too, on the import's worker thread.
    std::function<void()> atMediaRead;

  protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (pos() >= mediaStart) {
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                seen.insert(name);
            if (atMediaRead) atMediaRead();
        }
        return QBuffer::readData(data, maxSize);
    }
};

// A carried file of carryingHeader, and the kind of the item that shows it.
struct Carried
{
    const char *type;
    const char *name;
    qint64 size;
};

// The header of a programme "Hall" with one item per carried file, each showing its file.
Json carryingHeader(std::initializer_list<Carried> carried)
{
    Json items = Json::array();
    Json files = Json::array();
    for (const Carried &file : carried) {
        const std::string id = test::numbered("f", files.size());
        items.push_back(
            {{"id", "i" + id}, {"type", file.type}, {"_localFilePath", "vpfile:" + id}});
        files.push_back({{"id", id}, {"name", file.name}, {"size", file.size}});
    }
    return {{"format", "vitrel-pannex-programme"},
            {"formatVersion", 1},
            {"program", {{"localId", "x"}, {"name", "Hall"}, {"items", items}}},
            {"files", files}};
}

// Killed while the second file is copied, after the first is whole, an import leaves no file
// under a media name, only temporary files that the next import removes.
TEST_F(ProgramTransferTest, UnpackedFilesTakeTheirNamesOnlyOnceAllAreWhole)
{
    const QByteArray video(3 * 1024 * 1024 + 5, 'v');
    const QByteArray photo(1024 * 1024 + 3, 'p');
    const QByteArray headerBytes = QByteArray::fromStdString(
        carryingHeader({{"video", "hall.mp4", video.size()}, {"image", "LOGO", photo.size()}})
            .dump());
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "whole");
        WatchedProgramFile file;
        file.folder = mediaFolder();
        file.mediaStart = 32 + headerBytes.size();
        // A failing file lacks the last byte of its second medium.
        file.setData(programFile(headerBytes, video + photo.chopped(fails ? 1 : 0)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ProgramImport imported;
        const test::RecordingFileFlush flush;
        const QString error = errorOf([&] {
            imported = ProgramFileReader::read(
                file, {},
                [&](const QString &extension, const QString &baseName) {
                    return media.newPath(extension, baseName);
                },
                kNow, flush);
        });
        EXPECT_EQ(error, fails ? kIncomplete : QStringLiteral("<no error>"));
        ASSERT_FALSE(file.seen.isEmpty());
        for (const QString &name : std::as_const(file.seen))
            EXPECT_TRUE(ProgramFileReader::isUnfinishedUnpacking(name)) << name.toStdString();
        if (fails) {
            EXPECT_EQ(mediaFiles(), QStringList());
            continue;
        }
        ASSERT_EQ(imported.unpackedFiles.size(), 2);
        EXPECT_EQ(readAll(imported.unpackedFiles[0]), video);
        EXPECT_EQ(readAll(imported.unpackedFiles[1]), photo);
        QStringList names;
        for (const QString &path : std::as_const(imported.unpackedFiles))
            names.append(QFileInfo(path).fileName());
        names.sort();
        EXPECT_EQ(mediaFiles(), names);
        for (const QString &path : std::as_const(imported.unpackedFiles))
            QFile::remove(path);
    }
}

TEST_F(ProgramTransferTest, AnImportRemovesWhatImportsCutShortLeft)
{
    const QString uuid = QStringLiteral("0e5ab1d2-1111-4222-8333-444455556666");
    // The temporary file of a copy, as the system names it when it cannot leave it unnamed.
    QString leftover;
    {
        QTemporaryFile temporary(media.newPath(QStringLiteral(".mp4"), uuid));
        temporary.setAutoRemove(false);
        ASSERT_TRUE(temporary.open());
        temporary.write("début de la vidéo");
        leftover = QFileInfo(temporary.fileName()).fileName();
    }
    // An hour before the import's own time.
    const QDateTime old = kNow.addSecs(-3600);
    const struct
    {
        QString name;
        bool old;
        bool removed;
    } cases[] = {
        {leftover, true, true},
        {uuid + QStringLiteral(".jpg.KqWzTb"), true, true},
        {QStringLiteral("1e5ab1d2-1111-4222-8333-444455556666.jpg.KqWzTb"), false, false},
        {QStringLiteral("2e5ab1d2-1111-4222-8333-444455556666.QwErTy"), true, true},
        // The six letters may all be small ones.
        {QStringLiteral("4e5ab1d2-1111-4222-8333-444455556666.mp4.kqwztb"), true, true},
        {QStringLiteral("5e5ab1d2-1111-4222-8333-444455556666.Kqwztb"), true, true},
        // May as well be a whole file with a six-letter extension.
        {QStringLiteral("3e5ab1d2-1111-4222-8333-444455556666.qwerty"), true, false},
        {uuid + QStringLiteral(".mp4"), true, false},
        {QStringLiteral("photo.jpg.KqWzTb"), true, false},
        {uuid + QStringLiteral(".jpg.KqWzT"), true, false},
    };
    for (const auto &c : cases) {
        const QString path = mediaFolder() + u'/' + c.name;
        if (!QFile::exists(path)) writeFile(path, "x");
        if (c.old) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    awaitTask(ProgramTransfer::importFile(media, emptyProgramme(), {}, kNow));
    for (const auto &c : cases)
        EXPECT_EQ(mediaFiles().contains(c.name), !c.removed) << c.name.toStdString();
}

// A documents folder at a path of the test's choosing.
class DocumentsAt final : public DocumentsFolder
{
  public:
    explicit DocumentsAt(QString path) : m_path(std::move(path)) {}
    QString path() const override { return m_path; }

  private:
    QString m_path;
};

QSet<QString> referencedBy(const QList<SavedPlaylist> &stored)
{
    QSet<QString> names;
    for (const SavedPlaylist &programme : stored)
        ImportJournal::addReferencedNames(programme, names);
    return names;
}

ProgramTransfer::StoreProgram storingInto(QList<SavedPlaylist> &stored)
{
    return [&stored](SavedPlaylist program) -> QCoro::Task<> {
        stored.append(std::move(program));
        co_return;
    };
}

ProgramTransfer::StoredFiles referencing(const QList<SavedPlaylist> &stored)
{
    return [&stored]() -> QCoro::Task<QSet<QString>> { co_return referencedBy(stored); };
}

// What a program killed at one moment of an import leaves: the media folder with the records of
// imports (their locks went with the process), and the stored programmes.
struct Killed
{
    QString moment;
    std::shared_ptr<QTemporaryDir> documents;
    QList<SavedPlaylist> stored;
};

Killed killedNow(const QString &moment, const QString &mediaFolder,
                 const QList<SavedPlaylist> &stored)
{
    Killed killed{moment, std::make_shared<QTemporaryDir>(), stored};
    const QString copy = killed.documents->filePath(QStringLiteral("vitrel_media"));
    for (const QString &sub : {QString(), QStringLiteral("/.imports")}) {
        QDir().mkpath(copy + sub);
        for (const QString &name : QDir(mediaFolder + sub).entryList(QDir::Files | QDir::Hidden)) {
            if (!name.endsWith(QLatin1String(".lock")))
                QFile::copy(mediaFolder + sub + u'/' + name, copy + sub + u'/' + name);
        }
    }
    return killed;
}

// Killed at any read of the carried files, before or after the store has the programme, an
// import leaves the next one what it needs to remove every file it made that nothing refers to,
// and nothing else.
TEST_F(ProgramTransferTest, AnImportKilledAtAnyMomentLeavesTheNextNothingUnreferenced)
{
    // Not the import's to remove: a photo the user picked, a medium of a stored programme and a
    // whole file that no record names.
    const QString older = QStringLiteral("0e5ab1d2-1111-4222-8333-444455556666.jpg");
    const QStringList before = {older, QStringLiteral("1e5ab1d2-1111-4222-8333-444455556666.mp4"),
                                QStringLiteral("photo.jpg")};
    for (const QString &name : before)
        writeFile(media.newPath({}, name), name.toUtf8());
    SavedPlaylist earlier;
    earlier.localId = QStringLiteral("p0");
    earlier.name = QStringLiteral("Ancien");
    earlier.items = {PlaylistItem::image(
        {.id = QStringLiteral("a"), .durationSec = 5, .localFilePath = media.newPath({}, older)})};
    QList<SavedPlaylist> stored = {earlier};

    const QByteArray video(3 * 1024 * 1024 + 5, 'v');
    const QByteArray photo(1000, 'p');
    const QByteArray pdf(2000, 'd');
    Json header = carryingHeader({{"video", "hall.mp4", video.size()},
                                  {"image", "logo.png", photo.size()},
                                  {"image", "cgv.pdf", pdf.size()}});
    // The document is one of the item's files, as a legal board keeps them.
    Json &document = header["program"]["items"][2];
    document["_legalFiles"] = {{"cgv.pdf", document["_localFilePath"]}};
    document.erase("_localFilePath");
    const QByteArray headerBytes = QByteArray::fromStdString(header.dump());
    std::vector<Killed> kills;
    const ProgramTransfer::OpenSource open = sourceOf([&]() -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<WatchedProgramFile>();
        file->folder = mediaFolder();
        file->mediaStart = 32 + headerBytes.size();
        file->setData(programFile(headerBytes, video + photo + pdf));
        file->atMediaRead = [&, file = file.get()] {
            kills.push_back(
                killedNow(QStringLiteral("lecture à %1").arg(file->pos()), mediaFolder(), stored));
        };
        file->open(QIODevice::ReadOnly);
        return file;
    });
    const ProgramImport imported = awaitTask(ProgramTransfer::importAndStore(
        media, open, {}, kNow,
        [&](SavedPlaylist program) -> QCoro::Task<> {
            kills.push_back(
                killedNow(QStringLiteral("avant l'enregistrement"), mediaFolder(), stored));
            stored.append(std::move(program));
            kills.push_back(
                killedNow(QStringLiteral("après l'enregistrement"), mediaFolder(), stored));
            co_return;
        },
        referencing(stored)));
    ASSERT_EQ(imported.unpackedFiles.size(), 3);
    ASSERT_GE(kills.size(), 5u);

    for (const Killed &killed : kills) {
        SCOPED_TRACE(killed.moment.toStdString());
        const QString folder = killed.documents->filePath(QStringLiteral("vitrel_media"));
        const auto files = [&folder] {
            return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        };
        const QSet<QString> referenced = referencedBy(killed.stored);
        QStringList kept;
        for (const QString &name : files()) {
            if (referenced.contains(name) || before.contains(name)) kept.append(name);
        }
        DocumentsAt documentsThen(killed.documents->path());
        const MediaStore mediaThen(documentsThen);
        QList<SavedPlaylist> storedThen = killed.stored;
        awaitTask(ProgramTransfer::importAndStore(mediaThen, emptyProgramme(), {}, kNow,
                                                  storingInto(storedThen),
                                                  referencing(storedThen)));
        EXPECT_EQ(files(), kept);
        for (const QString &name : before)
            EXPECT_EQ(readAll(folder + u'/' + name), name.toUtf8());
        EXPECT_EQ(QDir(folder + QStringLiteral("/.imports")).entryList(QDir::Files | QDir::Hidden),
                  QStringList());
    }
    // Stored, the imported files are all referenced, the document through its item's files.
    EXPECT_EQ(kills.back().stored.size(), 2);
    EXPECT_EQ(QDir(kills.back().documents->filePath(QStringLiteral("vitrel_media")))
                  .entryList(QDir::Files | QDir::Hidden)
                  .size(),
              before.size() + imported.unpackedFiles.size());
}

// A programme file whose reading stops at `gateAt` until the gate is opened.
class GatedProgramFile : public QBuffer
{
  public:
    GatedProgramFile(std::atomic<bool> &reached, QSemaphore &gate)
        : m_reached(reached), m_gate(gate)
    {}
    qint64 gateAt = 0;

  protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_reached && pos() >= gateAt) {
            m_reached = true;
            m_gate.acquire();
        }
        return QBuffer::readData(data, maxSize);
    }

  private:
    std::atomic<bool> &m_reached;
    QSemaphore &m_gate;
};

// An import started beside a long copy, however long after the copy's files were last written,
// leaves them alone, and the copy's import succeeds.
TEST_F(ProgramTransferTest, ARunningImportKeepsItsFilesFromAnotherImportsCleaning)
{
    // The first copy holds a worker while it waits: the second needs another.
    QThreadPool &pool = workerPool();
    if (pool.maxThreadCount() < 2) pool.setMaxThreadCount(2);
    const QByteArray photo(1000, 'p');
    const QByteArray video(3 * 1024 * 1024, 'v');
    const QByteArray headerBytes = QByteArray::fromStdString(
        carryingHeader({{"image", "logo.png", photo.size()}, {"video", "hall.mp4", video.size()}})
            .dump());
    std::atomic<bool> reached = false;
    QSemaphore gate;
    // Opened whatever happens, or the worker would wait for ever.
    const std::shared_ptr<void> opener(nullptr, [&gate](void *) { gate.release(); });
    const ProgramTransfer::OpenSource open = sourceOf([&]() -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<GatedProgramFile>(reached, gate);
        // In the middle of the video, the photo whole.
        file->gateAt = 32 + headerBytes.size() + photo.size() + 1024 * 1024;
        file->setData(programFile(headerBytes, photo + video));
        file->open(QIODevice::ReadOnly);
        return file;
    });
    QList<SavedPlaylist> stored;
    QCoro::Task<ProgramImport> first =
        ProgramTransfer::importAndStore(media, open, {}, kNow, storingInto(stored));
    ASSERT_EVENTUALLY(reached.load(), 30000);
    const QStringList copying = mediaFiles();
    ASSERT_EQ(copying.size(), 2);

    awaitTask(ProgramTransfer::importFile(media, emptyProgramme(), {},
                                          QDateTime::currentDateTime().addDays(1)));
    EXPECT_EQ(mediaFiles(), copying);

    gate.release();
    const ProgramImport imported = awaitTask(std::move(first));
    ASSERT_EQ(imported.unpackedFiles.size(), 2);
    EXPECT_EQ(readAll(imported.unpackedFiles[0]), photo);
    EXPECT_EQ(readAll(imported.unpackedFiles[1]), video);
    EXPECT_EQ(stored.size(), 1);
}

// A power loss keeps what reached the disk: before the store names the imported files, the record
// naming each file is flushed before that file's first byte, each file is flushed under its
// temporary name (before its rename), and the media folder once all are named. Each event is
// shown with the number of files then in the media folder.
TEST_F(ProgramTransferTest, AnImportFlushesItsRecordEachFileThenTheFolderBeforeTheStore)
{
    const auto flush = std::make_shared<test::RecordingFileFlush>();
    const MediaStore flushed(documents, flush);
    QList<int> filesAt;
    flush->answer = [&](const QString &) {
        filesAt.append(int(mediaFiles().size()));
        return 0;
    };
    const QByteArray video(3 * 1024 * 1024 + 5, 'v');
    const QByteArray photo(1000, 'p');
    const QByteArray headerBytes = QByteArray::fromStdString(
        carryingHeader({{"video", "hall.mp4", video.size()}, {"image", "logo.png", photo.size()}})
            .dump());
    const QString path =
        source(QStringLiteral("hall.vpprog"), programFile(headerBytes, video + photo));
    QList<SavedPlaylist> stored;
    const ProgramImport imported = awaitTask(ProgramTransfer::importAndStore(
        flushed, path, {}, kNow, [&](SavedPlaylist program) -> QCoro::Task<> {
            flush->note(QStringLiteral("store"));
            stored.append(std::move(program));
            co_return;
        }));
    ASSERT_EQ(imported.unpackedFiles.size(), 2);
    ASSERT_EQ(stored.size(), 1);

    const QRegularExpression temporary(QStringLiteral("\\.[A-Za-z]{6}$"));
    QStringList seen;
    const QStringList events = flush->events();
    ASSERT_EQ(events.size(), filesAt.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        QString event = events[i];
        event.replace(mediaFolder() + QStringLiteral("/.imports"), QStringLiteral("<imports>"));
        event.replace(QRegularExpression(QStringLiteral("<imports>/[^/]+\\.journal$")),
                      QStringLiteral("<imports>/<record>"));
        for (qsizetype f = 0; f < imported.unpackedFiles.size(); ++f) {
            const QString name = imported.unpackedFiles[f];
            if (event == QStringLiteral("file ") + name)
                event = QStringLiteral("file <%1>").arg(f);
            else if (event.startsWith(QStringLiteral("file ") + name + u'.') &&
                     temporary.match(event).hasMatch())
                event = QStringLiteral("file <%1>~").arg(f);
        }
        event.replace(mediaFolder(), QStringLiteral("<media>"));
        event.replace(QDir(documents.path()).absolutePath(), QStringLiteral("<documents>"));
        seen.append(event + QStringLiteral(" [%1]").arg(filesAt[i]));
    }
    EXPECT_EQ(seen, (QStringList{
                        // The folders the import made, each in its parent, then the record's name.
                        QStringLiteral("folder <documents> [0]"),
                        QStringLiteral("folder <media> [0]"),
                        QStringLiteral("folder <imports> [0]"),
                        QStringLiteral("file <imports>/<record> [0]"),
                        QStringLiteral("file <0>~ [1]"),
                        QStringLiteral("file <imports>/<record> [1]"),
                        QStringLiteral("file <1>~ [2]"),
                        QStringLiteral("folder <media> [2]"),
                        QStringLiteral("store [2]"),
                    }));
}

// A flush that fails fails the import with its reason, before the store is asked, and leaves no
// file and no record behind: what was not on the disk is not named.
TEST_F(ProgramTransferTest, AFailedFlushFailsTheImportAndLeavesNothing)
{
    const QByteArray photo(1000, 'p');
    const QString path =
        source(QStringLiteral("hall.vpprog"),
               programFile(QByteArray::fromStdString(
                               carryingHeader({{"image", "logo.png", photo.size()}}).dump()),
                           photo));
    const QString imports = mediaFolder() + QStringLiteral("/.imports");
    ASSERT_TRUE(QDir().mkpath(imports));
    const struct
    {
        const char *what;
        std::function<bool(const QString &event)> fails;
        QRegularExpression named;
    } cases[] = {
        {"the record", [](const QString &event) { return event.endsWith(u".journal"); },
         QRegularExpression(QStringLiteral("/\\.imports/[^/]+\\.journal$"))},
        {"a carried file",
         [](const QString &event) {
             return event.startsWith(u"file ") && !event.endsWith(u".journal");
         },
         QRegularExpression(QStringLiteral("/vitrel_media/[0-9a-f-]{36}\\.png$"))},
        {"the media folder",
         [this](const QString &event) {
             return event == QStringLiteral("folder ") + mediaFolder();
         },
         QRegularExpression(QStringLiteral("/vitrel_media$"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto flush = std::make_shared<test::RecordingFileFlush>();
        flush->answer = [&c](const QString &event) { return c.fails(event) ? EIO : 0; };
        const MediaStore flushed(documents, flush);
        QList<SavedPlaylist> stored;
        const QString message = errorOf([&] {
            awaitTask(
                ProgramTransfer::importAndStore(flushed, path, {}, kNow, storingInto(stored)));
        });
        const QString start =
            QStringLiteral("Import impossible : Impossible d'écrire le fichier « ");
        const QString end =
            QStringLiteral(" » : erreur de lecture ou d'écriture du disque (erreur système %1)")
                .arg(EIO);
        ASSERT_TRUE(message.startsWith(start) && message.endsWith(end)) << message.toStdString();
        EXPECT_TRUE(c.named.match(message.mid(start.size()).chopped(end.size())).hasMatch())
            << message.toStdString();
        EXPECT_EQ(stored.size(), 0);
        EXPECT_EQ(mediaFiles(), QStringList());
        EXPECT_EQ(QDir(imports).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

} // namespace
} // namespace vp
