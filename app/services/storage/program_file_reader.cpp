#include "services/storage/program_file_reader.h"

#include "models/item_kind.h"
#include "models/modules/service_item.h"
#include "models/playlist_item.h"
#include "platform/file_failure.h"
#include "platform/file_flush.h"
#include "services/storage/chunked_copy.h"
#include "services/storage/program_file_error.h"
#include "utils/french_number.h"
#include "utils/iso_date.h"
#include "utils/json_fields.h"
#include "utils/json_parse_filter.h"
#include "utils/outside_text.h"
#include "utils/user_error.h"
#include "utils/uuid.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vp {

namespace {

const QString notAProgramme =
    QStringLiteral("Ce fichier n'est pas un programme exporté par l'appli Vitrel Pannex.");
const QString unreadableHeader =
    QStringLiteral("Fichier de programme abîmé (description illisible).");
const QString newerVersion = QStringLiteral("Ce programme vient d'une version plus récente de "
                                            "l'appli : mettez d'abord l'appli à jour.");
const QString missingProgramme = QStringLiteral("Fichier de programme abîmé (programme absent).");
const QString missingMedia =
    QStringLiteral("Fichier de programme incomplet (photo ou vidéo manquante).");

// Any failure that is not about the file's format: the user sees what went wrong underneath.
[[noreturn]] void failOther(const QString &reason)
{
    throw ProgramFileError(QStringLiteral("Import impossible : ") + reason);
}

// Reads until `count` bytes came or the device has no more; fewer only at its end.
QByteArray readExactly(QIODevice &source, qint64 count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 got = 0;
    while (got < count) {
        const qint64 read = source.read(bytes.data() + got, count - got);
        if (read <= 0) break;
        got += read;
    }
    bytes.truncate(got);
    return bytes;
}

// A carried file on its way into the media folder: written under a temporary name beside its
// final one, and named only once every carried file is whole, so that an import cut short (the
// program killed) leaves nothing under a media name, only what removeUnfinishedImports removes.
struct Unpacked
{
    QString temporary;
    QString target;
};

// The temporary name: the target's, "." and six letters, the first a capital, so it is never
// taken for a whole file with a six-letter extension (isUnfinishedUnpacking).
QString temporaryNameOf(const QString &target)
{
    QString name = target + QLatin1Char('.');
    QRandomGenerator *random = QRandomGenerator::global();
    name += QChar(u'A' + random->bounded(26));
    for (int i = 0; i < 5; ++i) {
        const int letter = random->bounded(52);
        name += QChar(letter < 26 ? u'A' + letter : u'a' + letter - 26);
    }
    return name;
}

// Copies `size` bytes of `source` from `position` into a new temporary file for `target`, listed
// in `unpacked` from before its first byte, and flushes it through `flush`.
void copyRange(QIODevice &source, qint64 position, qint64 size, const QString &target,
               std::vector<Unpacked> &unpacked, const FileFlush &flush)
{
    if (!source.seek(position)) throw ProgramFileError(missingMedia);
    QFile out;
    for (int attempt = 0; attempt < 8 && !out.isOpen(); ++attempt) {
        out.setFileName(temporaryNameOf(target));
        clearSystemError();
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        if (!out.exists()) break;
    }
    if (!out.isOpen()) failOther(cannotWriteFile(target, systemFailureReason(lastSystemError())));
    unpacked.push_back({out.fileName(), target});
    const ChunkedCopy copy = ChunkedCopy::run(source, out, size);
    if (copy.status == ChunkedCopy::Status::WriteFailed) {
        failOther(cannotWriteFile(target, systemFailureReason(copy.systemError)));
    }
    if (!copy.ok()) throw ProgramFileError(missingMedia);
    // flushFile hands what Qt still buffers to the system before it waits for the disk.
    if (const int error = flush.flushFile(out))
        failOther(cannotWriteFile(target, systemFailureReason(error)));
    out.close();
}

// Marks the whole temporary files as still in use: another import run beside this one removes
// those left untouched for a while, and a long copy of the next file may take that long. They take
// the date of the last one, which was written just now, once that date has moved on by a while.
class KeepFresh
{
  public:
    void touch(const std::vector<Unpacked> &unpacked)
    {
        if (unpacked.size() < 2) return;
        const QDateTime latest = QFileInfo(unpacked.back().temporary).lastModified();
        if (!latest.isValid()) return;
        if (m_dated.isValid() && m_dated.secsTo(latest) < kEverySecs) return;
        m_dated = latest;
        for (std::size_t i = 0; i + 1 < unpacked.size(); ++i) {
            QFile whole(unpacked[i].temporary);
            if (whole.open(QIODevice::Append))
                whole.setFileTime(latest, QFileDevice::FileModificationTime);
        }
    }

