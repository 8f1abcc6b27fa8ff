/*
 * Checks MediaStore, which keeps media copies in a "vitrel_media" folder inside a documents
 * folder. The tests cover picking the extension, copying a file or writing bytes under a chosen
 * base name, making paths, choosing a free base name, deleting only its own copies and testing for
 * a file. Errors are checked as MediaStoreError carrying French messages with the system error
 * number. A fixture gives a temporary documents folder and a separate source folder. awaitTask
 * runs each coroutine to completion and rethrows its error. A RecordingFileFlush given to the
 * store logs each flush of a file or folder, so the tests can check the order of flushes and force
 * any of them to fail.
 */
#include "services/storage/media_store.h"

#include "support/await_task.h"
#include "support/file_contents.h"
#include "support/recording_file_flush.h"
#include "support/temp_documents_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <memory>

namespace vp {
namespace {

using test::awaitTask;
using test::readAll;
using test::writeFile;

// The extension keeps its dot and is lower-cased. Only the last path part counts, and a trailing
// dot or no dot gives an empty string.
TEST(MediaStoreExtension, ComesFromTheFileNameOnlyLowerCased)
{
    const struct
    {
        const char *path;
        const char *extension;
    } cases[] = {
        {"A.JPG", ".jpg"},
        {"/home/jean/Vidéos/clip.MoV", ".mov"},
        {"archive.tar.gz", ".gz"},
        {"photos.2024/IMG", ""},
        {"/home/jean.dupont/photo", ""},
        {"sans_extension", ""},
        {"fini_par_un_point.", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MediaStore::extensionOf(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.extension))
            << c.path;
    }
}

class MediaStoreTest : public ::testing::Test
{
  protected:
    // documents is declared before media, so it already exists when media is built from it.
    test::TempDocumentsFolder documents;
    MediaStore media{documents};
    QTemporaryDir sources;

    QString folder() const { return documents.path() + QStringLiteral("/vitrel_media"); }
    QString source(const QString &name, const QByteArray &content)
    {
        const QString path = sources.filePath(name);
        writeFile(path, content);
        return path;
    }
    // Hidden and system entries are listed too, so a leftover file of any kind would show up.
    QStringList folderEntries() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

// The base name gets the source's lower-cased extension, or none when the source has none.
TEST_F(MediaStoreTest, PersistCopiesUnderTheBaseNameWithTheSourceExtension)
{
    const struct
    {
        const char *sourceName;
        const char *expectedName;
    } cases[] = {
        {"A.JPG", "img_1.jpg"},
        {"sans_extension", "img_1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sourceName);
        const QByteArray content = QByteArray("contenu de ") + c.sourceName;
        const QString path = awaitTask(media.persist(
            source(QString::fromUtf8(c.sourceName), content), QStringLiteral("img_1")));
        EXPECT_EQ(path, folder() + QLatin1Char('/') + QString::fromUtf8(c.expectedName));
        EXPECT_EQ(readAll(path), content);
    }
    // No temporary file is left beside the copies.
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("img_1"), QStringLiteral("img_1.jpg")}));
}

// b.PNG lands on the same logo.png as a.png and replaces its contents. Persisting the stored file
// onto itself keeps its data.
TEST_F(MediaStoreTest, PersistingAgainReplacesTheFileAndAFileOntoItselfIsKept)
{
    const QString first = awaitTask(
        media.persist(source(QStringLiteral("a.png"), "premier"), QStringLiteral("logo")));
    const QString second =
        awaitTask(media.persist(source(QStringLiteral("b.PNG"), "second"), QStringLiteral("logo")));
    EXPECT_EQ(first, second);
    EXPECT_EQ(readAll(second), "second");

    const QString again = awaitTask(media.persist(second, QStringLiteral("logo")));
    EXPECT_EQ(again, second);
    EXPECT_EQ(readAll(again), "second");
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("logo.png")});
}

// The failed copy must leave the earlier v.mp4 intact. The message shows the native path and
// ENOENT's number.
TEST_F(MediaStoreTest, AMissingSourceFailsAndLeavesTheOldFile)
{
    const QString kept =
        awaitTask(media.persist(source(QStringLiteral("v.mp4"), "vidéo"), QStringLiteral("v")));
    try {
        awaitTask(
            media.persist(sources.filePath(QStringLiteral("disparu.mp4")), QStringLiteral("v")));
        FAIL() << "a missing source was copied";
    } catch (const MediaStoreError &error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Impossible de lire le fichier « %1 » : fichier ou dossier "
                           "introuvable (erreur système %2)")
                .arg(QDir::toNativeSeparators(sources.filePath(QStringLiteral("disparu.mp4"))))
                .arg(ENOENT));
    }
    EXPECT_EQ(readAll(kept), "vidéo");
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("v.mp4")});
}

