/*
 * Lays out a word-wrapped title, a subtitle when one is given, and a QCheckBox. Only the
 * checkbox's clicked signal is forwarded as toggled, so clicks and click() report while setOn does
 * not.
 */
#include "ui/kit/switch_row.h"

#include "ui/kit/secondary_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vp {

SwitchRow::SwitchRow(const QString &title, const QString &subtitle, bool on, QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) texts->addWidget(makeSecondaryLabel(subtitle, this, 12));
    row->addLayout(texts, 1);

    m_toggle = new QCheckBox(this);
    // The checkbox has no text of its own, so screen readers name it after the title.
    m_toggle->setAccessibleName(title);
    m_toggle->setChecked(on);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    connect(m_toggle, &QCheckBox::clicked, this, &SwitchRow::toggled);
}

bool SwitchRow::isOn() const
{
    return m_toggle->isChecked();
}

void SwitchRow::setOn(bool on)
{
    m_toggle->setChecked(on);
}

void SwitchRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left release inside the row counts; a press dragged off the row before release flips
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        isEnabled()) {
        // click() flips the box and emits clicked, so toggled fires as for a direct click.
        m_toggle->click();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace vp
