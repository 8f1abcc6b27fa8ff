#pragma once

#include "utils/user_error.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace vp {

// A programme that cannot become a manifest; `message` is French text ready to be shown.
class ManifestBuildError : public UserError
{
  public:
    using UserError::UserError;
};

} // namespace vp
