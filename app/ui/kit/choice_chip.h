#pragma once

#include <QPushButton>

namespace vp {

// A choice chip: a small rounded button with an optional icon, drawn filled with a check mark
// when selected. It is not checkable: its owner decides what is selected and calls
// setSelected(), so a tap on the selected chip is still a click.
class ChoiceChip : public QPushButton
{
    Q_OBJECT

  public:
    // `icon` is a Material Icons name, or empty for none.
    ChoiceChip(const QString &text, const QString &icon, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

  private:
    void restyle();

    QString m_icon;
    bool m_selected = false;
};

} // namespace vp
