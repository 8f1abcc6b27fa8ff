#pragma once

class QLabel;
class QString;
class QWidget;

namespace vp {

// The title line at the top of a dialog: larger type, wrapped, plain text (titles often carry a
// name that came from a player or a file).
QLabel *makeDialogTitle(const QString &text, QWidget *parent);

} // namespace vp
