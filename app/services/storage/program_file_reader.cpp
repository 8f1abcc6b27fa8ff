#include "services/storage/program_file_reader.h"

#include "platform/file_failure.h"
#include "services/storage/chunked_copy.h"
#include "services/storage/program_file_error.h"
#include "utils/iso_date.h"
#include "utils/json_fields.h"
#include "utils/user_error.h"
#include "utils/uuid.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QtEndian>

#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <string>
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

// Reads until `count` bytes came or the device has no more; fewer only at its end. The bytes go
// straight into the one buffer returned: a header may be tens of megabytes.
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

// Copies `size` bytes of `source` from `position` into a new file at `target`, which appears
// under its name only once whole. It is recorded in `created` once it is there.
void copyRange(QIODevice &source, qint64 position, qint64 size, const QString &target,
               QStringList &created)
{
    if (!source.seek(position)) throw ProgramFileError(missingMedia);
    const ChunkedCopy copy = ChunkedCopy::toFile(source, target, size);
    if (copy.status == ChunkedCopy::Status::WriteFailed) {
        failOther(cannotWriteFile(target, systemFailureReason(copy.systemError)));
    }
    if (!copy.ok()) throw ProgramFileError(missingMedia);
    created.append(target);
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
    const auto legal = item.find("_legalFiles");
    if (legal == item.end() || !legal->is_object()) return;
    std::vector<std::string> dropped;
    for (auto &[name, value] : legal->items()) {
        if (!resolveValue(value, files)) dropped.push_back(name);
    }
    for (const std::string &name : dropped)
        legal->erase(name);
}

ProgramImport readInto(QIODevice &source, const QSet<QString> &namesInUse,
                       const ProgramFileReader::NewMediaPath &newPath, const QDateTime &now,
                       QStringList &created)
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
    const QByteArray headerBytes = readExactly(source, headerLength);
    if (headerBytes.size() < headerLength || !QByteArrayView(headerBytes).isValidUtf8()) {
        throw ProgramFileError(unreadableHeader);
    }
    // The number of carried files is refused while parsing: a header that lists millions of them
    // would otherwise take ten times its size in memory before being turned down.
    const json::ListWatch fileEntries = [](int depth, std::string_view key, std::size_t count) {
        return depth != 1 || key != "files" ||
               count <= std::size_t(ProgramFileReader::maxFileEntries);
    };
    std::optional<Json> parsed =
        json::parse(headerBytes, json::ParseLimits{.maxDepth = 256, .watchList = fileEntries});
    if (!parsed) throw ProgramFileError(unreadableHeader);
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
        copyRange(source, position, *size, target, created);
        unpacked[id->get<std::string>()] = target;
        position += *size;
    }

    Json &program = *programIt;
    int itemCount = 0;
    const auto items = program.find("items");
    if (items != program.end() && items->is_array()) {
        for (Json &item : *items) {
            if (!item.is_object()) continue;
            item["id"] = json::text(newUuid());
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
    program["name"] = json::text(ProgramFileReader::uniqueName(name, namesInUse));
    program["localId"] = json::text(newUuid());
    program["updatedAt"] = json::text(formatLocalIso(now));
    program.erase("lastSentToDeviceId");
    program.erase("lastSentVersion");

    ProgramImport result;
    result.program = SavedPlaylist::fromJson(program, now);
    result.fileCount = int(unpacked.size());
    result.itemCount = itemCount;
    result.unpackedFiles = created;
    return result;
}

} // namespace

ProgramImport ProgramFileReader::read(QIODevice &source, const QSet<QString> &namesInUse,
                                      const NewMediaPath &newPath, const QDateTime &now)
{
    QStringList created;
    const auto removeCreated = [&created] {
        for (const QString &path : std::as_const(created))
            QFile::remove(path);
    };
    try {
        return readInto(source, namesInUse, newPath, now, created);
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
