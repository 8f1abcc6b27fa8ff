#pragma once

#include "utils/user_error.h"

namespace vp {

// Failure of the stock-symbol search, in French, ready to be shown.
class StockSearchApiException : public UserError
{
  public:
    using UserError::UserError;
};

} // namespace vp
