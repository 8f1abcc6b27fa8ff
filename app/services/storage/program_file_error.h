#pragma once

#include "utils/user_error.h"

#include <QString>

#include <stdexcept>

namespace vp {

// A programme file that could not be written or read back. Its text is a French sentence shown
// to the user as it stands.
class ProgramFileError : public UserError
{
  public:
    using UserError::UserError;
};

} // namespace vp
