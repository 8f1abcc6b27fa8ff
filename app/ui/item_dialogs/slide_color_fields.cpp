/*
 * Builds two stacked colour pickers, background then ink, and reports any pick through changed().
 * The getters read the colours back from the picker fields, and setInkLabel retitles the second
 * field.
 */
#include "ui/item_dialogs/slide_color_fields.h"

#include "ui/kit/color_picker_field.h"

#include <QVBoxLayout>

namespace vp {

SlideColorFields::SlideColorFields(const QColor &background, const QColor &ink, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("slideColors"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each picker's callback writes the chosen colour into its own field before emitting
    // changed(), so a listener reading background() or ink() already sees the new value.
    const auto field = [this, layout](ColorPickerField *&made, const QString &label,
                                      const QColor &color, const QString &name) {
        made = new ColorPickerField(
            label, color,
            [this, &made](const QColor &chosen) {
                made->setColor(chosen);
                emit changed();
            },
            this);
        made->setObjectName(name);
        layout->addWidget(made);
    };
    field(m_background, QStringLiteral("Couleur de fond"), background, QStringLiteral("bgColor"));
    field(m_ink, QStringLiteral("Couleur du texte"), ink, QStringLiteral("textColor"));
}

QColor SlideColorFields::background() const
{
    return m_background->color();
}

QColor SlideColorFields::ink() const
{
    return m_ink->color();
}

void SlideColorFields::setInkLabel(const QString &label)
{
    m_ink->setText(label);
    m_ink->setAccessibleName(label);
}

} // namespace vp
