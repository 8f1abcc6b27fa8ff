#pragma once

#include "ui/kit/tappable_frame.h"

class QLabel;

namespace vp {

class ElidedLabel;

// One entry of a list drawn as a card: something at the start (an icon, a number), a title, an
// optional grey one-line subtitle, and something at the end (a menu, a delete button, a
// chevron). Texts are plain and cut with "…". A card only looks clickable when given an action
// (setAction(): a click anywhere on the card but its end widget, or a press key while the card has
// the focus); it is then a Tab stop that draws the focus ring.
class CardRow : public TappableFrame
{
    Q_OBJECT

  public:
    CardRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
            QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;

  private:
    ElidedLabel *m_title = nullptr;
    ElidedLabel *m_subtitle = nullptr;
};

// A round badge holding a small number: a slot's priority, a zone's number.
QLabel *makeNumberAvatar(int number, QWidget *parent);

} // namespace vp
