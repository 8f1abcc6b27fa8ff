#pragma once

#include <QDialog>
#include <QPixmap>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace vp {

// The desktop form of a modal bottom sheet: a panel with a drag handle, anchored at the bottom of
// the window (at most 640 pixels wide, as tall as its content needs, never more than nine tenths
// of the window) over a dimmed picture of the window. A click on the dimmed part or Escape
// dismisses it. Callers fill contentLayout() and close it with accept() when a choice is made;
// run it with runModal() and return the choice as a std::optional.
class BottomSheet : public QDialog
{
    Q_OBJECT

  public:
    explicit BottomSheet(QWidget *parent);

    QVBoxLayout *contentLayout() const { return m_content; }

    // Adds the sheet's title line (bold, 16 pixels) to the content.
    QLabel *addTitle(const QString &text);
    QFrame *panel() const { return m_panel; }

    static constexpr int kMaxWidth = 640;

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void coverWindow();
    void placePanel();

    QWidget *m_window = nullptr;
    QFrame *m_panel = nullptr;
    QVBoxLayout *m_content = nullptr;
    QPixmap m_backdrop;
};

} // namespace vp
