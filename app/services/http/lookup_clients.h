#pragma once

#include "services/http/lookup_http.h"

#include <functional>
#include <memory>

namespace vp {

struct ApiKeys;
class GooglePlacesApi;
class SncfStationsApi;
class StockSearchApi;
class UnsplashClient;
class WeatherGeocodingApi;

// Where the item dialogs get the clients of the lookup services (weather, market symbols, places,
// railway stations, free photos). Every call makes a new client for the keys and hosts it is
// given, owned by the caller: each dialog holds clients of its own, and dropping one ends its
// requests. The program's are made by AppServices::standard(); tests hand in clients that stay
// on loopback.
struct LookupClients
{
    template <typename Client>
    using Make = std::function<std::unique_ptr<Client>(const ApiKeys &keys)>;

    Make<WeatherGeocodingApi> weather;
    Make<StockSearchApi> stocks;
    Make<GooglePlacesApi> places;
    Make<SncfStationsApi> stations;
    Make<UnsplashClient> photos;
    // The limits and TLS settings of the lookups that have no client of their own (the link of
    // a people list).
    LookupOptions options{};

    // Clients of the hosts their keys name, with `options`.
    static LookupClients withOptions(LookupOptions options = {});
};

} // namespace vp
