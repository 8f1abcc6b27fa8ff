#pragma once

#include "models/saved_playlist.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

class QIODevice;

namespace vp {

class FileFlush;

// A programme read from a programme file, not stored yet.
struct ProgramImport
{
    SavedPlaylist program{};
    int fileCount = 0; // distinct carried files unpacked
    int itemCount = 0;
    // Texts of items cut because they were too long: beyond ProgramFileReader::maxItemTextLength,
    // or a legal board's document titles beyond their own limit.
    int cutTexts = 0;
    // Every media file the import created, so that a caller which fails to store the programme
    // can take them back.
    QStringList unpackedFiles{};
};

// Reads the programme files that ProgramTransfer writes:
//   "VITREL-PANNEX-PROGRAMME\n", the header length as a signed 64-bit big-endian integer, the
//   JSON header, then the bytes of each carried file back to back.
// Works on any seekable device, so it runs the same on a file and on bytes in memory.
class ProgramFileReader
{
  public:
    static inline const QByteArray magicLine = QByteArrayLiteral("VITREL-PANNEX-PROGRAMME\n");
    static inline const char *const formatName = "vitrel-pannex-programme";
    static constexpr int formatVersion = 1;
    static constexpr qint64 maxHeaderLength = 64 * 1024 * 1024;
    // No real programme comes near it; a hostile header could otherwise fill the media folder
    // with millions of empty files.
    static constexpr int maxFileEntries = 10'000;
    // No real programme has nearly so many items; each costs a few kilobytes once read.
    static constexpr int maxItems = 10'000;
    // The longest text of an item, in UTF-16 units: a text slide shows a few lines, a legal
    // board's longest text is a thousand characters. A longer one is cut with "…".
    static constexpr qsizetype maxItemTextLength = 100'000;
    // What one item may keep once read, in bytes of memory: its texts, lists and objects, the
    // keys the program has no field for included. The largest real item, a legal board of 10,000
    // documents, takes about 14 MiB, and some more for each long title.
    static constexpr std::size_t maxItemMemory = std::size_t(32) << 20;
    // The most keys of one object. The largest object of a real programme is a legal board's list
    // of files, one key per carried file (maxFileEntries at most).
    static constexpr int maxObjectKeys = 2 * maxFileEntries;
    static constexpr qint64 chunkSize = 1024 * 1024;
    static inline const QString fileReferencePrefix = QStringLiteral("vpfile:");

    // The path of a new media file from its extension ("" or "." + letters) and base name:
    // MediaStore::newPath.
    using NewMediaPath = std::function<QString(const QString &extension, const QString &baseName)>;

    // Checks the file on `source` (open for reading), unpacks its carried files to paths given by
    // `newPath` and returns the programme with fresh identifiers, its media paths pointing at
    // the unpacked files and a name not in `namesInUse`, updated at `now`. Each carried file is
    // written under a temporary name (isUnfinishedUnpacking), flushed through `flush`, and all
    // take their own names only once every one is whole and the programme is read (the folder is
    // the caller's to flush). Fails with a ProgramFileError; every file unpacked so far is removed
    // first.
    static ProgramImport read(QIODevice &source, const QSet<QString> &namesInUse,
                              const NewMediaPath &newPath, const QDateTime &now,
                              const FileFlush &flush);

    // `name` itself when free, else `name` + " (importé)", then " (importé 2)", " (importé 3)"…
    static QString uniqueName(const QString &name, const QSet<QString> &namesInUse);

    // Whether `fileName` is what an unpacking cut short (the program killed) may leave in the
    // media folder: the temporary file of an unpacked file (a UUID and extension()) followed by
    // "." and six letters in any case. Without an extension, only a capital among the letters
    // tells it from a whole file with a six-letter extension: the reader's own temporary names
    // begin with one.
    static bool isUnfinishedUnpacking(const QString &fileName);

    // The extension an unpacked file gets from the name it had on the exporting computer: "."
    // and its last 1 to 8 ASCII letters or digits after a ".", lower-cased; otherwise none. The
    // rest of the name never reaches a path.
    static QString extensionFromName(const QString &name);
};

} // namespace vp
