#include "services/storage/program_transfer.h"

#include "config/api_keys.h"
#include "models/legal/legal_board_config.h"
#include "models/legal/legal_board_item.h"
#include "platform/file_failure.h"
#include "platform/file_flush.h"
#include "platform/freed_memory.h"
#include "platform/worker_job.h"
#include "services/storage/chunked_copy.h"
#include "services/storage/import_journal.h"
#include "services/storage/local_store.h"
#include "services/storage/media_store.h"
#include "utils/iso_date.h"
#include "utils/json_fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <exception>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vp {

namespace {

const QString changedDuringExport =
    QStringLiteral("Une photo ou une vidéo du programme a changé pendant l'export, réessayez");

// Gives each local file one id, in the order the references are met.
class FileRegistry
{
  public:
    // Rewrites `value`, a local path, into a reference to the carried file; false when it must
    // be removed (not a path, or a file that no longer exists).
    bool rewrite(Json &value)
    {
        if (!value.is_string() || value.get_ref<const std::string &>().empty()) return false;
        const QString path = json::toQString(value.get_ref<const std::string &>());
        QString id = m_ids.value(path);
        if (id.isEmpty()) {
            if (m_missing.contains(path)) return false;
            const QFileInfo info(path);
            if (!info.isFile()) {
                m_missing.insert(path);
                return false;
            }
            id = QStringLiteral("f%1").arg(m_export.files.size());
            m_ids.insert(path, id);
            m_export.files.append(path);
            m_export.sizes.append(info.size());
            Json entry = Json::object();
            entry["id"] = json::text(id);
            entry["name"] =
                json::text(path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1));
            entry["size"] = info.size();
            m_entries.push_back(std::move(entry));
        }
        value = json::text(ProgramFileReader::fileReferencePrefix + id);
        return true;
    }

    void rewriteKey(Json &object, const char *key)
    {
        const auto it = object.find(key);
        if (it != object.end() && !rewrite(*it)) object.erase(key);
    }

    Json entries() const { return m_entries; }
    ProgramExport take()
    {
        m_export.missingCount = int(m_missing.size());
        return std::move(m_export);
    }

  private:
    QHash<QString, QString> m_ids;
    QSet<QString> m_missing;
    ProgramExport m_export;
    Json m_entries = Json::array();
};

// Runs on a worker thread; an empty text means success.
QString writeProgramFile(const ProgramExport &data, const QString &targetPath)
{
    const auto writeFailure = [&targetPath](int systemError) {
        return cannotWriteFile(targetPath, systemFailureReason(systemError));
    };
    QSaveFile out(targetPath);
    clearSystemError();
    if (!out.open(QIODevice::WriteOnly)) return writeFailure(lastSystemError());
    // The header holds every item's service keys: the file is the owner's alone, like the store,
    // from before its first byte (the replaced file's permissions count for nothing).
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const int systemError = lastSystemError();
        out.cancelWriting();
        return writeFailure(systemError);
    }
    const auto fail = [&out](const QString &message) {
        out.cancelWriting();
        return message;
    };
    if (out.write(data.headerBytes) != data.headerBytes.size()) {
        return fail(writeFailure(lastSystemError()));
    }
    for (qsizetype i = 0; i < data.files.size(); ++i) {
        const QString &path = data.files.at(i);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            return fail(cannotReadFile(path, systemFailureReason(lastSystemError())));
        }
        if (in.size() != data.sizes.at(i)) return fail(changedDuringExport);
        // The header announced this many bytes: copy exactly them, and notice a file that
        // changes while it is read.
        const ChunkedCopy copy = ChunkedCopy::run(in, out, data.sizes.at(i));
        switch (copy.status) {
        case ChunkedCopy::Status::Done:
            break;
        case ChunkedCopy::Status::ReadFailed:
            return fail(cannotReadFile(path, systemFailureReason(copy.systemError)));
        case ChunkedCopy::Status::WriteFailed:
            return fail(writeFailure(copy.systemError));
        case ChunkedCopy::Status::SourceEnded:
            return fail(changedDuringExport);
        }
        char extra = 0;
        if (in.read(&extra, 1) != 0) return fail(changedDuringExport);
    }
    clearSystemError();
    if (!out.commit()) return writeFailure(lastSystemError());
    return {};
}

void removeFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

using ImportOutcome = std::variant<ProgramImport, QString>;

// Runs on a worker thread; gives the programme or the error's text. Every file is recorded in
// `journal` before it is made, and is on the disk with its name before the programme is given
// back to be stored: the record first, then each file, then the folder's names.
ImportOutcome readProgramFile(const QString &mediaFolder, const FileFlush &flush,
                              const ProgramTransfer::Source &source,
                              const QSet<QString> &namesInUse, const QDateTime &now,
                              ImportJournal::Names &journal)
{
    try {
        const std::unique_ptr<QIODevice> file = source.open();
        ProgramImport imported = ProgramFileReader::read(
            *file, namesInUse,
            [&mediaFolder, &journal](const QString &extension, const QString &baseName) {
                QString path = MediaStore::newPathIn(mediaFolder, extension, baseName);
                journal.record(path);
                return path;
            },
            now, flush);
        if (!imported.unpackedFiles.isEmpty()) {
            if (const int error = flush.flushFolder(mediaFolder)) {
                removeFiles(imported.unpackedFiles);
                return QStringLiteral("Import impossible : ") +
                       cannotWriteFile(mediaFolder, systemFailureReason(error));
            }
        }
        // Cut as the editor cuts them when it opens the board: the store would keep them whole
        // until then.
        for (PlaylistItem &item : imported.program.items) {
            if (LegalBoardItem::isLegalBoard(item))
                imported.cutTexts += LegalBoardConfig::boundDocumentTitles(item);
        }
        return imported;
    } catch (const ProgramFileError &error) {
        return error.message();
    }
}

// An import whose files are named, still recorded.
struct Unpacked
{
    ProgramImport imported;
    std::shared_ptr<ImportJournal> journal;
};

// Runs on a worker thread.
ImportOutcome importOnWorker(const QString &mediaFolder,
                             const std::shared_ptr<const FileFlush> &flush,
                             const ProgramTransfer::OpenSource &source,
                             const QSet<QString> &namesInUse, const QDateTime &now,
                             ImportJournal::Names journal)
{
    ImportOutcome outcome = readProgramFile(mediaFolder, *flush, *source, namesInUse, now, journal);
    // The header's parse buffers, up to several times its length, are freed by now: the memory
    // goes back to the system rather than staying with the program for good.
    giveFreedMemoryBack();
    return outcome;
}

// Runs on a worker thread: taking the record's lock writes the lock's file and waits for the disk.
std::unique_ptr<ImportJournal> startJournal(const QString &mediaFolder,
                                            const std::shared_ptr<const FileFlush> &flush)
{
    return std::make_unique<ImportJournal>(mediaFolder, flush);
}

// Removes what imports cut short left, then reads the file; the files stay recorded in the
// journal handed back, which holds the record's lock here while the worker names the files.
QCoro::Task<Unpacked> unpack(const MediaStore &media, ProgramTransfer::OpenSource open,
                             QSet<QString> namesInUse, QDateTime now,
                             ProgramTransfer::StoredFiles storedFiles)
{
    QCoro::Task<int> cleaning =
        ProgramTransfer::removeLeftovers(media, std::move(storedFiles), now);
    co_await std::move(cleaning);
    WorkerJob<std::unique_ptr<ImportJournal>> starting =
        onWorker(startJournal, media.folderPath(), media.fileFlush());
    const std::shared_ptr<ImportJournal> journal = co_await starting;
    WorkerJob<ImportOutcome> running =
        onWorker(importOnWorker, media.folderPath(), media.fileFlush(), std::move(open),
                 std::move(namesInUse), now, journal->names());
    ImportOutcome outcome = co_await running;
    if (const QString *error = std::get_if<QString>(&outcome)) {
        // The reader removed what it made.
        journal->close();
        throw ProgramFileError(*error);
    }
    co_return Unpacked{std::get<ProgramImport>(std::move(outcome)), std::move(journal)};
}

