#pragma once

#include <QFrame>

#include <functional>

class QLabel;

namespace vp {

class ElidedLabel;

// One entry of a list drawn as a card: something at the start (an icon, a number), a title, an
// optional grey one-line subtitle, and something at the end (a menu, a delete button, a
// chevron). Texts are plain and cut with "…". A card only looks clickable when given an action;
// it is then a Tab stop that draws the focus ring, and Enter or Space runs the action as a click
// does.
class CardRow : public QFrame
{
    Q_OBJECT

  public:
    CardRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
            QWidget *parent = nullptr);

    // Runs `action` on a click anywhere on the card but its end widget, or a press key while the
    // card has the focus.
    void setAction(std::function<void()> action);

    QString title() const;
    QString subtitle() const;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void runAction();

    ElidedLabel *m_title = nullptr;
    ElidedLabel *m_subtitle = nullptr;
    std::function<void()> m_action;
};

// A round badge holding a small number: a slot's priority, a zone's number.
QLabel *makeNumberAvatar(int number, QWidget *parent);

} // namespace vp
