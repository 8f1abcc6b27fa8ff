/*
 * Builds the panel's fixed frame once (a heading row and a hidden code field) and rebuilds only
 * its body on each showPhase. clearBody takes the code field back under the panel before the old
 * body is scheduled for deletion. The phase's builder then makes a new body, and codeStepBody may
 * move the field into it. showBody appends the error line and shows the body. Bodies made with
 * newBody have the vertical column that showBody needs for the error line.
 */
#include "ui/kit/link_panel.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

LinkPanel::LinkPanel(const QString &name, const QString &part, const QColor &background,
                     QWidget *mark, const QString &title, QWidget *parent)
    : QWidget(parent), m_part(part)
{
    setObjectName(name);
    setAttribute(Qt::WA_StyledBackground);
    // The selector names the panel's object name, so the rounded background applies to the panel
    // alone and not to its child widgets.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                      .arg(name, background.name()));
    m_layout = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    // The panel becomes the mark's parent, so the mark is deleted with the panel.
    mark->setParent(this);
    heading->addWidget(mark);
    auto *header = new QLabel(title, this);
    header->setObjectName(part + QStringLiteral("Title"));
    QFont font = header->font();
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    heading->addWidget(header, 1);
    m_layout->addLayout(heading);

    m_code = new QLineEdit(this);
    m_code->setObjectName(part + QStringLiteral("Code"));
    m_code->setPlaceholderText(QStringLiteral("Code"));
    m_code->setAccessibleName(QStringLiteral("Code"));
    m_code->setMaxLength(7);
    // This is only a hint to on-screen keyboards: it does not stop other characters being typed.
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont codeFont = m_code->font();
    codeFont.setPointSizeF(codeFont.pointSizeF() * 1.6);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_code->setFont(codeFont);
    // Hidden until a code-step body takes it; between bodies it stays a child of the panel, so its
    // text is kept.
    m_code->hide();
}

void LinkPanel::showPhase(Phase phase, const std::optional<QString> &error)
{
    // Set before the body is built, so builders that read shownPhase see the new phase.
    m_shownPhase = phase;
    clearBody();
    QWidget *next = nullptr;
    switch (phase) {
    case Phase::loading:
        next = loadingBody();
        break;
    case Phase::disconnected:
        next = disconnectedBody();
        break;
    case Phase::waiting:
        next = waitingBody();
        break;
    case Phase::confirm:
        next = confirmBody();
        break;
    case Phase::connected:
        next = connectedBody();
        break;
    }
    showBody(next, error);
}

void LinkPanel::clearBody()
{
    m_code->hide();
    // Moving the field back before the old body is deleted keeps it from being destroyed with that
    // body.
    m_code->setParent(this);
    if (!m_body) return;
    m_layout->removeWidget(m_body);
    m_body->hide();
    // Deleted from the event loop rather than at once, so code still running in the old body's
    // slots does not touch a freed widget.
    m_body->deleteLater();
    m_body = nullptr;
}

void LinkPanel::showBody(QWidget *body, const std::optional<QString> &error)
{
    m_body = body;
    auto *layout = qobject_cast<QVBoxLayout *>(body->layout());
    // A body whose layout is not a vertical column gets no error line, and the error is then not
    // shown.
    if (error && layout) {
        QLabel *label = line(shownMessage(*error), body);
        label->setObjectName(m_part + QStringLiteral("Error"));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(appColorScheme().error.name()));
        layout->addWidget(label);
    }
    m_layout->addWidget(body);
    // Shown now rather than from the event loop, so that what the panel says is there at once.
    body->show();
}

QWidget *LinkPanel::newBody(QVBoxLayout *&layout)
{
    auto *body = new QWidget(this);
    layout = new QVBoxLayout(body);
    // No margins, so the body lines up with the heading inside the panel's own margins.
    layout->setContentsMargins(0, 0, 0, 0);
    return body;
}

QWidget *LinkPanel::loadingBody()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    auto *spinner = new Spinner(24, 3, appColorScheme().primary, body);
    spinner->setObjectName(m_part + QStringLiteral("Loading"));
    layout->addWidget(spinner, 0, Qt::AlignLeft);
    return body;
}

QLabel *LinkPanel::addWaitingLine(QVBoxLayout *layout, QWidget *body, const QString &text)
{
    auto *row = new QHBoxLayout;
    // The spinner's parent is the body, so it goes when the body is replaced.
    row->addWidget(new Spinner(16, 2, appColorScheme().primary, body));
    QLabel *label = line(text, body);
    row->addWidget(label, 1);
    layout->addLayout(row);
    return label;
}

QWidget *LinkPanel::codeStepBody(bool busy, QHBoxLayout *&buttons, QPushButton *&validate)
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    layout->addWidget(line(
        QStringLiteral("Dernière étape : tapez le code à 6 chiffres affiché dans le navigateur."),
        body));
    // The field moves into this body; clearBody moves it back before this body is deleted, so what
    // was typed stays.
    m_code->setParent(body);
    // Disabled rather than hidden while busy, so the typed code stays in view.
    m_code->setEnabled(!busy);
    m_code->show();
    layout->addWidget(m_code);
    // Created but not placed here: the caller puts it in `buttons`, which is added to the column
    // empty.
    validate = new QPushButton(QStringLiteral("Valider"), body);
    validate->setObjectName(m_part + QStringLiteral("Validate"));
    applyFilledButtonStyle(validate);
    validate->setEnabled(!busy);
    buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    return body;
}

QLabel *LinkPanel::line(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a message or name containing markup is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton *LinkPanel::textButton(const QString &label, QWidget *parent, const QString &suffix)
{
    auto *button = new QPushButton(label, parent);
    // Without a suffix, the button keeps no object name.
    if (!suffix.isEmpty()) button->setObjectName(m_part + suffix);
    applyTextButtonStyle(button);
    return button;
}

} // namespace vp
