/*
 * Builds the factories the dialogs call for their lookup clients. Each factory captures its own
 * copy of the options, so every client it makes later gets the same limits and TLS settings.
 */
#include "services/http/lookup_clients.h"

#include "services/http/google_places_api.h"
#include "services/http/sncf_stations_api.h"
#include "services/http/stock_search_api.h"
#include "services/http/unsplash_client.h"
#include "services/http/weather_geocoding_api.h"

namespace vp {

namespace {

template <typename Client> LookupClients::Make<Client> maker(const LookupOptions &options)
{
    // Each call of the factory makes a fresh client that the caller alone owns.
    return [options](const ApiKeys &keys) { return std::make_unique<Client>(keys, options); };
}

} // namespace

LookupClients LookupClients::withOptions(LookupOptions options)
{
    return {
        .weather = maker<WeatherGeocodingApi>(options),
        .stocks = maker<StockSearchApi>(options),
        .places = maker<GooglePlacesApi>(options),
        .stations = maker<SncfStationsApi>(options),
        .photos = maker<UnsplashClient>(options),
        .options = options,
    };
}

} // namespace vp
