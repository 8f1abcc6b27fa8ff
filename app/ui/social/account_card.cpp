#include "ui/social/account_card.h"

#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

QCoro::Task<> confirmThen(QPointer<QWidget> card, QString title, QString text,
                          std::function<void()> then)
{
    const QString confirmLabel = QStringLiteral("Déconnecter");
    const bool confirmed = co_await askConfirmation(card, title, text, confirmLabel);
    if (!stillShown(card) || !confirmed) co_return;
    then();
}

} // namespace

namespace {

QLabel *markOf(const IconGlyph &icon, const QString &name)
{
    auto *mark = new QLabel(icon.text);
    mark->setObjectName(name + QStringLiteral("Mark"));
    QFont markFont(icon.family);
    markFont.setPixelSize(22);
    // A glyph missing from the icon font must show as missing, not as another font's blank.
    markFont.setStyleStrategy(QFont::NoFontMerging);
    mark->setFont(markFont);
    mark->setStyleSheet(QStringLiteral("color: %1;").arg(appColorScheme().primary.name()));
    return mark;
}

} // namespace

AccountCard::AccountCard(AccountCardText text, QWidget *parent)
    : LinkPanel(text.name + QStringLiteral("Card"), text.name, appColorScheme().surfaceContainer,
                markOf(text.icon, text.name), text.title, parent),
      m_text(std::move(text))
{
    connect(codeField(), &QLineEdit::returnPressed, this,
            [this] { m_linking->sendCode(codeField()->text()); });
}

AccountCard::Options AccountCard::whileShown(Options options)
{
    // A card closed but not yet deleted takes no more answers, as the program's other screens.
    options.stillWanted = [this] { return stillShown(this); };
    return options;
}

void AccountCard::follow(AccountLinking *linking)
{
    m_linking = linking;
    connect(linking, &AccountLinking::changed, this, &AccountCard::render);
    render();
}

QLabel *AccountCard::line(const QString &text, QWidget *parent, bool small)
{
    QLabel *label = LinkPanel::line(text, parent);
    if (small) {
        label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                                 .arg(appColorScheme().onSurfaceVariant.name()));
    }
    return label;
}

QWidget *AccountCard::disconnectedBody()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    layout->addWidget(line(QStringLiteral("Non connecté."), body));
    layout->addWidget(line(m_text.hint, body, true));
    const QString &label = m_text.connectLabel;
    auto *button = new QPushButton(label, body);
    button->setObjectName(m_text.name + QStringLiteral("Connect"));
    applyFilledButtonStyle(button);
    const bool busy = m_linking->busy();
    if (busy) {
        // The spinner stands where the icon was.
        auto *spinner = new Spinner(16, 2, appColorScheme().onPrimary, button);
        spinner->move(12, (button->sizeHint().height() - 16) / 2);
        button->setText(QStringLiteral("     ") + label);
    } else {
        button->setIcon(materialIcon(QStringLiteral("link"), appColorScheme().onPrimary, 18));
    }
    button->setEnabled(!busy);
    connect(button, &QPushButton::clicked, this, [this] { m_linking->connectAccount(); });
    layout->addWidget(button, 0, Qt::AlignLeft);
    return body;
}

QWidget *AccountCard::connectedBody()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    auto *buttons = new QHBoxLayout;
    showLink(layout, buttons, body);
    QPushButton *disconnectIt =
        textButton(QStringLiteral("Déconnecter"), body, QStringLiteral("Disconnect"));
    disconnectIt->setEnabled(!m_linking->busy());
    connect(disconnectIt, &QPushButton::clicked, this, [this] {
        if (!m_linking->linked()) return;
        confirmThen(QPointer<QWidget>(this), m_text.disconnectTitle,
                    m_text.disconnectBefore + m_linking->serviceHost() + m_text.disconnectAfter,
                    [this] { m_linking->disconnect(); });
    });
    buttons->addWidget(disconnectIt);
    buttons->addStretch();
    layout->addLayout(buttons);
    return body;
}

void AccountCard::render()
{
    const Phase phase = m_linking->phase();
    const bool entered = phase != shownPhase();
    // The body is made again and its buttons may be disabled while a request is under way: the
    // focus waits on the card meanwhile instead of going on to the next card's button, and goes
    // back to the control of the same name once it can take it.
    QWidget *focused = window()->focusWidget();
    if (focused && (focused == this || isAncestorOf(focused))) {
        if (focused != this) m_focusName = focused->objectName();
        setFocus(Qt::OtherFocusReason);
    }
    // The code field outlives the redraws so that what was typed and the focus stay at the code
    // step; it starts empty at the next one.
    if (phase != Phase::confirm) codeField()->clear();
    showPhase(phase, m_linking->error());
    if (entered && phase == Phase::confirm) {
        codeField()->setFocus();
    } else if (hasFocus()) {
        giveFocusBack();
    }
}

void AccountCard::giveFocusBack()
{
    // At the code step the code is what is typed next, whether it was sent by Enter or by
    // "Valider".
    const QString name = shownPhase() == Phase::confirm && m_focusName.startsWith(m_text.name)
                             ? codeField()->objectName()
                             : m_focusName;
    if (name.isEmpty()) return;
    for (QWidget *candidate : body()->findChildren<QWidget *>(name)) {
        if (candidate->isEnabled() && candidate->isVisibleTo(this) &&
            candidate->focusPolicy() != Qt::NoFocus) {
            candidate->setFocus(Qt::OtherFocusReason);
            m_focusName.clear();
            return;
        }
    }
}

QWidget *AccountCard::waitingBody()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    QLabel *text =
        addWaitingLine(layout, body,
                       QStringLiteral("Terminez la connexion dans le navigateur (page de ") +
                           m_text.site + QStringLiteral("), puis revenez ici."));
    text->setObjectName(m_text.name + QStringLiteral("Waiting"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Always usable: nothing the user started is under way while the browser is awaited.
    QPushButton *cancel = textButton(QStringLiteral("Annuler"), body, QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_linking->cancelWaiting(); });
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    return body;
}

QWidget *AccountCard::confirmBody()
{
    const bool busy = m_linking->busy();
    QHBoxLayout *buttons = nullptr;
    QPushButton *validate = nullptr;
    QWidget *body = codeStepBody(busy, buttons, validate);
    buttons->addStretch();
    QPushButton *cancel = textButton(QStringLiteral("Annuler"), body, QStringLiteral("Cancel"));
    cancel->setEnabled(!busy);
    connect(cancel, &QPushButton::clicked, this, [this] { m_linking->cancelWaiting(); });
    connect(validate, &QPushButton::clicked, this,
            [this] { m_linking->sendCode(codeField()->text()); });
    buttons->addWidget(cancel);
    buttons->addWidget(validate);
    return body;
}

} // namespace vp
