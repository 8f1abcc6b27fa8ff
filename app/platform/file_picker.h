#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace vp {

// One choice of file types offered by a picker: "Images" with {"png", "jpg"}.
struct FileTypeFilter
{
    QString label{};
    // Extensions without the ".".
    QStringList extensions{};

    bool operator==(const FileTypeFilter &) const = default;
};

// What the user is asked to pick.
struct FilePickRequest
{
    enum class Kind { openOne, openMany, save };
    enum class StartIn { usual, pictures };

    Kind kind = Kind::openOne;
    QString title{};
    // Empty: every file.
    QList<FileTypeFilter> filters{};
    StartIn startIn = StartIn::usual;
    // For a save: the name offered, and the extension (without ".") given to a name typed
    // without one.
    QString proposedName{};
    QString defaultSuffix{};

    bool operator==(const FilePickRequest &) const = default;
};

// The computer's file chooser, behind a seam: the desktop's own dialog today, the host's file
// selection plug-in later, a scripted fake in tests. The chooser is awaited like every dialog of
// the program, so nothing nests an event loop.
class FilePicker
{
  public:
    virtual ~FilePicker() = default;

    // The chosen paths (one at most unless several were asked for); empty when cancelled.
    // `context` is the widget the chooser is opened from; it may be null.
    virtual QCoro::Task<QStringList> pick(QWidget *context, FilePickRequest request) = 0;

    // One file of the given types, the chooser opening where `startIn` says; none when
    // cancelled.
    QCoro::Task<std::optional<QString>>
    pickFile(QWidget *context, QString title, QList<FileTypeFilter> filters,
             FilePickRequest::StartIn startIn = FilePickRequest::StartIn::usual);
    // Several files of the given types; empty when cancelled.
    QCoro::Task<QStringList> pickFiles(QWidget *context, QString title,
                                       QList<FileTypeFilter> filters);
    // Where to save; a name typed without an extension gets `defaultSuffix`.
    QCoro::Task<std::optional<QString>> pickSaveName(QWidget *context, QString title,
                                                     QString proposedName, QString defaultSuffix,
                                                     QList<FileTypeFilter> filters = {});
    // A picture, starting in the user's pictures folder.
    QCoro::Task<std::optional<QString>> pickImage(QWidget *context);

    // The size in bytes of the file at a picked `path`, which no chooser reports: 0 when it has
    // gone since.
    static qint64 sizeOf(const QString &path);

    // The picture types pickImage() offers.
    static FileTypeFilter imageFilter();
    // `path` with "." and `suffix` added when its file name has no extension (and `suffix` is
    // not empty); a "." in a folder name does not count as one.
    static QString withDefaultSuffix(const QString &path, const QString &suffix);
};

} // namespace vp
