#pragma once

#include "ui/kit/overlay_dialog.h"

class QLabel;
class QVBoxLayout;

namespace vp {

// A dialog for long work that the user cannot close: Escape and clicks on the cover do nothing.
// Only the code that opened it closes it, with finish(). Shown with start(), so the caller's work
// goes on while it is up. It shows `text` on top; subclasses add their indicator under it.
class BlockingDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    BlockingDialog(QWidget *context, const QString &text);

    // Opens the dialog over its window and returns at once.
    void start();

    // Closes and releases the dialog.
    void finish();

    void setText(const QString &text);
    QString text() const;

  public slots:
    // Only finish() closes it.
    void done(int result) override;

  protected:
    QVBoxLayout *body() const { return bodyLayout(); }
    QLabel *textLabel() const { return m_text; }

  private:
    QLabel *m_text = nullptr;
    bool m_finishing = false;
};

} // namespace vp
