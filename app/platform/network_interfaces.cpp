#include "platform/network_interfaces.h"

#include "platform/module_library.h"
#include "platform/network_module.h"

namespace vp {

const NetworkModuleTable *networkModule()
{
    return moduleTableOf<NetworkModuleTable>(QStringLiteral("network"), VP_NETWORK_MODULE_ENTRY);
}

std::optional<QList<NetworkInterfaceEntry>> QtNetworkInterfaces::list() const
{
    const NetworkModuleTable *network = networkModule();
    if (!network) return std::nullopt;
    return network->interfaces();
}

} // namespace vp
