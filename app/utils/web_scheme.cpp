#include "utils/web_scheme.h"

namespace vp {

bool hasWebScheme(const QString &typed)
{
    const QString address = typed.trimmed();
    return address.startsWith(QStringLiteral("http://")) ||
           address.startsWith(QStringLiteral("https://"));
}

} // namespace vp
