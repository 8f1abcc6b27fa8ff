#pragma once

#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace vp {

// A flat button of an editable list's row that opens its editor when touched, with no content of
// its own: the caller gives it a layout of labels, which the button keeps within the border and
// padding of its style (a pill's rounded ends included) and whose height it takes.
QPushButton *makeRowButton(const QString &objectName, QWidget *parent);

// Such a button holding one line of text: the text is plain (names are the user's own), and the
// label inside is named "rowTitle".
QPushButton *makeTextRowButton(const QString &objectName, const QString &title, QWidget *parent);

// A small grey icon button at the end of such a row ("Retirer", "Monter"…), named by `label` for
// its tooltip.
QToolButton *makeRowIconButton(const QString &objectName, const QString &icon, const QString &label,
                               QWidget *parent);

} // namespace vp
