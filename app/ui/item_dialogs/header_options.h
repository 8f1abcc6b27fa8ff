#pragma once

#include <QWidget>

#include <functional>

namespace vp {

class SwitchRow;

// The two header switches of the boards and service modules: the programme's logo and the time
// at the top. Each change is reported through its own callback; read and write the item's values
// with headerFlag() and withHeaderFlags().
class HeaderOptions : public QWidget
{
    Q_OBJECT

  public:
    HeaderOptions(bool logo, bool clock, std::function<void(bool)> onLogoChanged,
                  std::function<void(bool)> onClockChanged, QWidget *parent = nullptr);

    SwitchRow *logoSwitch() const { return m_logo; }
    SwitchRow *clockSwitch() const { return m_clock; }

  private:
    SwitchRow *m_logo = nullptr;
    SwitchRow *m_clock = nullptr;
};

} // namespace vp
