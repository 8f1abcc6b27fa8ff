#pragma once

#include "ui/kit/blocking_dialog.h"

namespace vp {

class UploadProgressView;

// The dialog of a send: its title, then the upload progress view.
class ProgressDialog : public BlockingDialog
{
    Q_OBJECT

  public:
    ProgressDialog(QWidget *parent, const QString &title);

    void setProgress(double progress);
    UploadProgressView *view() const { return m_view; }

  private:
    UploadProgressView *m_view = nullptr;
};

} // namespace vp
