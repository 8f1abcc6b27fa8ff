/*
 * Opens a URL with the desktop's default handler and passes on Qt's success result.
 */
#include "platform/desktop_url_opener.h"

#include <QDesktopServices>

namespace vp {

bool DesktopUrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace vp
