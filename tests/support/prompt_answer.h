#pragma once

#include "support/item_dialog_driver.h"
#include "support/modal_answer.h"
#include "support/room_dialog_fixture.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace vp::test {

// Answers the prompt `name` that the press of `button` opens: `typed` in its field, then OK (or
// "Annuler" when `ok` is false). `before` acts on the prompt first.
inline void answerPrompt(ItemDialogDriver &d, const QString &button, const QString &name,
                         std::optional<QString> typed, bool ok = true,
                         std::function<void(OverlayDialog *)> before = {})
{
    d.press(button);
    OverlayDialog *prompt = waitForDialog(name);
    ASSERT_NE(prompt, nullptr);
    if (before) before(prompt);
    if (typed) childOf<QLineEdit>(prompt, QStringLiteral("promptField"))->setText(*typed);
    childOf(prompt, ok ? QStringLiteral("alertChoice1") : QStringLiteral("alertChoice0"))->click();
    ASSERT_TRUE(waitUntilInFront(d.dialog()));
}

} // namespace vp::test