  private:
    static constexpr qint64 kEverySecs = 20;
    QDateTime m_dated;
};

// Gives every unpacked file its own name, once all are whole.
void nameAll(const std::vector<Unpacked> &unpacked)
{
    for (const Unpacked &file : unpacked) {
        clearSystemError();
        if (!QFile::rename(file.temporary, file.target)) {
            failOther(cannotWriteFile(file.target, systemFailureReason(lastSystemError())));
        }
    }
}

// A JSON integer as a signed 64-bit value; nullopt for any other value, and for integers beyond
// that range (no file is that long).
std::optional<qint64> integerOf(const Json &value)
{
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(v);
    }
    return value.get<std::int64_t>();
}

using FileMap = std::map<std::string, QString>;

// A media reference of the file: "vpfile:" and a carried file's id becomes the unpacked path;
// anything else, a path of the exporting computer included, is dropped.
bool resolveValue(Json &value, const FileMap &files)
{
    if (!value.is_string()) return false;
    const std::string &text = value.get_ref<const std::string &>();
    const std::string prefix = json::toStd(ProgramFileReader::fileReferencePrefix);
    if (text.rfind(prefix, 0) != 0) return false;
    const auto found = files.find(text.substr(prefix.size()));
    if (found == files.end()) return false;
    value = json::text(found->second);
    return true;
}

void resolveKey(Json &object, const char *key, const FileMap &files)
{
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!resolveValue(*it, files)) object.erase(key);
}

void resolveItem(Json &item, const FileMap &files)
{
    resolveKey(item, "_localFilePath", files);
    resolveKey(item, "_meetingRoomBgImagePath", files);
    const auto legal = item.find(kLegalFilesKey);
    if (legal == item.end() || !legal->is_object()) return;
    std::vector<std::string> dropped;
    for (auto &[name, value] : legal->items()) {
        if (!resolveValue(value, files)) dropped.push_back(name);
    }
    for (const std::string &name : dropped)
        legal->erase(name);
}

// What a header may hold, checked while it is parsed, so that its memory stays within a few
// times its length whatever it holds: the keys the reader does not use are dropped as they are
// read, the lists of carried files and items are refused beyond their limits, the texts of items
// are cut, no object may have more than maxObjectKeys keys nor an item keep more than
// maxItemMemory, and what is kept in all may take at most three times its length, or its length
// and kMemoryMargin when that is more. That margin serves only what an item's kind reads (its
// fields, its settings and its files): what items keep under other keys, with the room of the
// elements of their lists, may take at most one and a half times the header's length in all,
// however small the header. The header is parsed as it is read, so its own bytes are never whole
// in memory.
class HeaderLimits
{
  public:
    explicit HeaderLimits(qint64 headerLength)
        : m_memoryLimit(std::max(std::size_t(headerLength) * kMemoryTimes,
                                 std::size_t(headerLength) + kMemoryMargin)),
          m_unreadLimit(std::size_t(headerLength) * kUnreadHalves / 2)
    {}

