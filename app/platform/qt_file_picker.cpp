#include "platform/qt_file_picker.h"

#include "platform/wakeup.h"

#include <QFileDialog>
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

} // namespace

QCoro::Task<QStringList> QtFilePicker::pick(QWidget *context, FilePickRequest request)
{
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setWindowTitle(request.title);
    dialog->setWindowModality(Qt::WindowModal);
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
    if (request.startIn == FilePickRequest::StartIn::pictures) {
        dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    }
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
