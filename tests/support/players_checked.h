#pragma once

#include "ui/players/devices_tab.h"

#include <QToolButton>

namespace vp::test {

// Whether the players tab shows its checks over, as its user sees it: the list shown rather than
// the spinner of its reading, no refresh bar, and "Actualiser" pressable again. A refresh
// disables the button at once, so a wait that begins with a press of it waits for that refresh.
inline bool checksShownOver(const DevicesTab *tab)
{
    const auto *refresh = tab->findChild<QToolButton *>(QStringLiteral("refreshDevicesButton"));
    const auto *bar = tab->findChild<QWidget *>(QStringLiteral("refreshIndicator"));
    return !tab->isLoading() && refresh && refresh->isEnabled() && bar && bar->isHidden();
}

} // namespace vp::test