    json::ParseLimits parseLimits()
    {
        return {
            .maxDepth = 256,
            .watchList =
                [this](int depth, std::string_view key, std::size_t count) {
                    if (depth == 1 && key == "files" &&
                        count > std::size_t(ProgramFileReader::maxFileEntries)) {
                        return false;
                    }
                    if (depth == 2 && key == "items") {
                        if (count > std::size_t(ProgramFileReader::maxItems)) {
                            m_refusal = tooManyItems();
                            return false;
                        }
                        // The next item begins: what follows is its own.
                        m_item = int(count);
                        m_itemMemory = 0;
                        m_itemUnread = 0;
                        m_reading = {};
                    }
                    return true;
                },
        };
    }

    json::ParseFilter filter()
    {
        return {
            .keepKey =
                [this](json::KeyPath path, std::string_view key) {
                    if (isItem(path)) m_reading.key = key;
                    return used(path, key);
                },
            .boundText =
                [this](json::KeyPath path, std::string &text) {
                    if (!insideItem(path)) return;
                    if (cutItemText(text)) ++m_cutTexts;
                    if (isItem(path) && m_reading.key == "type") m_reading.kindOf(text);
                },
            .watchMemory =
                [this](std::size_t bytes) {
                    if (bytes <= m_memoryLimit) return true;
                    // An item that holds most of it is named.
                    m_refusal =
                        m_item > 0 && m_itemMemory * 2 > bytes ? itemTooLarge(m_item) : tooLarge;
                    return false;
                },
            .watchKept =
                [this](json::KeyPath path, std::size_t bytes, json::KeptPart part) {
                    if (!insideItem(path)) return true;
                    m_itemMemory += bytes;
                    if (m_itemMemory > ProgramFileReader::maxItemMemory) {
                        // "items" is a list of items; under another value it stands as one.
                        m_refusal = m_item > 0 ? itemTooLarge(m_item) : tooLarge;
                        return false;
                    }
                    if (m_reading.reads(path, part, m_fieldKeys)) return true;
                    m_unread += bytes;
                    m_itemUnread += bytes;
                    if (m_unread <= m_unreadLimit) return true;
                    m_refusal =
                        m_item > 0 && m_itemUnread * 2 > m_unread ? itemTooLarge(m_item) : tooLarge;
                    return false;
                },
            .watchObject =
                [this](int, std::string_view, std::size_t count) {
                    if (count <= std::size_t(ProgramFileReader::maxObjectKeys)) return true;
                    m_refusal = tooManyKeys();
                    return false;
                },
        };
    }

    // Why the parse was stopped, when a limit stopped it.
    const std::optional<QString> &refusal() const { return m_refusal; }
    int cutTexts() const { return m_cutTexts; }

  private:
    // What the whole header may keep: many short values cost more than their text (a key and its
    // value take 48 bytes however short), so a header may keep a few times its length, and a
    // smaller one up to 16 MiB more. A legal board of 10,000 documents keeps about 8 MiB from
    // 2 MiB, and boards of up to about 25,000 documents stay within the margin; a large header
    // of tiny keys, which keeps five times its length and more, is refused at three.
    static constexpr std::size_t kMemoryTimes = 3;
    static constexpr std::size_t kMemoryMargin = std::size_t(16) << 20;
    // What items may keep under keys their kind does not read, in all, in halves of the header's
    // length: no real item has much there, and a header of tiny keys or numbers there would
    // otherwise take the whole margin with a fraction of its length.
    static constexpr std::size_t kUnreadHalves = 3;

    // Whether the item's reader turns `key` into a field of the item rather than keeping it among
    // the keys it does not know: the item's own reader is asked, with a null value under the key,
    // and the answers are kept for the few keys that come again and again.
    class FieldKeys
    {
      public:
        bool contains(const std::string &key)
        {
            const auto found = m_known.find(key);
            if (found != m_known.end()) return found->second;
            Json probe = Json::object();
            json::set(probe, key, nullptr);
            const bool field = PlaylistItem::fromJson(probe).extra.empty();
            if (m_known.size() < kRemembered) m_known.emplace(key, field);
            return field;
        }

      private:
        static constexpr std::size_t kRemembered = 256;
        std::unordered_map<std::string, bool> m_known;
    };

