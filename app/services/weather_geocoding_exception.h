#pragma once

#include "utils/user_error.h"

namespace vp {

// Failure of the city search or of the current-weather check, in French, ready to be shown.
class WeatherGeocodingException : public UserError
{
  public:
    using UserError::UserError;
};

} // namespace vp
