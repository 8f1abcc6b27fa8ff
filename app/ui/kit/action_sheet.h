#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace vp {

// One entry of an action sheet.
struct SheetAction
{
    // What the sheet completes with when this entry is chosen; its row is named "action_<value>".
    QString value;
    // Material icon name.
    QString icon;
    QString title;
    QString subtitle = {};
    // Drawn in the error colour (deletions).
    bool destructive = false;
};

// The program's menu: the actions as rows of a bottom sheet named `objectName`, awaited as every
// dialog is. Whatever the chosen action starts then runs on the main event loop, never inside a
// popup menu's own loop. Completes with the chosen action's value; with nothing when the sheet is
// dismissed or goes away with `context`.
QCoro::Task<std::optional<QString>> chooseSheetAction(QWidget *context, QString objectName,
                                                      QList<SheetAction> actions);

} // namespace vp
