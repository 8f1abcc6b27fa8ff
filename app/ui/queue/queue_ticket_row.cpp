/*
 * Lays out a waiting ticket's row: a bold one-line label over a details label of at most two
 * lines, both taking the free width, and a vertically centred "Appeler" button at the right.
 */
#include "ui/queue/queue_ticket_row.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/queue/queue_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

QueueTicketRow::QueueTicketRow(QWidget *parent) : QWidget(parent)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    label = queueStyledLabel(QString(), QStringLiteral("font-weight: bold;"), this);
    label->setWordWrap(false);
    texts->addWidget(label);
    details = new ElidedLabel(QString(), this);
    details->setMaximumLines(2);
    details->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; }")
                               .arg(appColorScheme().onSurfaceVariant.name()));
    // Polishing first applies the style sheet's 12px font, so the font metrics read below are
    // those the details will draw with.
    details->ensurePolished();
    // Two lines kept whatever the text: every row is as tall.
    details->setFixedHeight(2 * details->fontMetrics().lineSpacing() + 2);
    texts->addWidget(details);
    // The stretch keeps the label and details at the top when the row is taller than they are.
    texts->addStretch(1);
    line->addLayout(texts, 1);
    call = new QPushButton(QStringLiteral("Appeler"), this);
    line->addWidget(call, 0, Qt::AlignVCenter);
}

} // namespace vp
