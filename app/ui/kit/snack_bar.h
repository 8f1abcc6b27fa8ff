#pragma once

#include <QFrame>
#include <QPointer>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace vp {

// A short message floating at the bottom of the main window, which closes by itself.
// Confirmations and short failures last 4 s; a message that offers an action lasts 8 s. It
// belongs to the window, not to the screen, sheet or dialog that raised it, so it outlives them.
// Messages come one at a time: a new one waits until the one shown is done, so a failure is
// never covered by the message that follows it. Open one with showSnackBar /
// showSnackBarWithAction.
class SnackBar : public QFrame
{
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kDuration{4000};
    static constexpr std::chrono::milliseconds kDurationWithAction{8000};

    SnackBar(QWidget *window, const QString &text, std::chrono::milliseconds duration);

    void setAction(const QString &label, std::function<void()> action);

    // The message as it was given (the label shows it with French no-break spaces).
    QString text() const;
    std::chrono::milliseconds duration() const;

    // Whether it is the message shown now (the others wait their turn).
    bool isShown() const { return m_shown; }

    // Shows it now when no other message is shown in its window, else once they are done.
    void enqueue();

  public slots:
    void dismiss();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void present();
    void place();

    QString m_message;
    QLabel *m_text = nullptr;
    QPushButton *m_action = nullptr;
    QTimer *m_timer = nullptr;
    bool m_shown = false;
    bool m_dismissed = false;
};

// Shows `text` (as plain text) at the bottom of `context`'s window for `duration`, once the
// messages before it are done. Returns the message, which may be closed early with dismiss();
// nullptr when `context` is null.
QPointer<SnackBar> showSnackBar(QWidget *context, const QString &text,
                                std::chrono::milliseconds duration = SnackBar::kDuration);

// The same with a button `actionLabel` that closes the message and runs `action`.
QPointer<SnackBar>
showSnackBarWithAction(QWidget *context, const QString &text, const QString &actionLabel,
                       std::function<void()> action,
                       std::chrono::milliseconds duration = SnackBar::kDurationWithAction);

// Marks a bar along the bottom of the window (the navigation, the editor's send bar) that
// messages keep clear of: while it is shown, they float above it instead of covering it.
void keepClearOfSnackBars(QWidget *bar);

} // namespace vp
