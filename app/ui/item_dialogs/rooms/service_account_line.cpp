/*
 * Builds the one-row widget that shows the calendar service account's address, or a lead sentence
 * or the missing-address note in its place, beside a copy button. The address is trimmed once in
 * the constructor, and both the label's text and the button's enabled state follow from it. copy()
 * checks the same two conditions again before it writes to the clipboard and shows the snack bar.
 */
#include "ui/item_dialogs/rooms/service_account_line.h"

#include "platform/clipboard.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vp {

ServiceAccountLine::ServiceAccountLine(const QString &address, Clipboard *clipboard,
                                       const QString &settingsPath, QWidget *parent,
                                       ServiceAccountLineTexts texts)
    : QWidget(parent), m_address(address.trimmed()), m_clipboard(clipboard),
      m_copied(std::move(texts.copied))
{
    setObjectName(QStringLiteral("serviceAccountLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // An address made only of spaces counts as missing, because it was trimmed above.
    const bool missing = m_address.isEmpty();
    const bool lead = !texts.lead.isEmpty();
    // A missing address comes before a lead, and a lead hides the address: an empty address with a
    // lead still shows the settings note.
    m_text = new QLabel(missing ? missingText(settingsPath) : lead ? texts.lead : m_address, this);
    m_text->setObjectName(QStringLiteral("serviceAccountAddress"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    if (missing) {
        m_text->setStyleSheet(QStringLiteral("color: #B3261E; font-size: 12px;"));
    } else if (!lead) {
        QFont bold = m_text->font();
        bold.setBold(true);
        m_text->setFont(bold);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    row->addWidget(m_text, 1);

    m_copy = new QToolButton(this);
    m_copy->setObjectName(QStringLiteral("copyServiceAccountButton"));
    m_copy->setToolTip(QStringLiteral("Copier l'adresse"));
    m_copy->setIcon(materialIcon(QStringLiteral("content_copy"), QColor(0x1F, 0x3A, 0x56), 18));
    m_copy->setAutoRaise(true);
    if (!texts.button.isEmpty()) {
        m_copy->setText(texts.button);
        m_copy->setToolTip(texts.button);
        m_copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The button is disabled when there is no address or no clipboard, so it matches the checks
    // copy() makes.
    m_copy->setEnabled(!missing && m_clipboard);
    connect(m_copy, &QToolButton::clicked, this, &ServiceAccountLine::copy);
    row->addWidget(m_copy);
}

QString ServiceAccountLine::missingText(const QString &settingsPath)
{
    return QStringLiteral("Adresse du compte de service absente : renseignez "
                          "« calendarServiceAccountEmail » dans le fichier de réglages %1.")
        .arg(settingsPath);
}

void ServiceAccountLine::copy()
{
    // Same conditions as the button's enabled state, checked again where the copy happens.
    if (m_address.isEmpty() || !m_clipboard) return;
    m_clipboard->setText(m_address);
    showSnackBar(this, m_copied);
}

} // namespace vp
