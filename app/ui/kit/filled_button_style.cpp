#include "ui/kit/filled_button_style.h"

#include <QAbstractButton>
#include <QStyle>
#include <QVariant>

namespace vp {

namespace {

const char kKind[] = "vpButton";

// The style sheet reads the property when the button is polished, so a button already shown is
// polished again.
void setKind(QAbstractButton *button, const char *kind)
{
    button->setProperty(kKind, kind ? QVariant(QString::fromLatin1(kind)) : QVariant());
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

} // namespace

void applyFilledButtonStyle(QAbstractButton *button)
{
    setKind(button, "filled");
}

void applyOutlinedButtonStyle(QAbstractButton *button)
{
    setKind(button, nullptr);
}

void applyTextButtonStyle(QAbstractButton *button)
{
    setKind(button, "text");
}

} // namespace vp
