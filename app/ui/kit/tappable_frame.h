#pragma once

#include <QFrame>

#include <functional>

class QTimer;

namespace vp {

// A frame that does one action when tapped (a press and a release on it); the controls inside it
// keep their own clicks and keys. Given an action, it shows the pointing hand and is a Tab stop
// that draws the focus ring, and Enter or Space on it does what a tap does. Reached by Tab only:
// a tap runs the action without moving the focus here.
class TappableFrame : public QFrame
{
    Q_OBJECT

  public:
    static constexpr int kLongPressMs = 500;

    // `ringRadius` is the radius of the corners the focus ring follows.
    explicit TappableFrame(QWidget *parent = nullptr, int ringRadius = 8);

    // Sets what a tap or a press key does; none makes the frame a plain one again.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(m_action); }
    // Sets what holding a press kLongPressMs long does: that press then makes no tap. None by
    // default, when a press held as long is a tap.
    void setLongPress(std::function<void()> action);
    // Between the press of a tap and its release: a subclass may light itself up.
    bool isPressed() const { return m_pressed; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Draws the frame, then the focus ring over what a subclass drew before calling it.
    void paintEvent(QPaintEvent *event) override;

  private:
    // The key comes from a control inside the frame that left it: it is not meant for the frame.
    bool keyOfAChild() const;
    void runAction();

    std::function<void()> m_action;
    std::function<void()> m_longPress;
    QTimer *m_holdTimer = nullptr;
    int m_ringRadius;
    bool m_pressed = false;
};

} // namespace vp
