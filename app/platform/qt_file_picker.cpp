#include "platform/qt_file_picker.h"

#include "platform/wakeup.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>

namespace vp {

namespace {

QStringList nameFilters(const QList<FileTypeFilter> &filters)
{
    QStringList names;
    for (const FileTypeFilter &filter : filters) {
        QStringList patterns;
        for (const QString &extension : filter.extensions) {
            patterns.append(QStringLiteral("*.") + extension);
        }
        names.append(QStringLiteral("%1 (%2)").arg(filter.label, patterns.join(QLatin1Char(' '))));
    }
    return names;
}

// The chooser's columns in French whatever the system's language: Qt writes the kinds of file
// ("Folder", "png File") and the dates and sizes in the system's locale, not the program's.
class FrenchFileColumns : public QIdentityProxyModel
{
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale french(QLocale::French, QLocale::France);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : french.formattedDataSize(info.size());
        case 2:
            if (info.isDir()) return QStringLiteral("Dossier");
            return info.suffix().isEmpty() ? QStringLiteral("Fichier")
                                           : QStringLiteral("Fichier ") + info.suffix().toUpper();
        case 3:
            return french.toString(info.lastModified(), QStringLiteral("d MMM yyyy HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QIdentityProxyModel::headerData(section, orientation, role);
        switch (section) {
        case 0:
            return QStringLiteral("Nom");
        case 1:
            return QStringLiteral("Taille");
        case 2:
            return QStringLiteral("Type");
        case 3:
            return QStringLiteral("Date de modification");
        default:
            return QIdentityProxyModel::headerData(section, orientation, role);
        }
    }
};

// Qt's chooser, reading the names typed in its name field ("a.jpg" "b.png") as the user's answer.
// Qt answers with the files selected in its list when there are any, and its list follows the
// names typed through its file model, which the French columns stand in front of: it selects some
// of the names typed and not the others, and the chooser answered the first name alone. With the
// selection set aside, Qt reads the names typed, and a name not found is said in its own French
// message, the chooser staying open.
class TypedNamesFileDialog : public QFileDialog
{
  public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const auto *list = findChild<QListView *>(QStringLiteral("listView"));
        if (fileMode() == QFileDialog::ExistingFiles && field && list && list->selectionModel() &&
            field->text().contains(QLatin1Char('"'))) {
            list->selectionModel()->clearSelection();
        }
        QFileDialog::accept();
    }
};

// Where the chooser opens: the user's pictures for a picture, the documents otherwise, never the
// folder the program happens to run in.
QString startFolder(FilePickRequest::StartIn startIn)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (startIn == FilePickRequest::StartIn::pictures && QFileInfo(pictures).isDir())
        return pictures;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QFileInfo(documents).isDir()) return documents;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

} // namespace

QCoro::Task<QStringList> QtFilePicker::pick(QWidget *context, FilePickRequest request)
{
    QPointer<QFileDialog> dialog = new TypedNamesFileDialog(context ? context->window() : nullptr);
    dialog->setWindowTitle(request.title);
    dialog->setWindowModality(Qt::WindowModal);
    // Qt's own chooser, so that every word of it is the program's French.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new FrenchFileColumns(dialog));
    dialog->setLocale(QLocale(QLocale::French, QLocale::France));
    switch (request.kind) {
    case FilePickRequest::Kind::openOne:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case FilePickRequest::Kind::openMany:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case FilePickRequest::Kind::save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(request.defaultSuffix);
        break;
    }
    if (!request.filters.isEmpty()) dialog->setNameFilters(nameFilters(request.filters));
    dialog->setDirectory(startFolder(request.startIn));
    if (!request.proposedName.isEmpty()) dialog->selectFile(request.proposedName);

    // The chooser goes away with its window too; either way the wait ends.
    Wakeup closed;
    QStringList chosen;
    QObject::connect(dialog, &QDialog::finished, &closed, [&closed, &chosen, dialog](int result) {
        if (result == QDialog::Accepted && dialog) chosen = dialog->selectedFiles();
        closed.wake();
    });
    QObject::connect(dialog, &QObject::destroyed, &closed, [&closed] { closed.wake(); });
    dialog->open();
    co_await closed.wait(std::chrono::milliseconds(-1));
    if (dialog) dialog->deleteLater();
    if (request.kind != FilePickRequest::Kind::openMany && chosen.size() > 1) {
        chosen = chosen.mid(0, 1);
    }
    co_return chosen;
}

} // namespace vp
