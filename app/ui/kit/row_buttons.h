#pragma once

#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace vp {

// A row of an editable list whose text opens its editor when touched; the text is plain (names
// are the user's own), kept within the padding of the button's style, and the label inside is
// named "rowTitle".
QPushButton *makeTextRowButton(const QString &objectName, const QString &title, QWidget *parent);

// A small grey icon button at the end of such a row ("Retirer", "Monter"…), named by `label` for
// its tooltip.
QToolButton *makeRowIconButton(const QString &objectName, const QString &icon, const QString &label,
                               QWidget *parent);

} // namespace vp
