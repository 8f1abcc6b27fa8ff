/*
 * Shows actions as rows of a bottom sheet and awaits it as a coroutine: a row's click stores that
 * row's value and accepts the sheet, and the result is the stored value, or nothing when the sheet
 * ends any other way.
 */
#include "ui/kit/action_sheet.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/list_row.h"

#include <QVBoxLayout>

namespace vp {

QCoro::Task<std::optional<QString>> chooseSheetAction(QWidget *context, QString objectName,
                                                      QList<SheetAction> actions)
{
    auto *sheet = new BottomSheet(context);
    sheet->setObjectName(objectName);
    std::optional<QString> chosen;
    for (const SheetAction &action : std::as_const(actions)) {
        auto *row = new ListRow(action.icon, action.title, action.subtitle, sheet->body());
        row->setObjectName(QStringLiteral("action_") + action.value);
        if (action.destructive) {
            row->setStyleSheet(QStringLiteral("color: %1;").arg(appColorScheme().error.name()));
        }
        // `chosen` lives in this coroutine's frame, so the reference stays valid while run() is
        // awaited.
        QObject::connect(row, &ListRow::clicked, sheet, [sheet, &chosen, value = action.value] {
            chosen = value;
            sheet->accept();
        });
        sheet->contentLayout()->addWidget(row);
    }
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

} // namespace vp
