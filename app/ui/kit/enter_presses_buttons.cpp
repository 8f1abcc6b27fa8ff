#include "ui/kit/enter_presses_buttons.h"

#include "ui/kit/focus_ring.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace vp {

namespace {

// Sees every key before the widget it is typed on.
class EnterPressesButtons : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button) return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!isEnterKey(key)) return false;
        // The button typed on, not one the key reached from a control inside it that left it.
        if (button->window()->focusWidget() != button || !button->isEnabled()) return false;
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
};

} // namespace

void letEnterPressButtons(QCoreApplication *application)
{
    application->installEventFilter(new EnterPressesButtons(application));
}

} // namespace vp
