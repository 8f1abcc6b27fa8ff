#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace vp {

// What the arrow picker gives back: the direction code (none for no arrow) and the short
// indication shown beside it (none when left empty).
struct ArrowChoice
{
    std::optional<QString> arrow;
    std::optional<QString> hint;

    bool operator==(const ArrowChoice &) const = default;
};

// A compass of nine cells (the middle one is "no arrow") and an optional indication of at most
// 24 characters. Use showArrowPicker().
class ArrowPickerDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    static constexpr int kHintLength = 24;

    ArrowPickerDialog(QWidget *context, const QString &title, const std::optional<QString> &arrow,
                      const std::optional<QString> &hint);

    ArrowChoice choice() const;
    std::optional<QString> arrow() const { return m_arrow; }

  private:
    void select(const std::optional<QString> &arrow);
    void updateCounter();

    std::optional<QString> m_arrow;
    QList<QToolButton *> m_cells;
    QLineEdit *m_hint = nullptr;
    QLabel *m_counter = nullptr;
};

// Completes with the chosen direction and indication on "OK", nothing when cancelled or
// dismissed. A code the compass does not know (such as "N") selects no cell and comes back
// unchanged.
QCoro::Task<std::optional<ArrowChoice>> showArrowPicker(QWidget *context,
                                                        std::optional<QString> arrow, QString title,
                                                        std::optional<QString> hint = std::nullopt);

} // namespace vp
