/*
 * Warns before a send to a round player, when RoundScreenWarning::forSend finds items the round
 * screen would cut. With no warning, confirmRoundScreenSend returns true at once and opens no
 * dialog. With a warning and no context, it returns false. Otherwise it builds a centred dialog:
 * an icon, a title, then addContent's paragraph, list of titles, hidden-count line and hint. Two
 * footer buttons are wired to accept and reject, and the answer is whether run() ended Accepted.
 */
#include "ui/sending/round_screen_guard.h"

#include "services/players/round_screen_warning.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/secondary_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kContentWidth = 420;
// 24 pixels on each side, so the panel is at most 420 + 48 = 468 pixels wide.
constexpr int kPanelMargins = 2 * 24;
constexpr QRgb kWarningAmber = 0xFFB26A00;
// A size in pixels, converted to points below: at 96 dpi, 12.5 × 72 / 96 = 9.375 pt.
constexpr qreal kHintPixelSize = 12.5;

void addContent(OverlayDialog *dialog, const RoundScreenWarning &warning)
{
    auto *content = new QWidget(dialog->body());
    content->setObjectName(QStringLiteral("roundGuardContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *paragraph = new QLabel(warning.paragraph, content);
    paragraph->setObjectName(QStringLiteral("roundGuardText"));
    paragraph->setTextFormat(Qt::PlainText); // the player's name came from the player
    paragraph->setWordWrap(true);
    layout->addWidget(paragraph);
    layout->addSpacing(10);

    // One bullet line per shown title, with 4 pixels between lines and none before the first; they
    // are named roundGuardItem0, roundGuardItem1, and so on.
    for (qsizetype i = 0; i < warning.shownTitles.size(); ++i) {
        if (i > 0) layout->addSpacing(4);
        auto *line = new ElidedLabel(QStringLiteral("•  ") + warning.shownTitles.at(i), content);
        line->setObjectName(QStringLiteral("roundGuardItem%1").arg(i));
        layout->addWidget(line);
    }
    // Titles left out of the list are summed up in one line, added only when at least one was left
    // out.
    if (warning.hiddenCount > 0) {
        layout->addSpacing(4);
        auto *hidden = new QLabel(warning.hiddenLine(), content);
        hidden->setObjectName(QStringLiteral("roundGuardHidden"));
        // Plain text, like the paragraph, so the text is never read as markup.
        hidden->setTextFormat(Qt::PlainText);
        layout->addWidget(hidden);
    }

    layout->addSpacing(10);
    QLabel *hint = makeSecondaryLabel(RoundScreenWarning::hint(), content);
    hint->setObjectName(QStringLiteral("roundGuardHint"));
    QFont font = hint->font();
    // Fonts take fractional sizes in points only.
    font.setPointSizeF(kHintPixelSize * 72.0 / hint->logicalDpiY());
    hint->setFont(font);
    layout->addWidget(hint);

    dialog->bodyLayout()->addWidget(content);
}

} // namespace

QCoro::Task<bool> confirmRoundScreenSend(QWidget *context, Device device,
                                         const QList<PlaylistItem> &items)
{
    const std::optional<RoundScreenWarning> warning = RoundScreenWarning::forSend(device, items);
    // Returning here comes before the context check, so a send needing no warning goes on even
    // with no context.
    if (!warning) co_return true;
    // A warning that cannot be shown counts as a no.
    if (!context) co_return false;

    auto *dialog = new OverlayDialog(context, OverlayDialog::Placement::centre);
    dialog->setObjectName(QStringLiteral("roundGuardDialog"));
    dialog->setMaximumPanelWidth(kContentWidth + kPanelMargins);

    QLabel *icon = makeIconLabel(QStringLiteral("warning"), 24, QColor::fromRgba(kWarningAmber),
                                 dialog->body());
    icon->setObjectName(QStringLiteral("roundGuardIcon"));
    dialog->bodyLayout()->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *title =
        makeDialogTitle(QStringLiteral("Éléments pas adaptés à cet écran rond"), dialog->body());
    title->setObjectName(QStringLiteral("roundGuardTitle"));
    dialog->bodyLayout()->addWidget(title);
    addContent(dialog, *warning);

    dialog->footerLayout()->addStretch();
    auto *sendAnyway = new QPushButton(QStringLiteral("Envoyer quand même"), dialog);
    sendAnyway->setObjectName(QStringLiteral("roundGuardSendAnyway"));
    // Neither button becomes the default on focus; setDefaultButton below picks the default
    // instead.
    sendAnyway->setAutoDefault(false);
    applyTextButtonStyle(sendAnyway);
    dialog->footerLayout()->addWidget(sendAnyway);
    auto *edit = new QPushButton(QStringLiteral("Modifier le programme"), dialog);
    edit->setObjectName(QStringLiteral("roundGuardEdit"));
    edit->setAutoDefault(false);
    applyFilledButtonStyle(edit);
    dialog->footerLayout()->addWidget(edit);
    // Enter keeps the programme off the player: the safe answer.
    dialog->setDefaultButton(edit);

    // Only "Envoyer quand même" accepts. Any other way the dialog ends gives a result other than
    // Accepted, which reads as false.
    QObject::connect(sendAnyway, &QPushButton::clicked, dialog, &OverlayDialog::accept);
    QObject::connect(edit, &QPushButton::clicked, dialog, &OverlayDialog::reject);
    co_return co_await dialog->run() == OverlayDialog::Accepted;
}

} // namespace vp