// A target that cannot be written is said in French: never the system's or Qt's English.
TEST_F(MediaStoreTest, ATargetThatCannotBeWrittenIsSaidInFrench)
{
    // A folder at the target path makes writing impossible, which brings out the write error.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/photo.jpg")));
    try {
        awaitTask(media.persistBytes("jpeg", QStringLiteral("photo")));
        FAIL() << "wrote onto a folder";
    } catch (const MediaStoreError &error) {
        const QString prefix =
            QStringLiteral("Impossible d'écrire le fichier « %1 » : ")
                .arg(QDir::toNativeSeparators(folder() + QStringLiteral("/photo.jpg")));
        EXPECT_TRUE(error.message().startsWith(prefix)) << error.what();
        EXPECT_FALSE(error.message().contains(QStringLiteral("directory"), Qt::CaseInsensitive))
            << error.what();
    }
}

TEST_F(MediaStoreTest, PersistBytesAlwaysWritesAJpgFile)
{
    // PNG bytes still get a .jpg name, and the bytes are written unchanged.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const QString path = awaitTask(media.persistBytes(png, QStringLiteral("capture")));
    EXPECT_EQ(path, folder() + QStringLiteral("/capture.jpg"));
    EXPECT_EQ(readAll(path), png);
}

TEST_F(MediaStoreTest, NewPathMakesTheFolderButNoFile)
{
    // The extension is passed with its dot. An empty extension gives a bare base name.
    const QString path = media.newPath(QStringLiteral(".pdf"), QStringLiteral("doc"));
    EXPECT_EQ(path, folder() + QStringLiteral("/doc.pdf"));
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_EQ(media.newPath(QString(), QStringLiteral("brut")), folder() + QStringLiteral("/brut"));
}

TEST_F(MediaStoreTest, AFolderThatCannotBeMadeIsReported)
{
    // A file where the media folder should be.
    writeFile(folder(), "pas un dossier");
    // newPath fails at once, while persistBytes fails through its task.
    EXPECT_THROW(media.newPath(QStringLiteral(".jpg"), QStringLiteral("x")), MediaStoreError);
    EXPECT_THROW(awaitTask(media.persistBytes("x", QStringLiteral("x"))), MediaStoreError);
}

