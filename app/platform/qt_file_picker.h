#pragma once

#include "platform/file_picker.h"

namespace vp {

// The desktop's file chooser (QFileDialog), opened window-modal over the window of the widget it
// is asked from and awaited through its signals.
class QtFilePicker final : public FilePicker
{
  public:
    QCoro::Task<QStringList> pick(QWidget *context, FilePickRequest request) override;
};

} // namespace vp
