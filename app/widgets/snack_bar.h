#pragma once

#include <QFrame>
#include <QPointer>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace vp {

// A short message floating at the bottom of a window, which closes by itself. Confirmations and
// short failures last 4 s; a message that offers an action lasts 8 s. A new message in the same
// window replaces the one shown. Open one with showSnackBar / showSnackBarWithAction.
class SnackBar : public QFrame
{
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kDuration{4000};
    static constexpr std::chrono::milliseconds kDurationWithAction{8000};

    SnackBar(QWidget *window, const QString &text, std::chrono::milliseconds duration);

    void setAction(const QString &label, std::function<void()> action);

    QString text() const;
    std::chrono::milliseconds duration() const;

  public slots:
    void dismiss();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void place();

    QLabel *m_text = nullptr;
    QPushButton *m_action = nullptr;
    QTimer *m_timer = nullptr;
};

// Shows `text` (as plain text) at the bottom of `context`'s window for `duration`. Returns the
// message, which may be closed early with dismiss(); nullptr when `context` is null.
QPointer<SnackBar> showSnackBar(QWidget *context, const QString &text,
                                std::chrono::milliseconds duration = SnackBar::kDuration);

// The same with a button `actionLabel` that closes the message and runs `action`.
QPointer<SnackBar>
showSnackBarWithAction(QWidget *context, const QString &text, const QString &actionLabel,
                       std::function<void()> action,
                       std::chrono::milliseconds duration = SnackBar::kDurationWithAction);

} // namespace vp