TEST_F(MediaStoreTest, AFreeBaseNameSkipsFilesOfTheFolderAndReservedNames)
{
    // doc_1.pdf exists on disk, which blocks the base name doc_1.
    writeFile(media.newPath(QStringLiteral(".pdf"), QStringLiteral("doc_1")), "déjà là");
    // The same base with another extension takes nothing.
    writeFile(media.newPath(QStringLiteral(".png"), QStringLiteral("doc_3")), "autre type");
    const struct
    {
        QStringList candidates;
        QStringList reserved;
        const char *expected;
    } cases[] = {
        {{"doc_1", "doc_2"}, {}, "doc_2"},
        {{"doc_2", "doc_3"}, {"doc_2.pdf"}, "doc_3"},
        {{"doc_1", "doc_2", "doc_4"}, {"doc_2.pdf"}, "doc_4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // next counts how many candidates were drawn, which shows the generator stops at the first
        // free one.
        qsizetype next = 0;
        // The reserved check receives the whole file name with its extension, such as "doc_2.pdf".
        // The cases give doc_1 on disk → doc_2, doc_2 reserved → doc_3, and both blocked → doc_4.
        const QString base =
            media.freeBaseName([&] { return c.candidates.at(next++); }, QStringLiteral(".pdf"),
                               [&](const QString &name) { return c.reserved.contains(name); });
        EXPECT_EQ(base, QString::fromUtf8(c.expected));
        EXPECT_EQ(next, c.candidates.size());
    }
}

TEST_F(MediaStoreTest, DroppingACopyDeletesOnlyAFileOfTheFolder)
{
    const QString copy = awaitTask(
        media.persist(source(QStringLiteral("note.pdf"), "copie"), QStringLiteral("doc_1")));
    const QString outside = source(QStringLiteral("original.pdf"), "original");
    const QString beside = documents.path() + QStringLiteral("/vitrel_media_autre.pdf");
    writeFile(beside, "voisin");

    // Only the copy inside the folder is deleted. The outside source, a sibling whose name starts
    // like the folder's and a path that climbs out through ".." are all left. A second drop and an
    // empty path change nothing.
    media.dropCopy(copy);
    media.dropCopy(outside);
    media.dropCopy(beside);
    media.dropCopy(folder() + QStringLiteral("/sous/../../vitrel_media_autre.pdf"));
    media.dropCopy(copy); // already gone
    media.dropCopy(QString());

    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(readAll(outside), "original");
    EXPECT_EQ(readAll(beside), "voisin");
}

TEST_F(MediaStoreTest, HasFileOnlyForAFileOnTheDisk)
{
    // hasFile is true only for an existing file. A folder, an absent file and an empty path all
    // give false.
    const QString file = media.newPath(QStringLiteral(".jpg"), QStringLiteral("photo"));
    writeFile(file, "jpeg");
    const struct
    {
        QString path;
        bool there;
    } cases[] = {
        {file, true},
        {folder(), false},
        {folder() + QStringLiteral("/absente.jpg"), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MediaStore::hasFile(c.path), c.there) << c.path.toStdString();
}

// What the media folder writes is on the disk, and so is its name, before the path is given back
// to be stored: the file first, while no file has its name yet, then the folder (after the
// documents folder, when the media folder was made for it). A flush that fails leaves nothing
// under the name and says why in French. Media picked into a programme come in through persist.
TEST_F(MediaStoreTest, AWrittenFileAndThenItsFolderAreFlushedBeforeThePathIsGiven)
{
    const QString photo = source(QStringLiteral("vitrine.jpg"), "photo");
    const struct
    {
        const char *road;
        // Both write roads must follow the same flush order.
        std::function<QCoro::Task<QString>(const MediaStore &)> write;
    } roads[] = {
        {"persist",
         [&photo](const MediaStore &store) { return store.persist(photo, QStringLiteral("m")); }},
        {"persistBytes",
         [](const MediaStore &store) { return store.persistBytes("photo", QStringLiteral("m")); }},
    };
    const QString target = folder() + QStringLiteral("/m.jpg");
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        // The folder is removed once per road, so only the first round, the one with no failure,
        // starts fresh. Later rounds reuse the folder.
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        for (const QString &failing :
             {QString(), QStringLiteral("file"), QStringLiteral("folder")}) {
            SCOPED_TRACE(failing.toStdString());
            QFile::remove(target);
            // fresh decides whether a flush of the documents folder is expected between the file
            // flush and the media folder flush.
            const bool fresh = !QFileInfo::exists(folder());
            const auto flush = std::make_shared<test::RecordingFileFlush>();
            QStringList named;
            // Before each flush this records whether the target name exists yet. It answers EIO
            // when the event starts with the failing word and a space. The empty failing value
            // matches no event.
            flush->answer = [&](const QString &event) {
                named.append(QFileInfo::exists(target) ? QStringLiteral("named")
                                                       : QStringLiteral("unnamed"));
                return event.startsWith(failing + u' ') ? EIO : 0;
            };
            const MediaStore flushed(documents, flush);
            QString message;
            try {
                EXPECT_EQ(awaitTask(road.write(flushed)), target);
            } catch (const MediaStoreError &error) {
                message = error.message();
            }
            // The expected order is the file, then the media folder, and when the folder was new,
            // the documents folder in between.
            QStringList expected = {QStringLiteral("file ") + target,
                                    QStringLiteral("folder ") + folder()};
            if (fresh) expected.insert(1, QStringLiteral("folder ") + documents.path());
            EXPECT_EQ(flush->events(),
                      failing == QStringLiteral("file") ? expected.mid(0, 1) : expected);
            // At the first flush the target must not exist yet, so the data is flushed before it
            // takes its final name.
            EXPECT_EQ(named.value(0), QStringLiteral("unnamed"));
            if (failing.isEmpty()) {
                EXPECT_TRUE(fresh);
                EXPECT_EQ(named.size(), expected.size());
                EXPECT_EQ(named.mid(1), QStringList(expected.size() - 1, QStringLiteral("named")));
                EXPECT_EQ(readAll(target), "photo");
                continue;
            }
            // A failed flush reports the target path as given, with EIO's number.
            EXPECT_EQ(message,
                      QStringLiteral("Impossible d'écrire le fichier « %1 » : erreur de lecture ou "
                                     "d'écriture du disque (erreur système %2)")
                          .arg(target)
                          .arg(EIO));
            // After a failure the folder must hold no file, not even one under another name.
            EXPECT_EQ(folderEntries(), QStringList());
        }
    }
}

// A documents folder that is not there yet is made with the media folder, and each folder made
// has its name flushed in the one that holds it, from the outermost folder that was there.
TEST_F(MediaStoreTest, EveryFolderMadeForAFileHasItsNameFlushed)
{
    // The documents path points at a folder that does not exist yet.
    class MissingDocuments final : public DocumentsFolder
    {
      public:
        QString at;
        QString path() const override { return at; }
    };
    MissingDocuments missing;
    missing.at = sources.filePath(QStringLiteral("Documents"));
    const auto flush = std::make_shared<test::RecordingFileFlush>();
    const MediaStore made(missing, flush);
    const QString target = awaitTask(made.persistBytes("photo", QStringLiteral("m")));
    const auto absolute = [](const QString &path) { return QFileInfo(path).absoluteFilePath(); };
    // Each folder made is flushed in its parent, starting from the existing sources folder and
    // moving inward to Documents and then the media folder. Paths are compared in absolute form.
    EXPECT_EQ(flush->events(),
              (QStringList{QStringLiteral("file ") + absolute(target),
                           QStringLiteral("folder ") + absolute(sources.path()),
                           QStringLiteral("folder ") + absolute(missing.at),
                           QStringLiteral("folder ") + absolute(made.folderPath())}));
    EXPECT_EQ(readAll(target), "photo");
}

} // namespace
} // namespace vp
