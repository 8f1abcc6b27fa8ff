#pragma once

#include "ui/kit/blocking_dialog.h"

namespace vp {

// "Wait": a message over a bar that runs without a value, while work of unknown length goes on.
class BusyDialog : public BlockingDialog
{
    Q_OBJECT

  public:
    BusyDialog(QWidget *parent, const QString &message);
};

} // namespace vp
