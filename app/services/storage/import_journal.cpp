#include "services/storage/import_journal.h"

#include "models/saved_playlist.h"
#include "platform/file_failure.h"
#include "services/storage/program_file_error.h"
#include "services/storage/program_file_reader.h"
#include "utils/json_fields.h"
#include "utils/uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vp {

namespace {

const QString kRecordEnding = QStringLiteral(".journal");
const QString kLockEnding = QStringLiteral(".lock");
// What QLockFile takes beside a stale lock while it removes it.
const QString kRemovalLockEnding = QStringLiteral(".rmlock");

[[noreturn]] void failWriting(const QString &path, int systemError)
{
    throw ProgramFileError(QStringLiteral("Import impossible : ") +
                           cannotWriteFile(path, systemFailureReason(systemError)));
}

// Only a name an import gives (a UUID and an extension) is ever taken from a record: a damaged
// or foreign one can name nothing else of the folder.
bool isUnpackedName(const QString &name)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}(\\.[a-z0-9]{1,"
                       "8})?")));
    return pattern.match(name).hasMatch();
}

// The names of the record at `path`. A last line without its end was cut by a kill before its
// file was made: it names nothing.
QStringList namesIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList names;
    const QByteArray bytes = file.readAll();
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
        const QString name = QString::fromUtf8(bytes.constData() + start, end - start);
        if (isUnpackedName(name)) names.append(name);
        start = end + 1;
    }
    return names;
}

QStringList recordsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*") + kRecordEnding}, QDir::Files | QDir::Hidden,
                                  QDir::Name);
}

void addNameOf(const QString &path, QSet<QString> &names)
{
    const QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (!name.isEmpty()) names.insert(name);
}

void addNameOf(const std::optional<QString> &path, QSet<QString> &names)
{
    if (path) addNameOf(*path, names);
}

// Every text of `value`, at any depth: what an item keeps in `extra` may name a file under any key.
void addNamesIn(const Json &value, QSet<QString> &names)
{
    if (value.is_string()) {
        addNameOf(json::toQString(value.get_ref<const std::string &>()), names);
    } else if (value.is_structured()) {
        for (const Json &inner : value)
            addNamesIn(inner, names);
    }
}

} // namespace

ImportJournal::ImportJournal(const QString &mediaFolder, std::shared_ptr<const FileFlush> flush)
    : m_lock(folderIn(mediaFolder) + QLatin1Char('/') + newUuid() + kLockEnding)
{
    m_names.m_flush = std::move(flush);
    const QString folder = folderIn(mediaFolder);
    m_names.m_foldersToFlush = foldersToFlushFor(folder);
    clearSystemError();
    if (!QDir().mkpath(folder)) failWriting(folder, lastSystemError());
    m_lock.setStaleLockTime(0);
    m_names.m_path = m_lock.fileName().chopped(kLockEnding.size()) + kRecordEnding;
    clearSystemError();
    if (!m_lock.tryLock(0)) failWriting(m_lock.fileName(), lastSystemError());
}

ImportJournal::~ImportJournal() = default;

void ImportJournal::Names::record(const QString &path)
{
    QFile file(m_path);
    clearSystemError();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        failWriting(m_path, lastSystemError());
    // Once, for the first name, the record's file made: an import that carries no file flushes
    // nothing.
    for (const QString &folder : std::as_const(m_foldersToFlush)) {
        if (const int error = m_flush->flushFolder(folder)) failWriting(folder, error);
    }
    m_foldersToFlush.clear();
    const QByteArray line = QFileInfo(path).fileName().toUtf8() + '\n';
    clearSystemError();
    if (file.write(line) != line.size()) failWriting(m_path, lastSystemError());
    // On the disk before the file it names is: a power loss cannot leave that file unnamed.
    if (const int error = m_flush->flushFile(file)) failWriting(m_path, error);
}

void ImportJournal::close()
{
    QFile::remove(m_names.m_path);
    m_lock.unlock();
}

QString ImportJournal::folderIn(const QString &mediaFolder)
{
    return mediaFolder + QStringLiteral("/.imports");
}

QSet<QString> ImportJournal::recordedNames(const QString &mediaFolder)
{
    const QString folder = folderIn(mediaFolder);
    QSet<QString> names;
    for (const QString &record : recordsIn(folder)) {
        for (const QString &name : namesIn(folder + QLatin1Char('/') + record))
            names.insert(name);
    }
    return names;
}

