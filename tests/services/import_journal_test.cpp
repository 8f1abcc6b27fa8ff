#include "services/storage/import_journal.h"

#include "support/file_contents.h"
#include "support/recording_file_flush.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <iterator>
#include <utility>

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
    // Dates the file at `path` years back: older than any limit. A file just written is younger
    // than any limit of minutes.
    static void makeOld(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
                                     QFileDevice::FileModificationTime));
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
        journal.names().record(pathOf(kVideo));
    }
    ImportJournal::Leftovers unknown = ImportJournal::findLeftovers(media.path());
    EXPECT_EQ(unknown.clean(std::nullopt), 1);
    EXPECT_EQ(files(), QStringList{kVideo});

    ImportJournal::Leftovers known = ImportJournal::findLeftovers(media.path());
    EXPECT_EQ(known.clean(QSet<QString>()), 1);
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(records(), QStringList());
}

// The lock library, killed while it removes a stale lock, leaves "<lock>.rmlock" behind, which it
// never removes once that lock is gone. The cleaning removes every such file whose process has
// ended, and leaves a running import's lock and record, and a removal lock still held.
TEST_F(ImportJournalTest, TheCleaningRemovesStaleRemovalLocksAndNoLiveLock)
{
    writeFile(pathOf(kVideo), "x");
    writeFile(pathOf(kPhoto), "x");
    QProcess running;
    QProcess killed;
    for (const auto &[process, name] : {std::pair{&running, kVideo}, std::pair{&killed, kPhoto}}) {
        process->start(QStringLiteral(VP_IMPORT_RECORDER), {media.path(), name});
        ASSERT_TRUE(process->waitForReadyRead(30000))
            << process->readAllStandardError().toStdString();
    }
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(30000));

    // The locks as the library wrote them, one naming a running process, one an ended one.
    const QString imports = ImportJournal::folderIn(media.path());
    QString runningLock;
    QString endedLock;
    for (const QString &name : records()) {
        if (!name.endsWith(QLatin1String(".lock"))) continue;
        QFile lock(imports + u'/' + name);
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        (pid == running.processId() ? runningLock : endedLock) = lock.fileName();
    }
    ASSERT_FALSE(runningLock.isEmpty());
    ASSERT_FALSE(endedLock.isEmpty());
    const QString held = imports + QStringLiteral("/held.lock.rmlock");
    const QStringList stale = {
        // Beside the ended import's lock, beside the running one's, and alone.
        endedLock + QStringLiteral(".rmlock"),
        runningLock + QStringLiteral(".rmlock"),
        imports + QStringLiteral("/5e5ab1d2-1111-4222-8333-444455556666.lock.rmlock"),
        imports + QStringLiteral("/5e5ab1d2-1111-4222-8333-444455556666.lock.rmlock.rmlock"),
    };
    for (const QString &path : stale)
        ASSERT_TRUE(QFile::copy(endedLock, path));
    ASSERT_TRUE(QFile::copy(runningLock, held));
    QStringList kept = {QFileInfo(runningLock).fileName(), QFileInfo(held).fileName()};
    for (const QString &name : records()) {
        if (name.endsWith(QLatin1String(".journal")) &&
            runningLock.endsWith(name.chopped(8) + QStringLiteral(".lock")))
            kept.append(name);
    }
    kept.sort();
    ASSERT_EQ(kept.size(), 3);

    ImportJournal::Leftovers left = ImportJournal::findLeftovers(media.path());
    EXPECT_EQ(left.clean(QSet<QString>()), 1);
    EXPECT_EQ(files(), QStringList{kVideo});
    EXPECT_EQ(records(), kept);
    EXPECT_EQ(ImportJournal::recordedNames(media.path()), QSet<QString>{kVideo});
    running.kill();
    running.waitForFinished(30000);
}

