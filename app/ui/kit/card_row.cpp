/*
 * Builds a rounded, clickable card row from an optional leading widget, a title over a smaller
 * grey subtitle, and an optional trailing widget, all coloured from appColorScheme().
 * makeNumberAvatar builds a round numbered badge suited to the leading slot.
 */
#include "ui/kit/card_row.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/text_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kAvatar = 36;
constexpr int kRadius = 12;

} // namespace

CardRow::CardRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
                 QWidget *parent)
    : TappableFrame(parent, kRadius)
{
    setObjectName(QStringLiteral("cardRow"));
    const ColorScheme &s = appColorScheme();
    // "vp--CardRow" is the Qt style sheet form of the namespaced class name. The rule therefore
    // reaches this frame and not the labels inside it.
    setStyleSheet(QStringLiteral("vp--CardRow { background: %1; border: 1px solid %2;"
                                 " border-radius: %3px; }")
                      .arg(s.surfaceContainerLow.name(), s.outlineVariant.name())
                      .arg(kRadius));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 8, 10);
    row->setSpacing(16);
    if (leading) {
        // The row takes ownership of leading and trailing by reparenting them; a null pointer
        // leaves that slot empty.
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidedLabel(title, this);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    texts->addWidget(m_title);
    m_subtitle = new ElidedLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("cardSubtitle"));
    setTextColor(m_subtitle, s.onSurfaceVariant);
    QFont small = m_subtitle->font();
    small.setPixelSize(13);
    m_subtitle->setFont(small);
    // An empty subtitle hides its label, so the row shows no blank line under the title.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_subtitle);
    // Stretch 1 gives the text column all spare width, keeping the leading and trailing widgets at
    // their own size.
    row->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

QString CardRow::title() const
{
    return m_title->text();
}

QString CardRow::subtitle() const
{
    return m_subtitle->text();
}

QLabel *makeNumberAvatar(int number, QWidget *parent)
{
    const ColorScheme &s = appColorScheme();
    auto *avatar = new QLabel(QString::number(number), parent);
    avatar->setObjectName(QStringLiteral("numberAvatar"));
    avatar->setFixedSize(kAvatar, kAvatar);
    avatar->setAlignment(Qt::AlignCenter);
    // A radius of half the 36-pixel side, 18, turns the square label into a circle.
    avatar->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: %3px; font-weight: 600;")
            .arg(s.primaryContainer.name(), s.onPrimaryContainer.name())
            .arg(kAvatar / 2));
    return avatar;
}

} // namespace vp
