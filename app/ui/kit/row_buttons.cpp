#include "ui/kit/row_buttons.h"

#include "ui/kit/material_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace vp {

namespace {

// Its texts are labels laid inside it, where the style's padding does not reach: they are kept
// within the contents the style leaves inside the border and padding, as a button's own text is,
// and not drawn over a rounded border.
class RowButton : public QPushButton
{
  public:
    using QPushButton::QPushButton;

    // As tall as its labels need, inside the style's margins; as wide as the row gives it, its
    // labels eliding or cutting a long name.
    QSize sizeHint() const override { return withLabels(QPushButton::sizeHint()); }
    QSize minimumSizeHint() const override { return withLabels(QPushButton::minimumSizeHint()); }

  protected:
    bool event(QEvent *event) override
    {
        const bool done = QPushButton::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) fitText();
        return done;
    }

  private:
    QSize withLabels(QSize own) const
    {
        if (layout()) own.setHeight(qMax(own.height(), layout()->minimumSize().height()));
        return own;
    }

    void fitText()
    {
        if (!layout()) return;
        QStyleOptionButton option;
        initStyleOption(&option);
        // Any size does: the margins of the contents are the same at every size.
        option.rect = QRect(0, 0, 400, 200);
        const QRect contents =
            style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (!contents.isValid()) return;
        layout()->setContentsMargins(contents.left(), contents.top(),
                                     option.rect.right() - contents.right(),
                                     option.rect.bottom() - contents.bottom());
        // Never given less than its labels need, whatever height the row it stands in offers.
        setMinimumHeight(layout()->minimumSize().height());
        updateGeometry();
    }
};

} // namespace

QPushButton *makeRowButton(const QString &objectName, QWidget *parent)
{
    auto *button = new RowButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *makeTextRowButton(const QString &objectName, const QString &title, QWidget *parent)
{
    QPushButton *button = makeRowButton(objectName, parent);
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
