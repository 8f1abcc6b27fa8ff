/*
 * Lets the user pick a player in a bottom sheet. pickKnownDevice loads the saved devices from the
 * LocalStore, shows an alert if the load throws a UserError, and otherwise hands the list to
 * showDevicePickerSheet. That sheet shows a hint when there are no devices, or builds one row per
 * device through addDeviceRows. A row click stores that device in the caller's `chosen` and
 * accepts the sheet, so the task completes with the device clicked. A close that is not an accept
 * gives none.
 */
#include "ui/sending/device_picker_sheet.h"

#include "services/storage/local_store.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/list_row.h"
#include "ui/kit/still_shown.h"
#include "utils/french_spaces.h"
#include "utils/user_error.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vp {

// `chosen` is captured by reference, so it must outlive every click on the rows. Rows are named
// `rowPrefix` plus their index, as devicePickerRow0, devicePickerRow1, and the scroll area takes
// `listName`.
void addDeviceRows(BottomSheet *sheet, const QList<Device> &devices, const QString &listName,
                   const QString &rowPrefix,
                   const std::function<DeviceRowText(const Device &)> &text,
                   std::optional<Device> &chosen)
{
    sheet->scrollArea()->setObjectName(listName);
    auto *rows = new QWidget(sheet->body());
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const Device &device = devices.at(i);
        const DeviceRowText rowText = text(device);
        auto *row = new ListRow(QStringLiteral("tv"), rowText.title, rowText.subtitle, rows);
        row->setObjectName(rowPrefix + QString::number(i));
        // The sheet is the connection's context, so the connection ends when the sheet is
        // destroyed. Each lambda holds its own copy of its device.
        QObject::connect(row, &ListRow::clicked, sheet, [sheet, &chosen, device] {
            chosen = device;
            sheet->accept();
        });
        rowsLayout->addWidget(row);
    }
    sheet->contentLayout()->addWidget(rows);
}

QCoro::Task<std::optional<Device>> showDevicePickerSheet(QWidget *context, QList<Device> devices)
{
    auto *sheet = new BottomSheet(context);
    sheet->setObjectName(QStringLiteral("devicePickerSheet"));
    QVBoxLayout *content = sheet->contentLayout();

    sheet->addTitle(QStringLiteral("Envoyer à quel écran ?"))
        ->setObjectName(QStringLiteral("devicePickerTitle"));

    std::optional<Device> chosen;
    if (devices.isEmpty()) {
        auto *hint = new QLabel(
            withNonBreakingSpaces(QStringLiteral("Aucun écran enregistré pour l'instant. Ajoutez "
                                                 "d'abord un écran depuis l'onglet « Écrans ».")),
            sheet->body());
        hint->setObjectName(QStringLiteral("devicePickerEmpty"));
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        content->addSpacing(12);
        content->addWidget(hint);
        content->addSpacing(12);
    } else {
        addDeviceRows(
            sheet, devices, QStringLiteral("devicePickerList"), QStringLiteral("devicePickerRow"),
            [](const Device &device) {
                const QString name =
                    device.name.isEmpty() ? QStringLiteral("Écran sans nom") : device.name;
                return DeviceRowText{name, QStringLiteral("%1:%2").arg(device.ip).arg(device.port)};
            },
            chosen);
    }

    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<Device>> pickKnownDevice(QWidget *context, LocalStore &store,
                                                   QString failureTitle)
{
    // The QPointer notices the context being destroyed while the load or the sheet is awaited;
    // stillShown then ends the pick with none instead of using it.
    QPointer<QWidget> self(context);
    QList<Device> devices;
    QString failure;
    try {
        devices = co_await store.loadDevices();
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return std::nullopt;
    // Only a caught UserError sets `failure`; any other exception leaves this coroutine. After a
    // failure the alert is shown and no picker opens.
    if (!failure.isNull()) {
        co_await showAlert(context, failureTitle, failure);
        co_return std::nullopt;
    }
    std::optional<Device> chosen = co_await showDevicePickerSheet(context, devices);
    if (!stillShown(self)) co_return std::nullopt;
    co_return chosen;
}

} // namespace vp
