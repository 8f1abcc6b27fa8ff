/*
 * Makes two kinds of secondary text for dialogs: a grey note sized in pixels, and a pale help box.
 * Both are built on makeSecondaryLabel() and get an object name for styling.
 */
#include "ui/kit/dialog_notes.h"

#include "ui/kit/secondary_label.h"

#include <QLabel>

namespace vp {

QLabel *makeGreyNote(const QString &text, QWidget *parent, double pixelSize, bool centred)
{
    QLabel *note = makeSecondaryLabel(text, parent);
    QFont font = note->font();
    // Sizes such as 11.5 are kept: a point is three quarters of a pixel.
    font.setPointSizeF(pixelSize * 0.75);
    note->setFont(font);
    if (centred) note->setAlignment(Qt::AlignHCenter);
    note->setObjectName(QStringLiteral("greyNote"));
    return note;
}

QLabel *makeHelpBox(const QString &text, QWidget *parent)
{
    QLabel *box = makeSecondaryLabel(text, parent);
    box->setObjectName(QStringLiteral("helpBox"));
    box->setContentsMargins(10, 8, 10, 8);
    // The box's colours and type size are fixed here rather than taken from the app's colour
    // scheme.
    box->setStyleSheet(QStringLiteral("QLabel#helpBox { background: #E3F2FD; color: #1F3A56; "
                                      "border-radius: 8px; font-size: 12px; }"));
    return box;
}

} // namespace vp