// The programme file at a path.
class FileSource final : public ProgramTransfer::Source
{
  public:
    explicit FileSource(QString path) : m_path(std::move(path)) {}

    std::unique_ptr<QIODevice> open() const override
    {
        auto file = std::make_unique<QFile>(m_path);
        if (!file->open(QIODevice::ReadOnly)) {
            throw ProgramFileError(cannotReadFile(m_path, systemFailureReason(lastSystemError())));
        }
        return file;
    }

  private:
    const QString m_path;
};

ProgramTransfer::OpenSource openFile(const QString &path)
{
    return std::make_shared<const FileSource>(path);
}

} // namespace

QCoro::Task<> ProgramExport::writeTo(QString targetPath) const
{
    // Started before the first wait, so the copy of the export is taken while `this` is alive.
    WorkerJob<QString> running = onWorker(writeProgramFile, *this, std::move(targetPath));
    const QString error = co_await running;
    if (!error.isEmpty()) throw ProgramFileError(error);
}

QString ProgramTransfer::suggestedFileName(const SavedPlaylist &playlist)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString name = playlist.name;
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || forbidden.contains(c)) c = QLatin1Char('_');
    }
    name = name.trimmed();
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("programme");
    if (name.size() > 80) {
        // Never cut a character written as two UTF-16 units in half.
        name.truncate(name.at(79).isHighSurrogate() ? 79 : 80);
        name = name.trimmed();
    }
    return name + QLatin1Char('.') + fileExtension();
}

ProgramTransfer::ExportTarget ProgramTransfer::exportTarget(const QString &chosen)
{
    const QString suffix = QLatin1Char('.') + fileExtension();
    if (chosen.endsWith(suffix, Qt::CaseInsensitive)) return {chosen, false};
    const QString path = chosen + suffix;
    return {path, QFileInfo::exists(path)};
}

ProgramExport ProgramTransfer::prepare(const SavedPlaylist &playlist, const ApiKeys &keys,
                                       const QDateTime &now)
{
    Json program = playlist.toJson(keys);
    FileRegistry registry;
    const auto items = program.find("items");
    if (items != program.end() && items->is_array()) {
        for (Json &item : *items) {
            if (!item.is_object()) continue;
            registry.rewriteKey(item, "_localFilePath");
            registry.rewriteKey(item, "_meetingRoomBgImagePath");
            const auto legal = item.find("_legalFiles");
            if (legal == item.end() || !legal->is_object()) continue;
            std::vector<std::string> dropped;
            for (auto &[name, value] : legal->items()) {
                if (!registry.rewrite(value)) dropped.push_back(name);
            }
            for (const std::string &name : dropped)
                legal->erase(name);
        }
    }
    const auto overlay = program.find("overlay");
    if (overlay != program.end() && overlay->is_object()) {
        registry.rewriteKey(*overlay, "logoLocalPath");
    }
    program.erase("lastSentToDeviceId");
    program.erase("lastSentVersion");

    Json header = Json::object();
    header["format"] = ProgramFileReader::formatName;
    header["formatVersion"] = ProgramFileReader::formatVersion;
    header["exportedAt"] = json::text(formatLocalIso(now));
    header["program"] = std::move(program);
    header["files"] = registry.entries();
    const std::string text = header.dump(-1, ' ', false, Json::error_handler_t::replace);

    ProgramExport result = registry.take();
    result.headerBytes = ProgramFileReader::magicLine;
    const qint64 length = qToBigEndian<qint64>(qint64(text.size()));
    result.headerBytes.append(reinterpret_cast<const char *>(&length), sizeof length);
    result.headerBytes.append(text.data(), qsizetype(text.size()));
    return result;
}