    // What the item being read reads, from its type: the key of its settings and, for a module,
    // its files. The key of the item being read, set as it comes.
    struct ItemReading
    {
        std::string key;
        const char *settingsKey = nullptr;
        bool files = false;

        void kindOf(const std::string &type)
        {
            settingsKey = nullptr;
            files = false;
            for (const ItemKind &kind : ItemKind::all()) {
                if (type != kind.wire) continue;
                // The first row of a wire type is the kind its items are read as.
                settingsKey = kind.settingsKey;
                files = kind.isModule();
                return;
            }
        }

        // Whether `part` of what is kept in the container at `path`, inside the item, is read by
        // the item's kind: its fields, its settings, the names and paths of its files. What comes
        // before the item's type counts as unread, and so does the room of every element of a
        // list, however small the element: a list of numbers or of empty objects takes many times
        // its text, and only a few of its settings are lists of plain values. What an element
        // holds counts where it stands; a board's documents leave only their room in the list.
        bool reads(json::KeyPath path, json::KeptPart part, FieldKeys &fields) const
        {
            if (part == json::KeptPart::element) return false;
            const std::string &under = path.size() == 3 ? key : path[3];
            if (settingsKey && under == settingsKey) return true;
            if (files && under == kLegalFilesKey) return path.size() <= 4;
            return path.size() == 3 && fields.contains(key);
        }
    };

    // The keys the reader reads: of the header, of the programme (SavedPlaylist::fromJson) and
    // of a carried file. Items keep every key: what the program does not know of an item
    // travels with it.
    static bool used(json::KeyPath path, std::string_view key)
    {
        static const std::set<std::string_view> header = {"format", "formatVersion", "program",
                                                          "files"};
        static const std::set<std::string_view> program = {
            "localId",         "name",       "loop",      "items",
            "overlay",         "theme",      "updatedAt", "lastSentToDeviceId",
            "lastSentVersion", "roundScreen"};
        static const std::set<std::string_view> file = {"id", "name", "size"};
        if (path.empty()) return header.contains(key);
        if (path.size() == 1 && path[0] == "program") return program.contains(key);
        if (path.size() == 2 && path[0] == "files") return file.contains(key);
        return true;
    }

    // Whether the container at `path` is an item or inside one.
    static bool insideItem(json::KeyPath path)
    {
        return path.size() >= 3 && path[1] == "items" && path[0] == "program";
    }
    // Whether the container at `path` is an item.
    static bool isItem(json::KeyPath path) { return path.size() == 3 && insideItem(path); }

    // Cuts a text longer than maxItemTextLength UTF-16 units with "…"; true when it was cut.
    static bool cutItemText(std::string &text)
    {
        constexpr qsizetype limit = ProgramFileReader::maxItemTextLength;
        // A text of no more bytes than the limit has no more UTF-16 units either; of a longer
        // one, four bytes a unit hold at least the part kept.
        if (text.size() <= std::size_t(limit)) return false;
        const std::size_t looked = std::min(text.size(), std::size_t(limit) * 4);
        const QString start = QString::fromUtf8(text.data(), qsizetype(looked));
        if (looked == text.size() && start.size() <= limit) return false;
        text = json::toStd(cutWithEllipsis(start, limit));
        return true;
    }

    static QString tooManyItems()
    {
        return QStringLiteral("Programme trop grand : plus de %1 éléments, l'appli en importe "
                              "%1 au plus.")
            .arg(frenchInteger(ProgramFileReader::maxItems));
    }
    static QString tooManyKeys()
    {
        return QStringLiteral("Programme trop grand : un ensemble de réglages compte plus de %1 "
                              "entrées, l'appli en importe %1 au plus.")
            .arg(ProgramFileReader::maxObjectKeys);
    }
    static QString itemTooLarge(int item)
    {
        return QStringLiteral("Programme trop grand : l'élément n° %1 est trop volumineux pour "
                              "être importé.")
            .arg(item);
    }
    const QString tooLarge = QStringLiteral(
        "Fichier de programme trop volumineux : sa description dépasse ce que l'appli peut "
        "importer.");

