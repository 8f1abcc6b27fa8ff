#pragma once

#include <QEvent>
#include <QPushButton>

namespace vp {

// A button of a height of its own. The style sheet sets the minimum height of a button each time
// it polishes it, over the one set in code; the height is set again after it.
class TallButton : public QPushButton
{
  public:
    using QPushButton::QPushButton;

    void setHeight(int height)
    {
        m_height = height;
        setFixedHeight(height);
    }

  protected:
    bool event(QEvent *event) override
    {
        const bool handled = QPushButton::event(event);
        if ((event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) &&
            m_height > 0 && (minimumHeight() != m_height || maximumHeight() != m_height))
            setFixedHeight(m_height);
        return handled;
    }

  private:
    int m_height = 0;
};

} // namespace vp
