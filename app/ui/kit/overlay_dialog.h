#pragma once

#include <qcoro/qcorotask.h>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <coroutine>
#include <memory>

class QFrame;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace vp {

// Every dialog of the program, drawn inside its window over a dimmed cover: alerts, questions,
// pickers, bottom sheets and the dialogs of long work. The panel holds a body that scrolls when
// it does not fit and, under it, a footer for the action buttons, which stays in view. While it
// is open, keyboard focus stays inside the panel; Escape and a click on the cover dismiss it
// unless it is not dismissible.
//
// Open it and wait with `co_await dialog->run()`: nothing nests an event loop. The dialog deletes
// itself once closed, so what it produced is collected from finished() (or a subclass's own
// signal) before run() completes. It also closes, as dismissed, when the widget it was opened
// from goes away.
class OverlayDialog : public QWidget
{
    Q_OBJECT

  public:
    enum Result { Rejected = 0, Accepted = 1 };
    enum class Placement { centre, bottom };

    OverlayDialog(QWidget *context, Placement placement);
    ~OverlayDialog() override;

    QFrame *panel() const { return m_panel; }
    // Parent for the widgets of the body.
    QWidget *body() const { return m_body; }
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }
    QHBoxLayout *footerLayout() const { return m_footerLayout; }
    QScrollArea *scrollArea() const { return m_scroll; }

    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool isDismissible() const { return m_dismissible; }

    // The button that Enter presses when focus is on no other button and in no field of the
    // dialog; it also has the focus when the dialog opens on no field (a form opens on its
    // first field). Always the safe choice.
    void setDefaultButton(QAbstractButton *button);
    QAbstractButton *defaultButton() const { return m_defaultButton; }

    // The button Enter presses, when it is enabled, from a one-line field of the dialog (a form's
    // save button). A field that does something of its own on Enter sets the property
    // "ownEnter" to true and is left alone.
    void setEnterButton(QAbstractButton *button);

    // The widget that has the focus when the dialog opens, in place of its first field or its
    // default button: a calendar, whose arrows then move the day.
    void setOpeningFocus(QWidget *widget);

    // The widest the panel gets; it is never wider than its window.
    void setMaximumPanelWidth(int width);

    // Until the pointer leaves the panel or the window changes size, the panel's changes keep the
    // top of `widget`, a widget of the body, at `y` in the dialog's coordinates: a sheet standing
    // on the window's bottom edge grows or shrinks from its top, and the body scrolls for what
    // that cannot do. A control that made the sheet change stays under the pointer, so a second
    // click lands on it again.
    void holdInPlace(QWidget *widget, int y);

    // Shows the dialog and returns at once.
    void open();
    // Shows the dialog and completes with its result once it is closed (Rejected when it went
    // away with its window or the widget it was opened from).
    QCoro::Task<int> run();

    bool isOpen() const;

    // The open dialog in front of all others, if any.
    static OverlayDialog *topmost();

  public slots:
    void accept();
    void reject();
    virtual void done(int result);

  signals:
    // Sent once, when the dialog closes; it is deleted on the next turn of the event loop.
    void finished(int result);
    void accepted();

  protected:
    // Panel layout, for sheets that put a handle above the body.
    QVBoxLayout *panelLayout() const { return m_panelLayout; }
    // Escape or a click on the cover.
    void dismiss();

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    // For a dialog whose content is drawn once something is read: the focus, which waited on
    // the dialog itself while nothing could take it, goes to the content as at the opening.
    void focusDrawnContent();

  private:
    struct Outcome
    {
        bool done = false;
        int result = Rejected;
        std::coroutine_handle<> waiter;
    };
    struct Completion;

    void finish(int result, bool deleting);
    void placePanel();
    void keepHeldInPlace(int maxHeight);
    void releaseHold();
    void focusInside();
    bool holdFocusForRedraw();
    QList<QWidget *> focusChain() const;
    void keepFocus(QWidget *now);

    Placement m_placement;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_returnFocus;
    QFrame *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_footer = nullptr;
    QHBoxLayout *m_footerLayout = nullptr;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_enterButton;
    QPointer<QWidget> m_openingFocus;
    QPointer<QWidget> m_held;
    int m_heldY = 0;
    int m_maxPanelWidth;
    bool m_dismissible = true;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
};

} // namespace vp
