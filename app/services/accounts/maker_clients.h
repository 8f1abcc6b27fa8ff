#pragma once

#include "services/http/maker_service_http.h"

#include <QString>

#include <functional>
#include <memory>

namespace vp {

class CanvaApi;
class MetaApi;
class Ms365Api;
class TikTokApi;

// Where screens and panels get the clients of the maker's web service (Microsoft 365
// organisations, Facebook and Instagram, TikTok, Canva). Every call makes a new client, owned by
// the caller: each screen holds a client of its own, and dropping it ends its calls. The
// program's are made by AppServices::standard(); tests point them at their own service.
struct MakerClients
{
    template <typename Client> using Make = std::function<std::unique_ptr<Client>()>;

    Make<Ms365Api> ms365;
    Make<MetaApi> meta;
    Make<TikTokApi> tiktok;
    Make<CanvaApi> canva;

    // Clients of the service at `baseUrl` (the setting makerServiceBaseUrl), each with the
    // limits of its own calls.
    static MakerClients at(const QString &baseUrl);
    // Clients that all take `options`, limits included.
    static MakerClients withOptions(const MakerServiceOptions &options);
};

} // namespace vp
