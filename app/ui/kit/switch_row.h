#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace vp {

// A setting that is on or off: a title, an optional grey subtitle and the switch at the end of
// the line. A click anywhere on the row flips it.
class SwitchRow : public QWidget
{
    Q_OBJECT

  public:
    SwitchRow(const QString &title, const QString &subtitle, bool on, QWidget *parent = nullptr);

    bool isOn() const;
    // Shows `on` without reporting a change.
    void setOn(bool on);
    QCheckBox *toggle() const { return m_toggle; }

  signals:
    // Only for a change the user made.
    void toggled(bool on);

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    QCheckBox *m_toggle = nullptr;
};

} // namespace vp