    std::size_t m_memoryLimit;
    std::optional<QString> m_refusal;
    int m_cutTexts = 0;
    // What items keep under keys their kind does not read, and its bound.
    std::size_t m_unreadLimit;
    std::size_t m_unread = 0;
    FieldKeys m_fieldKeys;
    // The item being read (its number in the list, from 1), what it keeps so far, of that under
    // keys its kind does not read, and what its kind reads.
    int m_item = 0;
    std::size_t m_itemMemory = 0;
    std::size_t m_itemUnread = 0;
    ItemReading m_reading;
};

ProgramImport readInto(QIODevice &source, const QSet<QString> &namesInUse,
                       const ProgramFileReader::NewMediaPath &newPath, const QDateTime &now,
                       const FileFlush &flush, std::vector<Unpacked> &created)
{
    const qint64 fileSize = source.size();
    const qint64 magicSize = ProgramFileReader::magicLine.size();

    const QByteArray head = readExactly(source, magicSize + 8);
    if (head.size() < magicSize + 8 || !head.startsWith(ProgramFileReader::magicLine)) {
        throw ProgramFileError(notAProgramme);
    }
    const qint64 headerLength = qFromBigEndian<qint64>(head.constData() + magicSize);
    if (headerLength <= 0 || headerLength > ProgramFileReader::maxHeaderLength ||
        magicSize + 8 + headerLength > fileSize) {
        throw ProgramFileError(unreadableHeader);
    }
    // Parsed as it is read: the header's bytes are never whole in memory beside what is kept of
    // them. The parser takes only UTF-8 (it checks every text), and nothing after the value.
    qint64 headerLeft = headerLength;
    const json::ReadBytes readHeader = [&source, &headerLeft](char *into, qsizetype room) {
        const qint64 read =
            headerLeft > 0 ? source.read(into, std::min<qint64>(room, headerLeft)) : 0;
        if (read <= 0) return qsizetype(0);
        headerLeft -= read;
        return qsizetype(read);
    };
    HeaderLimits limits(headerLength);
    std::optional<Json> parsed = json::parse(readHeader, limits.parseLimits(), limits.filter());
    if (!parsed) throw ProgramFileError(limits.refusal().value_or(unreadableHeader));
    if (headerLeft > 0) throw ProgramFileError(unreadableHeader);
    Json &header = *parsed;

    if (!header.is_object()) throw ProgramFileError(notAProgramme);
    const auto format = header.find("format");
    if (format == header.end() || !format->is_string() ||
        format->get_ref<const std::string &>() != ProgramFileReader::formatName) {
        throw ProgramFileError(notAProgramme);
    }

    // A file without a version, or with one that never existed, was not written by any version
    // of the program: damaged rather than "too new".
    const auto version = header.find("formatVersion");
    if (version == header.end() || version->is_null()) throw ProgramFileError(unreadableHeader);
    if (!version->is_number_integer()) throw ProgramFileError(newerVersion);
    const bool newer =
        version->is_number_unsigned()
            ? version->get<std::uint64_t>() > std::uint64_t(ProgramFileReader::formatVersion)
            : version->get<std::int64_t>() > ProgramFileReader::formatVersion;
    if (newer) throw ProgramFileError(newerVersion);
    if (version->get<std::int64_t>() < 1) throw ProgramFileError(unreadableHeader);

    const auto programIt = header.find("program");
    const auto filesIt = header.find("files");
    if (programIt == header.end() || !programIt->is_object() || filesIt == header.end() ||
        !filesIt->is_array()) {
        throw ProgramFileError(missingProgramme);
    }
    FileMap unpacked;
    KeepFresh fresh;
    qint64 position = magicSize + 8 + headerLength;
    for (const Json &entry : *filesIt) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("id");
        const auto sizeIt = entry.find("size");
        if (id == entry.end() || !id->is_string() || sizeIt == entry.end()) {
            throw ProgramFileError(missingMedia);
        }
        const std::optional<qint64> size = integerOf(*sizeIt);
        // Compared as a subtraction: position + size could overflow.
        if (!size || *size < 0 || *size > fileSize - position) {
            throw ProgramFileError(missingMedia);
        }
        const auto name = entry.find("name");
        const QString extension = ProgramFileReader::extensionFromName(
            name != entry.end() && name->is_string()
                ? json::toQString(name->get_ref<const std::string &>())
                : QString());
        const QString target = newPath(extension, newUuid());
        fresh.touch(created);
        copyRange(source, position, *size, target, created, flush);
        unpacked[id->get<std::string>()] = target;
        position += *size;
    }

    Json &program = *programIt;
    int itemCount = 0;
    const auto items = program.find("items");
    if (items != program.end() && items->is_array()) {
        for (Json &item : *items) {
            if (!item.is_object()) continue;
            json::set(item, "id", json::text(newUuid()));
            resolveItem(item, unpacked);
            ++itemCount;
        }
    }
    const auto overlay = program.find("overlay");
    if (overlay != program.end() && overlay->is_object()) {
        resolveKey(*overlay, "logoLocalPath", unpacked);
    }
    const auto nameIt = program.find("name");
    QString name = nameIt != program.end() && nameIt->is_string()
                       ? json::toQString(nameIt->get_ref<const std::string &>()).trimmed()
                       : QString();
    if (name.isEmpty()) name = QStringLiteral("Programme importé");
    json::set(program, "name", json::text(ProgramFileReader::uniqueName(name, namesInUse)));
    json::set(program, "localId", json::text(newUuid()));
    json::set(program, "updatedAt", json::text(formatLocalIso(now)));
    program.erase("lastSentToDeviceId");
    program.erase("lastSentVersion");

    ProgramImport result;
    result.program = SavedPlaylist::fromJson(std::move(program), now);
    result.fileCount = int(unpacked.size());
    result.itemCount = itemCount;
    result.cutTexts = limits.cutTexts();
    nameAll(created);
    for (const Unpacked &file : created)
        result.unpackedFiles.append(file.target);
    return result;
}

} // namespace

