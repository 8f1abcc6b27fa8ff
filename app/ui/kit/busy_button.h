#pragma once

#include <QString>

class QPushButton;

namespace vp {

// Shows on a push button that what its press started (a read of the store, say) is under way:
// the button is disabled and reads `text` beside a small turning arc, in place of its own text
// and icon and at its own size; set back, it is as it was (disabled again if it was so before the
// wait), and the focus it had when it was pressed comes back to it unless the user has moved it
// meanwhile. Setting the state it is
// already in does nothing.
void setButtonBusy(QPushButton *button, bool busy,
                   const QString &text = QStringLiteral("Lecture…"));

// Whether the button shows a wait (see setButtonBusy).
bool isButtonBusy(const QPushButton *button);

} // namespace vp
