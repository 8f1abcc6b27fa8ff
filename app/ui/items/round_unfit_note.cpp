/*
 * Builds a one-row amber warning: a 15-pixel warning icon beside a wrapping, demi-bold 12-pixel
 * label whose text, from text(), goes through withNonBreakingSpaces first.
 */
#include "ui/items/round_unfit_note.h"

#include "ui/kit/material_icons.h"
#include "utils/french_spaces.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vp {

namespace {

// The amber of the round-screen warnings, here and in the send guard.
const QColor kWarningAmber = QColor::fromRgba(0xFFB26A00);

} // namespace

RoundUnfitNote::RoundUnfitNote(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("roundUnfitNote"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(6);
    // Held at the top so the icon stays beside the first line when the text wraps onto several.
    row->addWidget(makeIconLabel(QStringLiteral("warning"), 15, kWarningAmber, this), 0,
                   Qt::AlignTop);

    auto *label = new QLabel(withNonBreakingSpaces(text()), this);
    label->setObjectName(QStringLiteral("roundUnfitText"));
    // Plain text: the message is never interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    // The amber reaches the label through its palette's WindowText role, not a style sheet.
    palette.setColor(QPalette::WindowText, kWarningAmber);
    label->setPalette(palette);
    // Stretch 1 gives the label all the width the icon leaves, the width its word wrap works
    // within.
    row->addWidget(label, 1);
}

QString RoundUnfitNote::text()
{
    return QStringLiteral(
        "Pas adapté à l'écran rond : ses bords seraient coupés. Supprimez-le ou remplacez-le.");
}

} // namespace vp
