#pragma once

#include "utils/outside_text.h"

#include <QString>

class QLabel;
class QWidget;

namespace vp {

// A tooltip of the queue console shows this much of a text at most.
inline constexpr int kQueueTooltipText = 2000;

// Says, when the player sent `kept` + `leftOut` entries of a list (`leftOut` > 0), that only the
// first `kept` are read: `text` with the two numbers.
void showQueueLeftOut(QLabel *label, const QString &text, qsizetype kept, qsizetype leftOut);

// Shows `text`, received from the player, without its invisible controls, cut with "…" past
// `maxLength` and then whole in the tooltip.
template <typename Shown> void showQueueOutside(Shown *label, const QString &text, int maxLength)
{
    const QString clean = withoutInvisibleControls(text);
    const QString shown = cutWithEllipsis(clean, maxLength);
    label->setText(shown);
    label->setToolTip(shown.size() < clean.size() ? cutWithEllipsis(clean, kQueueTooltipText)
                                                  : QString());
}

QLabel *queuePlainLabel(const QString &text, QWidget *parent);
QLabel *queueStyledLabel(const QString &text, const QString &style, QWidget *parent);

} // namespace vp
