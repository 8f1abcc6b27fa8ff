/*
 * Shows an upload's progress as a centred percentage label above a thin bar with no text.
 * setProgress() stores the value and redraws both parts; while the progress is 0 or not a number,
 * the bar has no range and runs without a value. The constructor calls setProgress(0.0), so the
 * view opens in that state.
 */
#include "ui/kit/upload_progress_view.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vp {

namespace {

// The bar counts in thousandths, so 0.4567 becomes 45.67 %, then 456.7, and the bar is set to 457
// of 1000 steps, finer than the whole percent the label shows.
constexpr int kBarSteps = 1000;

double clampedPercent(double progress)
{
    // NaN is handled first because std::clamp returns NaN unchanged: every comparison with it is
    // false.
    if (std::isnan(progress)) return 0.0;
    return std::clamp(progress * 100.0, 0.0, 100.0);
}

} // namespace

UploadProgressView::UploadProgressView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uploadProgressView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("uploadProgressPercent"));
    m_percent->setTextFormat(Qt::PlainText);
    m_percent->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_percent);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("uploadProgressBar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    layout->addWidget(m_bar);
    setProgress(0.0);
}

QString UploadProgressView::percentText(double progress)
{
    // Rounding happens after clamping: 0.996 gives 99.6, shown as "100 %", and 1.5 clamps to "100
    // %".
    return QStringLiteral("%1 %").arg(static_cast<int>(std::lround(clampedPercent(progress))));
}

void UploadProgressView::setProgress(double progress)
{
    m_progress = progress;
    m_percent->setText(percentText(progress));
    // A 0..0 range puts QProgressBar into its busy mode. A negative progress is not caught here:
    // it clamps to 0 and shows an empty bar with a real range.
    if (progress == 0.0 || std::isnan(progress)) {
        m_bar->setRange(0, 0);
    } else {
        m_bar->setRange(0, kBarSteps);
        m_bar->setValue(static_cast<int>(std::lround(clampedPercent(progress) * kBarSteps / 100)));
    }
}

} // namespace vp
