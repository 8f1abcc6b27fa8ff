/*
 * Builds a FilePickRequest for each common kind of choice and hands it to the virtual pick(),
 * which a subclass implements over an actual chooser. These wrappers only shape the request and
 * read back its list of paths. Single-file choices keep the first path and turn an empty list,
 * which a cancel gives, into no value. Save names get the default suffix applied again after the
 * chooser returns, through the static withDefaultSuffix().
 */
#include "platform/file_picker.h"

#include <QFileInfo>

namespace vp {

namespace {

// Reduces the chooser's list to one path: an empty list becomes no value, and any paths after the
// first are ignored.
std::optional<QString> first(const QStringList &paths)
{
    if (paths.isEmpty()) return std::nullopt;
    return paths.constFirst();
}

} // namespace

QCoro::Task<std::optional<QString>> FilePicker::pickFile(QWidget *context, QString title,
                                                         QList<FileTypeFilter> filters,
                                                         FilePickRequest::StartIn startIn)
{
    FilePickRequest request{.kind = FilePickRequest::Kind::openOne,
                            .title = std::move(title),
                            .filters = std::move(filters),
                            .startIn = startIn};
    co_return first(co_await pick(context, std::move(request)));
}

QCoro::Task<QStringList> FilePicker::pickFiles(QWidget *context, QString title,
                                               QList<FileTypeFilter> filters)
{
    FilePickRequest request{.kind = FilePickRequest::Kind::openMany,
                            .title = std::move(title),
                            .filters = std::move(filters)};
    co_return co_await pick(context, std::move(request));
}

QCoro::Task<std::optional<QString>> FilePicker::pickSaveName(QWidget *context, QString title,
                                                             QString proposedName,
                                                             QString defaultSuffix,
                                                             QList<FileTypeFilter> filters)
{
    FilePickRequest request{.kind = FilePickRequest::Kind::save,
                            .title = std::move(title),
                            .filters = std::move(filters),
                            .proposedName = std::move(proposedName),
                            .defaultSuffix = defaultSuffix};
    const std::optional<QString> path = first(co_await pick(context, std::move(request)));
    // Applied here too: not every chooser honours the default suffix it was given.
    if (!path) co_return std::nullopt;
    co_return withDefaultSuffix(*path, defaultSuffix);
}

QCoro::Task<std::optional<QString>> FilePicker::pickImage(QWidget *context)
{
    FilePickRequest request{.kind = FilePickRequest::Kind::openOne,
                            .title = QStringLiteral("Choisir une image"),
                            .filters = {imageFilter()},
                            .startIn = FilePickRequest::StartIn::pictures};
    co_return first(co_await pick(context, std::move(request)));
}

qint64 FilePicker::sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

FileTypeFilter FilePicker::imageFilter()
{
    return {QStringLiteral("Images"),
            {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
             QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")}};
}

QString FilePicker::withDefaultSuffix(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty()) return path;
    // Takes the later of the two separators, so paths with '/' and with '\\' both work; with
    // neither, both searches give -1 and mid(0) keeps the whole path as the name.
    const qsizetype slash =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    // A name that only starts with "." (".profile") has no extension either.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name ending in a bare dot gets the suffix without a second dot: "report." with "csv"
    // becomes "report.csv".
    if (dot > 0 && dot == name.size() - 1) return path + suffix;
    // Any other dot after the first character marks an extension already given: "report.pdf" stays
    // as it is even when the suffix is "csv".
    if (dot > 0) return path;
    // No dot, or only a leading one: "report" becomes "report.csv" and ".profile" becomes
    // ".profile.csv"; in "/a.b/report" the folder's dot was cut off with the folder.
    return path + QLatin1Char('.') + suffix;
}

} // namespace vp
