#include "services/storage/import_journal.h"

#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vp {
namespace {

using test::writeFile;

const QString kVideo = QStringLiteral("0e5ab1d2-1111-4222-8333-444455556666.mp4");
const QString kPhoto = QStringLiteral("1e5ab1d2-1111-4222-8333-444455556666.jpg");

class ImportJournalTest : public ::testing::Test
{
  protected:
    QTemporaryDir media;

    QString pathOf(const QString &name) const { return media.filePath(name); }
    QStringList files() const
    {
        return QDir(media.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList records() const
    {
        return QDir(ImportJournal::folderIn(media.path()))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// The lock is what tells a running import from one that is gone: a record is left alone while
// its process lives, however old, and is the next import's once the process was killed.
TEST_F(ImportJournalTest, ARecordIsLeftAloneWhileItsProcessLivesAndCleanedOnceItIsKilled)
{
    for (const QString &name : {kVideo, kPhoto, kVideo + QStringLiteral(".Kqwztb")})
        writeFile(pathOf(name), "x");
    const QStringList before = files();

    QProcess recorder;
    recorder.start(QStringLiteral(VP_IMPORT_RECORDER), {media.path(), kVideo, kPhoto});
    ASSERT_TRUE(recorder.waitForReadyRead(30000)) << recorder.readAllStandardError().toStdString();
    ASSERT_EQ(recorder.readAllStandardOutput(), QStringLiteral("prêt\n").toUtf8());

    ImportJournal::Leftovers running = ImportJournal::findLeftovers(media.path());
    EXPECT_FALSE(running.hasNamedFiles());
    EXPECT_EQ(running.clean(QSet<QString>()), 0);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(ImportJournal::recordedNames(media.path()), (QSet<QString>{kVideo, kPhoto}));

    recorder.kill();
    ASSERT_TRUE(recorder.waitForFinished(30000));
    ImportJournal::Leftovers left = ImportJournal::findLeftovers(media.path());
    EXPECT_TRUE(left.hasNamedFiles());
    // The photo is referenced by a stored programme.
    EXPECT_EQ(left.clean(QSet<QString>{kPhoto}), 2);
    EXPECT_EQ(files(), QStringList{kPhoto});
    EXPECT_EQ(records(), QStringList());
}

// A record is only ever trusted with the names an import gives, each on a whole line.
TEST_F(ImportJournalTest, OnlyWholeLinesNamingUnpackedFilesAreRemoved)
{
    const QString unfinished = QStringLiteral("2e5ab1d2-1111-4222-8333-444455556666.png");
    const QStringList kept = {QStringLiteral("photo.jpg"), QStringLiteral("notes"),
                              QStringLiteral("0E5AB1D2-1111-4222-8333-444455556666.mp4"),
                              unfinished};
    for (const QString &name : kept + QStringList{kVideo})
        writeFile(pathOf(name), "x");
    ASSERT_TRUE(QDir().mkpath(ImportJournal::folderIn(media.path())));
    writeFile(ImportJournal::folderIn(media.path()) + QStringLiteral("/a.journal"),
              "photo.jpg\n../notes\n\n0E5AB1D2-1111-4222-8333-444455556666.mp4\n" +
                  kVideo.toUtf8() + "\n" + unfinished.toUtf8());

    ImportJournal::Leftovers left = ImportJournal::findLeftovers(media.path());
    EXPECT_EQ(left.clean(QSet<QString>()), 1);
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(records(), QStringList());
}

// Without the store's answer nothing under a media name can be proven unused: it stays, and so
// does its record, for a later import.
TEST_F(ImportJournalTest, WithoutTheStoreNamedFilesAndTheirRecordStay)
{
    const QString temporary = kVideo + QStringLiteral(".Kqwztb");
    writeFile(pathOf(kVideo), "x");
    writeFile(pathOf(temporary), "x");
    {
        ImportJournal journal(media.path());
        journal.record(pathOf(kVideo));
    }
    ImportJournal::Leftovers unknown = ImportJournal::findLeftovers(media.path());
    EXPECT_EQ(unknown.clean(std::nullopt), 1);
    EXPECT_EQ(files(), QStringList{kVideo});

    ImportJournal::Leftovers known = ImportJournal::findLeftovers(media.path());
    EXPECT_EQ(known.clean(QSet<QString>()), 1);
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(records(), QStringList());
}

} // namespace
} // namespace vp
