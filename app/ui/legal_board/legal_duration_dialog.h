#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vp {

// "Durée d'affichage": a count and a unit (days, weeks, months) for a duration that the chips
// do not offer. "Valider" is enabled only while the two make a duration within its limits.
class LegalDurationDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    // Starts from `current` when it is a counted duration, else from 3 months.
    LegalDurationDialog(QWidget *context, const QString &current);

    // The code of the count and unit chosen ("45d"), or nothing while they are not valid.
    std::optional<QString> candidate() const;

    // Completes with the code confirmed with "Valider", or nothing.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, QString current);

  private:
    void recheck();

    QLineEdit *m_count = nullptr;
    QComboBox *m_unit = nullptr;
    QPushButton *m_validate = nullptr;
};

} // namespace vp
