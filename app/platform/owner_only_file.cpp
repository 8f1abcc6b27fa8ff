#include "platform/owner_only_file.h"

#include <QFile>
#include <QFileInfo>

namespace vp {

void keepToOwner(const QString &path)
{
    if (!QFileInfo::exists(path)) return;
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto current = QFile::permissions(path);
    // Qt reports the owner's rights twice (ReadUser...): only the Owner bits are kept.
    const auto wanted = current & owner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (current & others) QFile::setPermissions(path, wanted);
}

} // namespace vp
