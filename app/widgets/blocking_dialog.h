#pragma once

#include <QDialog>

class QLabel;
class QVBoxLayout;

namespace vp {

// A modal window for long work that the user cannot close: no close button, Escape does
// nothing, and clicks elsewhere are blocked. Only the code that opened it closes it, with
// finish(). Shown with start(), so the caller's work goes on while it is up. It shows `text`
// on top; subclasses add their indicator under it.
class BlockingDialog : public QDialog
{
    Q_OBJECT

  public:
    BlockingDialog(QWidget *parent, const QString &text);

    // Opens the dialog modally over its window and returns at once.
    void start();

    // Closes and releases the dialog.
    void finish();

    void setText(const QString &text);
    QString text() const;

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent *event) override;

    QVBoxLayout *body() const { return m_body; }
    QLabel *textLabel() const { return m_text; }

  private:
    QVBoxLayout *m_body = nullptr;
    QLabel *m_text = nullptr;
    bool m_finishing = false;
};

} // namespace vp
