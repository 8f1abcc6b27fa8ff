#pragma once

#include "utils/user_error.h"

namespace vp {

// Failure of the place search, in French, ready to be shown.
class GooglePlacesApiException : public UserError
{
  public:
    using UserError::UserError;
};

} // namespace vp
