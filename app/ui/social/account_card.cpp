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

AccountCard::AccountCard(AccountCardText text, QWidget *parent)
    : QWidget(parent), m_text(std::move(text))
{
    const QString &name = m_text.name;
    const IconGlyph &icon = m_text.icon;
    setObjectName(name + QStringLiteral("Card"));
    setAttribute(Qt::WA_StyledBackground);
    const ColorScheme &scheme = appColorScheme();
    setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                      .arg(objectName(), scheme.surfaceContainer.name()));
    m_layout = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    auto *mark = new QLabel(icon.text, this);
    mark->setObjectName(name + QStringLiteral("Mark"));
    QFont markFont(icon.family);
    markFont.setPixelSize(22);
    // A glyph missing from the icon font must show as missing, not as another font's blank.
    markFont.setStyleStrategy(QFont::NoFontMerging);
    mark->setFont(markFont);
    mark->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.primary.name()));
    heading->addWidget(mark);
    auto *header = new QLabel(m_text.title, this);
    header->setObjectName(name + QStringLiteral("Title"));
    QFont font = header->font();
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    heading->addWidget(header, 1);
    m_layout->addLayout(heading);

    m_code = new QLineEdit(this);
    m_code->setObjectName(name + QStringLiteral("Code"));
    m_code->setPlaceholderText(QStringLiteral("Code"));
    m_code->setAccessibleName(QStringLiteral("Code"));
    m_code->setMaxLength(7);
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont codeFont = m_code->font();
    codeFont.setPointSizeF(codeFont.pointSizeF() * 1.6);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_code->setFont(codeFont);
    m_code->hide();
    connect(m_code, &QLineEdit::returnPressed, this,
            [this] { m_linking->sendCode(m_code->text()); });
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

QWidget *AccountCard::newBody(QVBoxLayout *&layout)
{
    auto *body = new QWidget(this);
    layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    return body;
}

QLabel *AccountCard::line(const QString &text, QWidget *parent, bool small)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (small) {
        label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                                 .arg(appColorScheme().onSurfaceVariant.name()));
    }
    return label;
}

QWidget *AccountCard::renderDisconnected()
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

QPushButton *AccountCard::textButton(const QString &label, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(m_text.name + name);
    applyTextButtonStyle(button);
    return button;
}

QWidget *AccountCard::renderConnected()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    auto *buttons = new QHBoxLayout;
    showLink(layout, buttons, body);
    QPushButton *disconnectIt =
        textButton(QStringLiteral("Déconnecter"), QStringLiteral("Disconnect"), body);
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
    const bool entered = phase != m_shownPhase;
    m_shownPhase = phase;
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
    if (phase != Phase::confirm) m_code->clear();
    m_code->hide();
    m_code->setParent(this);
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    switch (phase) {
    case Phase::loading: {
        QVBoxLayout *layout = nullptr;
        m_body = newBody(layout);
        auto *spinner = new Spinner(24, 3, appColorScheme().primary, m_body);
        spinner->setObjectName(m_text.name + QStringLiteral("Loading"));
        layout->addWidget(spinner, 0, Qt::AlignLeft);
        break;
    }
    case Phase::disconnected:
        m_body = renderDisconnected();
        break;
    case Phase::waiting:
        m_body = renderWaiting();
        break;
    case Phase::confirm:
        m_body = renderConfirm();
        break;
    case Phase::connected:
        m_body = renderConnected();
        break;
    }
    auto *layout = qobject_cast<QVBoxLayout *>(m_body->layout());
    if (const std::optional<QString> &text = m_linking->error(); text && layout) {
        QLabel *error = line(shownMessage(*text), m_body);
        error->setObjectName(m_text.name + QStringLiteral("Error"));
        error->setStyleSheet(QStringLiteral("color: %1;").arg(appColorScheme().error.name()));
        layout->addWidget(error);
    }
    m_layout->addWidget(m_body);
    m_body->show();
    emit redrawn();
    if (entered && phase == Phase::confirm) {
        m_code->setFocus();
    } else if (hasFocus()) {
        giveFocusBack();
    }
}

void AccountCard::giveFocusBack()
{
    // At the code step the code is what is typed next, whether it was sent by Enter or by
    // "Valider".
    const QString name = m_shownPhase == Phase::confirm && m_focusName.startsWith(m_text.name)
                             ? m_code->objectName()
                             : m_focusName;
    if (name.isEmpty()) return;
    for (QWidget *candidate : m_body->findChildren<QWidget *>(name)) {
        if (candidate->isEnabled() && candidate->isVisibleTo(this) &&
            candidate->focusPolicy() != Qt::NoFocus) {
            candidate->setFocus(Qt::OtherFocusReason);
            m_focusName.clear();
            return;
        }
    }
}

QWidget *AccountCard::renderWaiting()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    auto *row = new QHBoxLayout;
    row->addWidget(new Spinner(16, 2, appColorScheme().primary, body));
    QLabel *text = line(QStringLiteral("Terminez la connexion dans le navigateur (page de ") +
                            m_text.site + QStringLiteral("), puis revenez ici."),
                        body);
    text->setObjectName(m_text.name + QStringLiteral("Waiting"));
    row->addWidget(text, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Always usable: nothing the user started is under way while the browser is awaited.
    QPushButton *cancel = textButton(QStringLiteral("Annuler"), QStringLiteral("Cancel"), body);
    connect(cancel, &QPushButton::clicked, this, [this] { m_linking->cancelWaiting(); });
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    return body;
}

QWidget *AccountCard::renderConfirm()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    layout->addWidget(line(
        QStringLiteral("Dernière étape : tapez le code à 6 chiffres affiché dans le navigateur."),
        body));
    const bool busy = m_linking->busy();
    m_code->setParent(body);
    m_code->setEnabled(!busy);
    m_code->show();
    layout->addWidget(m_code);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = textButton(QStringLiteral("Annuler"), QStringLiteral("Cancel"), body);
    cancel->setEnabled(!busy);
    connect(cancel, &QPushButton::clicked, this, [this] { m_linking->cancelWaiting(); });
    auto *validate = new QPushButton(QStringLiteral("Valider"), body);
    validate->setObjectName(m_text.name + QStringLiteral("Validate"));
    applyFilledButtonStyle(validate);
    validate->setEnabled(!busy);
    connect(validate, &QPushButton::clicked, this, [this] { m_linking->sendCode(m_code->text()); });
    buttons->addWidget(cancel);
    buttons->addWidget(validate);
    layout->addLayout(buttons);
    return body;
}

} // namespace vp
