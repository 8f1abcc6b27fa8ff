/*
 * Builds the badge that shows a device status: a small round indicator followed by a word, both in
 * the colour that colorOf picks for the status. The constructor picks the indicator once, a
 * Spinner while the status is checking and a painted StatusDot otherwise. Nothing updates the
 * badge afterwards, so a new status needs a new badge. colorOf and labelOf are static, so other
 * code can reuse the same colour and word without making a badge.
 */
#include "ui/players/status_badge.h"

#include "ui/kit/spinner.h"
#include "ui/kit/text_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vp {

namespace {

// Side in pixels of both the dot and the spinner, so either indicator takes the same place in the
// row.
constexpr int kDot = 10;

// A filled circle of one colour that paints itself; it keeps no state beyond that colour.
class StatusDot : public QWidget
{
  public:
    StatusDot(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
    {
        setObjectName(QStringLiteral("statusDot"));
        setFixedSize(kDot, kDot);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // rect() is the fixed kDot square, so the ellipse is a circle that fills the widget.
        painter.drawEllipse(rect());
    }

  private:
    QColor m_color;
};

} // namespace

StatusBadge::StatusBadge(DeviceStatus status, QWidget *parent) : QWidget(parent), m_status(status)
{
    setObjectName(QStringLiteral("statusBadge"));
    const QColor color = colorOf(status);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The spinner gets the same side as the dot and a line width of 2.
    if (status == DeviceStatus::checking) {
        auto *spinner = new Spinner(kDot, 2, color, this);
        spinner->setObjectName(QStringLiteral("statusSpinner"));
        layout->addWidget(spinner, 0, Qt::AlignVCenter);
    } else {
        layout->addWidget(new StatusDot(color, this), 0, Qt::AlignVCenter);
    }
    auto *label = new QLabel(labelOf(status), this);
    label->setObjectName(QStringLiteral("statusLabel"));
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    setTextColor(label, color);
    layout->addWidget(label, 0, Qt::AlignVCenter);
}

QColor StatusBadge::colorOf(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::checking:
        return QColor::fromRgba(0xFFFF9800);
    case DeviceStatus::online:
        return QColor::fromRgba(0xFF4CAF50);
    case DeviceStatus::offline:
        return QColor::fromRgba(0xFFF44336);
    // unknown leaves the switch, so it and any value not listed get the fallback colour returned
    // after it.
    case DeviceStatus::unknown:
        break;
    }
    return QColor::fromRgba(0xFF9E9E9E);
}

QString StatusBadge::labelOf(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::checking:
        return QStringLiteral("Vérification…");
    case DeviceStatus::online:
        return QStringLiteral("En ligne");
    case DeviceStatus::offline:
        return QStringLiteral("Hors ligne");
    case DeviceStatus::unknown:
        // As in colorOf, unknown and any value not listed share the fallback word below.
        break;
    }
    return QStringLiteral("Inconnu");
}

} // namespace vp
