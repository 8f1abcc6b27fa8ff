/*
 * Builds a row of checkable tool buttons, one per segment, styled as a single outlined bar with
 * rounded outer ends and the selected segment filled. A click on a button sets the value to that
 * segment's code and emits chosen() only when the code differs from the current one. setValue()
 * checks the buttons whose segment code equals the value. It relies on m_buttons and m_segments
 * sharing the same indices.
 */
#include "ui/kit/segmented_choice.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vp {

namespace {

// Corner radius in pixels; the buttons are at least 2 × 20 = 40 pixels tall, so the rounded ends
// are at most half their height.
constexpr int kRadius = 20;

} // namespace

SegmentedChoice::SegmentedChoice(QList<Segment> segments, const QString &value, QWidget *parent)
    : QWidget(parent), m_segments(std::move(segments))
{
    const ColorScheme &scheme = appColorScheme();
    // One outlined bar split into segments, the selected one filled.
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; padding: 0 12px; color: %2;"
                                 " background: transparent; }"
                                 "QToolButton:checked { background: %3; color: %4; }"
                                 "QToolButton[first=\"true\"] { border-top-left-radius: %5px;"
                                 " border-bottom-left-radius: %5px; }"
                                 "QToolButton[last=\"true\"] { border-top-right-radius: %5px;"
                                 " border-bottom-right-radius: %5px; }"
                                 "QToolButton[last=\"false\"] { border-right: none; }")
                      .arg(scheme.outline.name(), scheme.onSurface.name(),
                           scheme.secondaryContainer.name(), scheme.onSecondaryContainer.name())
                      .arg(kRadius));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const Segment &segment = m_segments.at(i);
        auto *button = new QToolButton(this);
        button->setObjectName(segment.objectName);
        button->setText(segment.text);
        if (!segment.icon.isEmpty()) {
            button->setIcon(materialIcon(segment.icon, scheme.onSurface, 18));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        // Read by the style sheet's [first] and [last] selectors. With three segments, index 0
        // gets round left corners and index 2 round right corners, while 0 and 1 drop their right
        // border so neighbours share a single line.
        button->setProperty("first", i == 0);
        button->setProperty("last", i == m_segments.size() - 1);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(2 * kRadius);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // The bar's style sheet draws no focus: the ring follows the segment's own corners.
        const qreal start = i == 0 ? kRadius : 0;
        // A lone segment is both first and last, so all four of its ring corners take the radius.
        const qreal end = i == m_segments.size() - 1 ? kRadius : 0;
        drawFocusRingOver(button, RingCorners{start, end, end, start});
        row->addWidget(button);
        m_buttons << button;
        // The code is copied into the lambda, so the click handler does not read m_segments.
        const QString code = segment.code;
        connect(button, &QToolButton::clicked, this, [this, code] {
            // Read before setValue() replaces m_value. Clicking the segment already chosen
            // re-checks it (the click has just unchecked it) and emits nothing.
            const bool changed = code != m_value;
            setValue(code);
            if (changed) emit chosen(code);
        });
    }
    setValue(value);
}

void SegmentedChoice::setValue(const QString &value)
{
    m_value = value;
    // A value that matches no segment code leaves every button unchecked.
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_buttons.at(i)->setChecked(m_segments.at(i).code == value);
}

} // namespace vp
