#include "ui/kit/row_buttons.h"

#include "ui/kit/material_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace vp {

QPushButton *makeTextRowButton(const QString &objectName, const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    auto *texts = new QHBoxLayout(button);
    texts->setContentsMargins(4, 4, 4, 4);
    auto *label = new QLabel(title, button);
    label->setObjectName(QStringLiteral("rowTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(label, 1);
    button->setMinimumHeight(label->sizeHint().height() + 12);
    return button;
}

QToolButton *makeRowIconButton(const QString &objectName, const QString &icon, const QString &label,
                               QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(materialIcon(icon, QColor(0x44, 0x44, 0x44), 20));
    button->setToolTip(label);
    button->setAutoRaise(true);
    return button;
}

} // namespace vp
