/*
 * Builds the MakerClients factories: at and withOptions both pass their setting to clientsWith,
 * which gives each of the four clients a maker of its own.
 */
#include "services/accounts/maker_clients.h"

#include "services/accounts/canva_api.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/ms365_api.h"
#include "services/accounts/tiktok_api.h"

namespace vp {

namespace {

template <typename Client, typename Setting> MakerClients::Make<Client> maker(Setting setting)
{
    // The lambda holds its own copy of the setting, so every call constructs a new client from
    // that copy.
    return [setting] { return std::make_unique<Client>(setting); };
}

template <typename Setting> MakerClients clientsWith(const Setting &setting)
{
    return {
        .ms365 = maker<Ms365Api>(setting),
        .meta = maker<MetaApi>(setting),
        .tiktok = maker<TikTokApi>(setting),
        .canva = maker<CanvaApi>(setting),
    };
}

} // namespace

MakerClients MakerClients::at(const QString &baseUrl)
{
    return clientsWith(baseUrl);
}

MakerClients MakerClients::withOptions(const MakerServiceOptions &options)
{
    return clientsWith(options);
}

} // namespace vp
