// Feeds arbitrary bytes to the programme file reader, as if they were a ".vpprog" file chosen by
// the user. Beyond the sanitizers it checks what the import promises: a refused file leaves no
// unpacked media behind, and an accepted one refers only to media it unpacked itself, never to
// a path written in the file.
#include "platform/file_flush.h"
#include "services/storage/program_file_error.h"
#include "services/storage/program_file_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Hands the unpacked files to the system and waits for no disk: they are removed at once.
class HandedToTheSystem final : public vp::FileFlush
{
  public:
    int flushFile(QFileDevice &file) const override { return file.flush() ? 0 : EIO; }
    int flushFolder(const QString &) const override { return 0; }
};

bool isUnpacked(const vp::Json &value, const QSet<QString> &unpacked)
{
    return value.is_string() && unpacked.contains(QString::fromStdString(value.get<std::string>()));
}

bool onlyUnpackedMedia(const vp::ProgramImport &result)
{
    const QSet<QString> unpacked(result.unpackedFiles.cbegin(), result.unpackedFiles.cend());
    for (const vp::PlaylistItem &item : result.program.items) {
        for (const auto &path : {item.localFilePath, item.meetingRoomBgImagePath}) {
            if (path && !unpacked.contains(*path)) return false;
        }
        const auto legal = item.extra.find("_legalFiles");
        if (legal != item.extra.end() && legal->is_object()) {
            for (const vp::Json &value : *legal) {
                if (!isUnpacked(value, unpacked)) return false;
            }
        }
    }
    const auto &logo = result.program.overlay.logoLocalPath;
    return !logo || unpacked.contains(*logo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid()) std::abort();
    const QString mediaFolder = folder.path();

    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    const auto newPath = [&mediaFolder](const QString &extension, const QString &baseName) {
        return mediaFolder + QLatin1Char('/') + baseName + extension;
    };
    const QDateTime now(QDate(2024, 5, 15), QTime(9, 30));
    const HandedToTheSystem flush;
    try {
        const vp::ProgramImport result =
            vp::ProgramFileReader::read(source, {QStringLiteral("Vitrine")}, newPath, now, flush);
        if (!onlyUnpackedMedia(result)) std::abort();
        if (result.fileCount > result.unpackedFiles.size()) std::abort();
        if (result.program.name == QLatin1String("Vitrine")) std::abort();
        const QStringList left = QDir(mediaFolder).entryList(QDir::Files | QDir::Hidden);
        if (left.size() != result.unpackedFiles.size()) std::abort();
        for (const QString &path : result.unpackedFiles)
            QFile::remove(path);
    } catch (const vp::ProgramFileError &) {
        if (!QDir(mediaFolder).isEmpty(QDir::Files | QDir::Hidden)) std::abort();
    }
    return 0;
}
