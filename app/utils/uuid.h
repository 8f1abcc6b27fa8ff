#pragma once

#include <QString>
#include <QUuid>

namespace vp {

// A fresh random (version 4) UUID as lower-case text without braces.
inline QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace vp
