#pragma once

#include <QColor>
#include <QWidget>

namespace vp {

class ColorPickerField;

// The two colours of a slide dialog, one under the other: "Couleur de fond" (object name
// "bgColor") and the ink, "Couleur du texte" unless renamed ("textColor"). The fields keep the
// colours; a confirmed choice is reported with changed().
class SlideColorFields : public QWidget
{
    Q_OBJECT

  public:
    SlideColorFields(const QColor &background, const QColor &ink, QWidget *parent);

    QColor background() const;
    QColor ink() const;
    void setInkLabel(const QString &label);

  signals:
    void changed();

  private:
    ColorPickerField *m_background = nullptr;
    ColorPickerField *m_ink = nullptr;
};

} // namespace vp
