#pragma once

#include "models/saved_playlist.h"
#include "services/storage/program_file_error.h"
#include "services/storage/program_file_reader.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vp {

struct ApiKeys;
class LocalStore;
class MediaStore;

// A programme file ready to be written: its beginning, and the media to append to it.
struct ProgramExport
{
    QByteArray headerBytes{}; // the first line, the header length and the header
    QStringList files{};      // in the order of their ids
    QList<qint64> sizes{};    // the length of each file when the export was prepared
    int missingCount = 0;     // media referenced by the programme but gone from this computer

    // Writes the file at `targetPath` on a worker thread, streaming the media in 1 MiB chunks.
    // A file already at the path is replaced only once the new one is complete. Fails with a
    // ProgramFileError, also when a medium no longer has the length it had at preparation. The
    // export is copied before the first wait, so it need not outlive the call.
    QCoro::Task<> writeTo(QString targetPath) const;
};

// Carries a programme, with every photo, video, logo and document its items use, to another
// computer as one ".vpprog" file, and reads such files back.
class ProgramTransfer
{
  public:
    using StoreProgram = std::function<QCoro::Task<>(SavedPlaylist)>;

    // The extension of a programme file, without its dot.
    static QString fileExtension() { return QStringLiteral("vpprog"); }

    // The programme's name made safe as a file name on any system, with ".vpprog".
    static QString suggestedFileName(const SavedPlaylist &playlist);

    // Where an export goes once the file chooser answered `chosen`.
    struct ExportTarget
    {
        // `chosen`, with ".vpprog" added when it does not end so (in any case).
        QString path{};
        // The extension was added and a file is already there: the chooser's own question
        // about replacing a file was about another name, so the user is asked here.
        bool asksBeforeReplacing = false;
    };
    static ExportTarget exportTarget(const QString &chosen);

    // Builds the header, dated `now`, and lists the media to carry. Reads only lengths and
    // existence of the media; a medium that no longer exists is dropped from the copy and
    // counted.
    static ProgramExport prepare(const SavedPlaylist &playlist, const ApiKeys &keys,
                                 const QDateTime &now);

    // The media file names the stored programmes refer to (file names, not paths), read when an
    // import must know whether a file that one cut short left under its media name is in use.
    using StoredFiles = std::function<QCoro::Task<QSet<QString>>()>;
    // Opens the programme file, on the worker thread; fails with a ProgramFileError. Made once
    // and never changed, it goes to the worker as a shared pointer to const.
    class Source
    {
      public:
        virtual ~Source() = default;
        virtual std::unique_ptr<QIODevice> open() const = 0;
    };
    using OpenSource = std::shared_ptr<const Source>;

    // Reads the file at `path` on a worker thread, unpacks its media into `media`'s folder and
    // returns a new programme named apart from `namesInUse` and updated at `now`; stores
    // nothing. Fails with a ProgramFileError, leaving no unpacked file behind. `media` must
    // outlive the call. The unpacked files take their names only once all are whole and on the
    // disk (flushed through the media folder's FileFlush, the folder's names after them); before
    // it starts, the import removes what imports cut short left in the folder (removeLeftovers).
    // The unpacked files are the caller's once it returns: importAndStore keeps them recorded
    // until the store refers to them.
    static QCoro::Task<ProgramImport> importFile(const MediaStore &media, QString path,
                                                 QSet<QString> namesInUse, QDateTime now,
                                                 StoredFiles storedFiles = {});

    // Removes from `folder` the temporary files of unpackings cut short
    // (ProgramFileReader::isUnfinishedUnpacking) that no import's record (ImportJournal) names
    // and that were left untouched for kUnfinishedAgeSecs before `now`: those of imports of
    // this program are kept as long as their import runs, however long a copy takes; the others
    // come from a version of the program that kept no record, whose copies write to their file
    // at least every few seconds. Gives their number.
    static constexpr qint64 kUnfinishedAgeSecs = 120;
    static int removeUnfinishedImports(const QString &folder, const QDateTime &now);

    // Removes from `media`'s folder what imports cut short left: the files their records
    // (ImportJournal) name that no stored programme refers to (`storedFiles`; without it, or when
    // it fails, only their temporary files), then removeUnfinishedImports at `now`. The folder is
    // read and changed on worker threads. Gives the number of files removed.
    static QCoro::Task<int> removeLeftovers(const MediaStore &media, StoredFiles storedFiles,
                                            QDateTime now);

    // importFile, then `store` with the programme. When storing fails, the unpacked media are
    // removed again and the store's error is passed on. The media are recorded as the import's
    // (ImportJournal) until the store refers to them: a program killed before that leaves them to
    // the next import, which removes those no stored programme refers to (`storedFiles`).
    static QCoro::Task<ProgramImport> importAndStore(const MediaStore &media, QString path,
                                                     QSet<QString> namesInUse, QDateTime now,
                                                     StoreProgram store,
                                                     StoredFiles storedFiles = {});
    // The same, reading what `open` gives.
    static QCoro::Task<ProgramImport> importAndStore(const MediaStore &media, OpenSource open,
                                                     QSet<QString> namesInUse, QDateTime now,
                                                     StoreProgram store,
                                                     StoredFiles storedFiles = {});

    // The names of the media files the programmes of `store` refer to, read on its worker.
    static QCoro::Task<QSet<QString>> namesReferencedIn(LocalStore &store);
};

} // namespace vp
