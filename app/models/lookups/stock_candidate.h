#pragma once

#include <QString>

namespace vp {

// One market symbol found by the symbol search.
struct StockCandidate
{
    QString symbol;
    QString instrumentName;
    // The country, or the exchange when the service gives no country.
    QString country;

    bool operator==(const StockCandidate &) const = default;
};

} // namespace vp