void ImportJournal::addReferencedNames(const SavedPlaylist &programme, QSet<QString> &names)
{
    for (const PlaylistItem &item : programme.items) {
        addNameOf(item.localFilePath, names);
        addNameOf(item.meetingRoomBgImagePath, names);
        addNamesIn(item.extra, names);
    }
    addNameOf(programme.overlay.logoLocalPath, names);
}

ImportJournal::Leftovers ImportJournal::findLeftovers(const QString &mediaFolder,
                                                      std::shared_ptr<const FileFlush> flush,
                                                      std::chrono::milliseconds unreadableLockAge)
{
    Leftovers found;
    found.m_mediaFolder = mediaFolder;
    found.m_flush = std::move(flush);
    const QString folder = folderIn(mediaFolder);
    const QStringList files =
        QDir(mediaFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QSet<QString> ids;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*") + kRecordEnding,
                                                       QStringLiteral("*") + kLockEnding,
                                                       QStringLiteral("*") + kRemovalLockEnding},
                                                      QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.endsWith(kRemovalLockEnding)) {
            found.m_removalLocks.append(folder + QLatin1Char('/') + name);
            continue;
        }
        ids.insert(name.left(name.lastIndexOf(QLatin1Char('.'))));
    }
    for (const QString &id : std::as_const(ids)) {
        auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + id + kLockEnding);
        // A lock that names its owner is stale only once that process has ended, however long
        // its import runs. One whose owner cannot be read names nobody, and would stay for good:
        // it is judged by the age of its file. The library reads the owner again before it
        // removes a lock, and cannot remove one that a living process holds (the system's lock
        // on its file): an owner written meanwhile keeps it.
        qint64 owner = 0;
        QString host;
        QString application;
        lock->setStaleLockTime(lock->getLockInfo(&owner, &host, &application)
                                   ? std::chrono::milliseconds(0)
                                   : unreadableLockAge);
        // Held by a running import, of this program or of another copy.
        if (!lock->tryLock(0)) continue;
        const QString path = folder + QLatin1Char('/') + id + kRecordEnding;
        // A lock alone was left by a kill before its record was made or after it was dropped:
        // it goes with `lock`.
        if (!QFileInfo::exists(path)) continue;
        Leftovers::Record record{.lock = std::move(lock), .path = path};
        for (const QString &name : namesIn(path)) {
            const QString temporaryStart = name + QLatin1Char('.');
            for (const QString &file : files) {
                if (file == name) {
                    record.named.append(file);
                } else if (file.size() == temporaryStart.size() + 6 &&
                           file.startsWith(temporaryStart) &&
                           ProgramFileReader::isUnfinishedUnpacking(file)) {
                    record.temporaries.append(file);
                }
            }
        }
        found.m_records.push_back(std::move(record));
    }
    return found;
}

bool ImportJournal::Leftovers::hasNamedFiles() const
{
    for (const Record &record : m_records) {
        if (!record.named.isEmpty()) return true;
    }
    return false;
}

int ImportJournal::Leftovers::clean(const std::optional<QSet<QString>> &referenced)
{
    int removed = 0;
    const auto remove = [this, &removed](const QString &name) {
        const bool done = QFile::remove(m_mediaFolder + QLatin1Char('/') + name);
        if (done) ++removed;
        return done;
    };
    QStringList finished; // the records whose files are all gone or referenced
    for (Record &record : m_records) {
        for (const QString &name : std::as_const(record.temporaries))
            remove(name);
        if (!referenced && !record.named.isEmpty()) continue;
        bool kept = false;
        for (const QString &name : std::as_const(record.named)) {
            if (referenced->contains(name)) continue;
            // One that cannot be removed now is tried again by a later import.
            if (!remove(name)) kept = true;
        }
        if (!kept) finished.append(record.path);
    }
    // The removals on the disk before the records go: a file system that does not keep the order
    // of changes could otherwise lose the removals in a power loss and keep the records' own,
    // leaving files that nothing names. When the folder cannot be flushed, the records stay for
    // a later import.
    if (!finished.isEmpty() && m_flush->flushFolder(m_mediaFolder) == 0) {
        for (const QString &path : std::as_const(finished))
            QFile::remove(path);
    }
    // The records' locks, held until the records went.
    m_records.clear();
    // Judged as the lock library judges it: stale once its process has ended, or once older than
    // the library's own removal ever takes. Taken, it is removed with the lock.
    for (const QString &path : std::as_const(m_removalLocks)) {
        QLockFile removal(path);
        if (removal.tryLock(0)) removal.unlock();
    }
    m_removalLocks.clear();
    return removed;
}

} // namespace vp
