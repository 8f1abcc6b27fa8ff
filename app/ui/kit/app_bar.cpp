/*
 * Lays out a 56-pixel top bar: a back button whose click is re-emitted as backRequested, a
 * 20-pixel title taking the free width, and any buttons from addAction, placed after the title in
 * the order added. Every button comes from one helper, sharing its 40-pixel square and 24-pixel
 * icon.
 */
#include "ui/kit/app_bar.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/material_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vp {

namespace {

QToolButton *iconButton(const QString &icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(materialIcon(icon, appColorScheme().onSurface, 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    // The tooltip doubles as the accessible name, since the button shows only an icon.
    button->setAccessibleName(tooltip);
    button->setFixedSize(40, 40);
    return button;
}

} // namespace

AppBar::AppBar(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(56);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 0, 8, 0);
    m_layout->setSpacing(4);

    QToolButton *back = iconButton(QStringLiteral("arrow_back"), QStringLiteral("Retour"), this);
    back->setObjectName(QStringLiteral("appBarBack"));
    connect(back, &QToolButton::clicked, this, &AppBar::backRequested);
    m_layout->addWidget(back);

    m_title = new ElidedLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    QFont font = m_title->font();
    font.setPixelSize(20);
    m_title->setFont(font);
    // Stretch 1 gives the title all free width, which keeps the action buttons added later at the
    // right end.
    m_layout->addWidget(m_title, 1);
}

QToolButton *AppBar::addAction(const QString &icon, const QString &tooltip)
{
    QToolButton *button = iconButton(icon, tooltip, this);
    m_layout->addWidget(button);
    return button;
}

} // namespace vp
