/*
 * Puts text on the desktop's clipboard through the running Qt application.
 */
#include "platform/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vp {

void SystemClipboard::setText(const QString &text)
{
    // With no clipboard given, the text is silently dropped.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

} // namespace vp
