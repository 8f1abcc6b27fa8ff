/*
 * Builds a thin, text-less busy bar of fixed height whose layout room stays reserved while hidden.
 */
#include "widgets/thin_progress_bar.h"

#include <QProgressBar>

namespace vp {

QProgressBar *makeThinProgressBar(QWidget *parent, int height)
{
    auto *bar = new QProgressBar(parent);
    // A range of 0 to 0 puts QProgressBar in busy mode, animating without a value.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    return bar;
}

} // namespace vp