int ProgramTransfer::removeUnfinishedImports(const QString &folder, const QDateTime &now)
{
    const QDateTime before = now.toUTC().addSecs(-kUnfinishedAgeSecs);
    int removed = 0;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // Read after the folder: an import records a name before it makes its temporary file.
    const QSet<QString> recorded = ImportJournal::recordedNames(folder);
    for (const QFileInfo &file : files) {
        if (!ProgramFileReader::isUnfinishedUnpacking(file.fileName())) continue;
        // The temporary name is the media name, "." and six letters.
        if (recorded.contains(file.fileName().chopped(7))) continue;
        if (file.lastModified().toUTC() >= before) continue;
        // A file another program still holds open cannot be removed on Windows: it is left.
        if (QFile::remove(file.filePath())) ++removed;
    }
    return removed;
}

QCoro::Task<int> ProgramTransfer::removeLeftovers(const MediaStore &media, StoredFiles storedFiles,
                                                  QDateTime now)
{
    const QString folder = media.folderPath();
    WorkerJob<ImportJournal::Leftovers> finding = onWorker(
        ImportJournal::findLeftovers, folder, media.fileFlush(), ImportJournal::kUnreadableLockAge);
    ImportJournal::Leftovers leftovers = co_await finding;
    // Only the store tells whether a whole file a cut import left is used: without its answer,
    // the file is kept.
    std::optional<QSet<QString>> referenced;
    if (leftovers.hasNamedFiles() && storedFiles) {
        try {
            referenced = co_await storedFiles();
        } catch (...) {
            referenced.reset();
        }
    }
    WorkerJob<int> cleaning = onWorker(
        [](ImportJournal::Leftovers found, const std::optional<QSet<QString>> &stored,
           const QString &media, const QDateTime &at) {
            return found.clean(stored) + removeUnfinishedImports(media, at);
        },
        std::move(leftovers), std::move(referenced), folder, now);
    co_return co_await cleaning;
}

QCoro::Task<ProgramImport> ProgramTransfer::importFile(const MediaStore &media, QString path,
                                                       QSet<QString> namesInUse, QDateTime now,
                                                       StoredFiles storedFiles)
{
    // Made apart from the wait, as in unpack.
    QCoro::Task<Unpacked> unpacking = unpack(media, openFile(path), std::move(namesInUse),
                                             std::move(now), std::move(storedFiles));
    Unpacked unpacked = co_await std::move(unpacking);
    unpacked.journal->close();
    co_return std::move(unpacked.imported);
}

QCoro::Task<ProgramImport> ProgramTransfer::importAndStore(const MediaStore &media, QString path,
                                                           QSet<QString> namesInUse, QDateTime now,
                                                           StoreProgram store,
                                                           StoredFiles storedFiles)
{
    QCoro::Task<ProgramImport> importing =
        importAndStore(media, openFile(path), std::move(namesInUse), std::move(now),
                       std::move(store), std::move(storedFiles));
    co_return co_await std::move(importing);
}

QCoro::Task<ProgramImport> ProgramTransfer::importAndStore(const MediaStore &media, OpenSource open,
                                                           QSet<QString> namesInUse, QDateTime now,
                                                           StoreProgram store,
                                                           StoredFiles storedFiles)
{
    QCoro::Task<Unpacked> unpacking = unpack(media, std::move(open), std::move(namesInUse),
                                             std::move(now), std::move(storedFiles));
    Unpacked unpacked = co_await std::move(unpacking);
    std::exception_ptr failure;
    try {
        co_await store(unpacked.imported.program);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A programme that was not stored must not leave its media behind.
        removeFiles(unpacked.imported.unpackedFiles);
    }
    // Referenced by the store, or removed.
    unpacked.journal->close();
    if (failure) std::rethrow_exception(failure);
    co_return std::move(unpacked.imported);
}

QCoro::Task<QSet<QString>> ProgramTransfer::namesReferencedIn(LocalStore &store)
{
    return store.readReferencedMediaNames();
}

} // namespace vp