// A kill or a power loss between the making of a lock's file and the writing of its owner leaves
// a lock that names nobody: judged by its age, it is taken once older than the limit handed in,
// while a running import's lock is never taken, however old.
TEST_F(ImportJournalTest, ALockWhoseOwnerCannotBeReadIsTakenOnceOld)
{
    using std::chrono::minutes;
    const minutes limit{10};
    const QString running = QStringLiteral("9e5ab1d2-1111-4222-8333-444455556666.mp4");
    writeFile(pathOf(running), "x");
    QProcess recorder;
    recorder.start(QStringLiteral(VP_IMPORT_RECORDER), {media.path(), running});
    ASSERT_TRUE(recorder.waitForReadyRead(30000)) << recorder.readAllStandardError().toStdString();
    const QString imports = ImportJournal::folderIn(media.path());
    for (const QString &name : records())
        makeOld(imports + u'/' + name);

    // An old lock is taken, a lock just written is not.
    struct Case
    {
        QByteArray owner;
        bool old;
    };
    const Case cases[] = {
        {"", true},
        {"", false},
        {"\x01\x7f not a process\nvp\n", true},
        {"\x01\x7f not a process\nvp\n", false},
    };
    QStringList kept = {running};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString id =
            QString::number(i) + QStringLiteral("e5ab1d2-1111-4222-8333-444455556666");
        const QString name = id + QStringLiteral(".jpg");
        writeFile(pathOf(name), "x");
        writeFile(imports + u'/' + id + QStringLiteral(".journal"), name.toUtf8() + '\n');
        writeFile(imports + u'/' + id + QStringLiteral(".lock"), cases[i].owner);
        if (cases[i].old) makeOld(imports + u'/' + id + QStringLiteral(".lock"));
        if (!cases[i].old) kept.append(name);
    }
    kept.sort();

    ImportJournal::Leftovers left =
        ImportJournal::findLeftovers(media.path(), systemFileFlush(), limit);
    EXPECT_EQ(left.clean(QSet<QString>()), 2);
    EXPECT_EQ(files(), kept);
    left = {};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString lock = imports + u'/' + QString::number(i) +
                             QStringLiteral("e5ab1d2-1111-4222-8333-444455556666.lock");
        EXPECT_EQ(QFileInfo::exists(lock), !cases[i].old) << i;
    }
    recorder.kill();
    recorder.waitForFinished(30000);
}

// The record of a killed import goes only once the removals of its files are on the disk; when
// the folder cannot be flushed, it stays for a later cleaning.
TEST_F(ImportJournalTest, TheRecordGoesOnlyOnceItsFilesRemovalsAreOnTheDisk)
{
    const QString temporary = kVideo + QStringLiteral(".Kqwztb");
    for (const int failure : {EIO, 0}) {
        SCOPED_TRACE(failure);
        writeFile(pathOf(kVideo), "x");
        writeFile(pathOf(temporary), "x");
        {
            ImportJournal journal(media.path());
            journal.names().record(pathOf(kVideo));
        }
        const QString mediaFolder =
            QStringLiteral("folder ") + QFileInfo(media.path()).absoluteFilePath();
        const auto flush = std::make_shared<test::RecordingFileFlush>();
        QStringList seen;
        flush->answer = [&](const QString &event) {
            if (event == mediaFolder) seen = files() + records();
            return failure;
        };
        ImportJournal::Leftovers left = ImportJournal::findLeftovers(media.path(), flush);
        EXPECT_EQ(left.clean(QSet<QString>()), 2);
        EXPECT_EQ(flush->events(), QStringList{mediaFolder});
        // The files gone, the record still there, its lock taken.
        ASSERT_EQ(seen.size(), 2) << seen.join(u' ').toStdString();
        EXPECT_TRUE(seen[0].endsWith(QLatin1String(".journal")));
        left = {};
        EXPECT_EQ(files(), QStringList());
        EXPECT_EQ(records().size(), failure ? 1 : 0);
        // A later cleaning, its files gone already, drops the record once the folder is flushed.
        EXPECT_EQ(ImportJournal::findLeftovers(media.path()).clean(QSet<QString>()), 0);
        EXPECT_EQ(records(), QStringList());
    }
}

} // namespace
} // namespace vp
