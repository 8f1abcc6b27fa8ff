#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace vp {

class ColorPickerField;
class SwitchRow;

// A colour an item may or may not have: a switch row and, while the colour is in use, a
// ColorPickerField under it. Turning the switch off only hides the field: the colour stays, so
// turning it back on shows the one picked before, and value() gives none while it is hidden.
//
// Most dialogs ask "Couleur de fond personnalisée" (the switch on means a colour). Some ask the
// other way round, "Fond bleu nuit" (the switch on means the automatic background, no colour):
// pass SwitchMeans::automatic for those.
class OptionalColorRow : public QWidget
{
    Q_OBJECT

  public:
    enum class SwitchMeans { customColor, automatic };

    // `stored` is the colour the item has (none: the switch opens on "no colour"); `fallback` is
    // the colour the field shows when the colour is turned on without one stored.
    OptionalColorRow(const QString &title, const QString &subtitle, const QString &colorLabel,
                     const std::optional<QColor> &stored, const QColor &fallback,
                     QWidget *parent = nullptr, SwitchMeans means = SwitchMeans::customColor);

    // The colour to write, or none while the colour is off.
    std::optional<QColor> value() const;
    bool usesColor() const;
    // The colour kept, shown or not.
    QColor color() const { return m_color; }

    // The switch row gets `switchName`, as does its check box so that a test can press it by that
    // name; the colour field gets `fieldName`.
    void setObjectNames(const QString &switchName, const QString &fieldName);

    SwitchRow *switchRow() const { return m_switch; }
    ColorPickerField *colorField() const { return m_field; }

  signals:
    // The switch was flipped or a colour was picked.
    void changed();

  private:
    void showField();

    SwitchRow *m_switch = nullptr;
    ColorPickerField *m_field = nullptr;
    QColor m_color;
    SwitchMeans m_means;
};

} // namespace vp
