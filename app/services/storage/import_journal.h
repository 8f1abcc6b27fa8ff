#pragma once

#include "platform/file_flush.h"

#include <QLockFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace vp {

struct SavedPlaylist;

// What an import of a programme file is about to name in the media folder, kept on disk from
// before each carried file's first byte until the store refers to the files. A program killed in
// between leaves the record, and the next import removes what it names that no stored programme
// refers to.
//
// A record is the file "<id>.journal" in the media folder's ".imports" folder, one media file name
// a line, held by the lock "<id>.lock" for as long as its import runs. The lock tells a running
// import from one that is gone: it names the process that holds it, and is stale once that process
// has ended, however long the import ran. Another copy of the program started beside this one sees
// the same locks. Only a lock whose owner cannot be read (a kill or a power loss between the making
// of its file and the writing of its owner, a few milliseconds, leaves it empty) is judged by its
// age instead.
//
// Each name is on the disk, through `flush`, before the file it names gets its first byte, as is
// the record's own name in its folder: a power loss leaves no file of an import that no record
// names.
//
// The journal, and its lock, are held by the import that started it, which closes it once the
// store names the files; the worker that makes the files notes their names through Names, a value
// it is handed. Starting one writes and flushes the lock's file: it is started on a worker.
class ImportJournal
{
  public:
    // Starts a record in `mediaFolder`, making the folders when missing, and takes its lock. The
    // record's file is made with its first name: an import that carries no file leaves none.
    // Fails with a ProgramFileError.
    ImportJournal(const QString &mediaFolder,
                  std::shared_ptr<const FileFlush> flush = systemFileFlush());
    // Releases the lock. A record not closed stays: what it names is the next import's to judge.
    ~ImportJournal();
    ImportJournal(const ImportJournal &) = delete;
    ImportJournal &operator=(const ImportJournal &) = delete;

    // What notes names in the record, on any thread, while the journal that gave it holds the
    // lock: the path of the record and what to flush, opened at each name. One copy at a time
    // notes names.
    class Names
    {
      public:
        // Notes `path`, a file of the media folder, before anything is written to it or to its
        // temporary file, and flushes the record. Fails with a ProgramFileError.
        void record(const QString &path);

      private:
        friend class ImportJournal;
        std::shared_ptr<const FileFlush> m_flush;
        // The folders that hold the record's name, then the folders whose names this record
        // made, outermost first: flushed once the record's file is made, before its first name.
        QStringList m_foldersToFlush;
        QString m_path;
    };
    Names names() const { return m_names; }
    // The recorded files are referenced by the store, or removed: drops the record, then the lock.
    void close();

    // The folder of the records in `mediaFolder`.
    static QString folderIn(const QString &mediaFolder);
    // The names recorded in every record of `mediaFolder`, of running imports or not.
    static QSet<QString> recordedNames(const QString &mediaFolder);
    // Adds to `names` the file name of every path `programme` may refer to a media file by.
    static void addReferencedNames(const SavedPlaylist &programme, QSet<QString> &names);

    // The records of `mediaFolder` whose imports are no longer running, locked until this is
    // dropped, with what they name.
    class Leftovers
    {
      public:
        // Whether a file the records name is under its media name, so that only the store can
        // tell whether it is kept.
        bool hasNamedFiles() const;
        // Removes the temporary files of the records' names, the files under those names that
        // `referenced` (file names) does not hold, then, once the media folder's names are on
        // the disk, the records: a power loss never leaves a file that no record names. Without
        // `referenced` (the store could not be read) the named files and their records stay for
        // a later import, as do all the records when the folder cannot be flushed.
        // Also removes what the lock library leaves when killed while it removes a stale lock
        // ("<id>.lock.rmlock"), once that is stale itself: nothing else ever would. Gives the
        // number of media files removed.
        int clean(const std::optional<QSet<QString>> &referenced);

      private:
        friend class ImportJournal;
        struct Record
        {
            std::unique_ptr<QLockFile> lock{};
            QString path{};
            QStringList named{};       // of the media folder, under a recorded name
            QStringList temporaries{}; // of the media folder, a recorded name's temporary files
        };
        QString m_mediaFolder;
        std::shared_ptr<const FileFlush> m_flush;
        std::vector<Record> m_records;
        QStringList m_removalLocks; // paths of the lock library's "….rmlock" files
    };
    // A lock whose owner cannot be read is taken once its file is older than
    // `unreadableLockAge`: the lock library writes the owner right after making the file, and
    // a running import's lock, once written, is never judged by its age. `flush` makes the
    // removals durable before the records go.
    static constexpr std::chrono::milliseconds kUnreadableLockAge{5000};
    static Leftovers
    findLeftovers(const QString &mediaFolder,
                  std::shared_ptr<const FileFlush> flush = systemFileFlush(),
                  std::chrono::milliseconds unreadableLockAge = kUnreadableLockAge);

  private:
    Names m_names;
    QLockFile m_lock;
};

} // namespace vp