ProgramImport ProgramFileReader::read(QIODevice &source, const QSet<QString> &namesInUse,
                                      const NewMediaPath &newPath, const QDateTime &now,
                                      const FileFlush &flush)
{
    std::vector<Unpacked> created;
    // Some may already have their own name when naming fails part way.
    const auto removeCreated = [&created] {
        for (const Unpacked &file : created) {
            QFile::remove(file.temporary);
            QFile::remove(file.target);
        }
    };
    try {
        return readInto(source, namesInUse, newPath, now, flush, created);
    } catch (const ProgramFileError &) {
        removeCreated();
        throw;
    } catch (const JsonTypeError &error) {
        removeCreated();
        failOther(error.message());
    } catch (const std::exception &error) {
        removeCreated();
        failOther(unexpectedFailureReason(error));
    }
}

QString ProgramFileReader::uniqueName(const QString &name, const QSet<QString> &namesInUse)
{
    if (!namesInUse.contains(name)) return name;
    QString candidate = name + QStringLiteral(" (importé)");
    for (qint64 k = 2; namesInUse.contains(candidate); ++k)
        candidate = name + QStringLiteral(" (importé %1)").arg(k);
    return candidate;
}

bool ProgramFileReader::isUnfinishedUnpacking(const QString &fileName)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}(\\.[a-z0-9]{1,"
                       "8})?\\.([A-Za-z]{6})")));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch()) return false;
    // Without an extension, only a capital letter tells the temporary name from an extension.
    return match.hasCaptured(1) || match.captured(2) != match.captured(2).toLower();
}

QString ProgramFileReader::extensionFromName(const QString &name)
{
    qsizetype start = name.size();
    while (start > 0) {
        const QChar c = name.at(start - 1);
        if (c.unicode() >= 0x80 || !c.isLetterOrNumber()) break;
        --start;
    }
    const qsizetype length = name.size() - start;
    if (length < 1 || length > 8 || start < 1 || name.at(start - 1) != QLatin1Char('.')) return {};
    return name.mid(start - 1).toLower();
}

} // namespace vp
