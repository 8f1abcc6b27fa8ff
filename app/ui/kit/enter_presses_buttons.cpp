#include "ui/kit/enter_presses_buttons.h"

#include "ui/kit/press_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

namespace vp {

namespace {

PressKeyStroke &lastStroke()
{
    static PressKeyStroke stroke;
    return stroke;
}

// Sees every key before the widget it is typed on.
class EnterPressesButtons : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            note(static_cast<const QKeyEvent *>(event));
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Noted before the button is pressed: what the press opens reads it.
        note(key);
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button) return false;
        if (!isEnterKey(key)) return false;
        // Qt's own windows (the file chooser, the colour chooser) keep their convention: Enter
        // there presses the window's default button. The program's dialogs are drawn inside its
        // main window, never as windows of their own.
        if (qobject_cast<const QDialog *>(button->window())) return false;
        // The button typed on, not one the key reached from a control inside it that left it.
        if (button->window()->focusWidget() != button || !button->isEnabled()) return false;
        if (!key->isAutoRepeat()) button->click();
        return true;
    }

  private:
    // A key travelling up from the focused widget to its parents is seen once per widget: noting
    // it again changes nothing.
    static void note(const QKeyEvent *key)
    {
        if (!isPressKey(key)) return;
        PressKeyStroke &stroke = lastStroke();
        if (key->type() == QEvent::KeyPress) {
            stroke = {key->key(), key->timestamp(), 0};
        } else if (key->key() == stroke.key) {
            stroke.released = key->timestamp();
        }
    }
};

} // namespace

void letEnterPressButtons(QCoreApplication *application)
{
    application->installEventFilter(new EnterPressesButtons(application));
}

PressKeyStroke lastPressKeyStroke()
{
    return lastStroke();
}

} // namespace vp
