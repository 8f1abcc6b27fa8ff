#include "utils/player_file_name.h"

#include <algorithm>

namespace vp {

bool isSafePlayerFileName(const QString &name)
{
    if (name.isEmpty() || name == u'.') return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == u'"' || c == u'\'';
    });
}

} // namespace vp
