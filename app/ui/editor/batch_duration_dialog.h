#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace vp {

// "Durée des photos": how many seconds each photo of an import is shown. Videos are not asked
// about: they play in full.
class BatchDurationDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    explicit BatchDurationDialog(QWidget *context);

    // The seconds that "Ajouter" gives for the text typed so far.
    int seconds() const;

  private:
    QLineEdit *m_field = nullptr;
};

// Asks the seconds per photo over `context`. Completes with the seconds ("Ajouter"; text that is
// not a whole number of at least 1 gives 5), or nothing when the dialog is closed otherwise.
QCoro::Task<std::optional<int>> askBatchImageDuration(QWidget *context);

} // namespace vp
