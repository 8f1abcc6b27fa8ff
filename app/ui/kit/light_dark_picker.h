#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vp {

class ChoiceChip;

// The light or dark theme of the boards and service modules: the grey caption "Thème" and two
// chips, "Clair" and "Foncé". A value that is neither shows no chip selected (nothing is
// normalised), and a tap on a chip is reported even when it is the selected one.
class LightDarkPicker : public QWidget
{
    Q_OBJECT

  public:
    LightDarkPicker(const std::optional<QString> &value,
                    std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

    void setValue(const std::optional<QString> &value);

  private:
    std::function<void(const QString &)> m_onChanged;
    ChoiceChip *m_light = nullptr;
    ChoiceChip *m_dark = nullptr;
};

} // namespace vp
