#pragma once

#include "utils/user_error.h"

namespace vp {

// Failure of the railway-station search, in French, ready to be shown.
class SncfStationsApiException : public UserError
{
  public:
    using UserError::UserError;
};

} // namespace vp
