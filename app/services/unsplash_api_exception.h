#pragma once

#include "utils/user_error.h"

namespace vp {

// Failure of the photo search or of a photo download (the photo dialog also raises it with texts of
// its own), in French, ready to be shown.
class UnsplashApiException : public UserError
{
  public:
    using UserError::UserError;
};

} // namespace vp
