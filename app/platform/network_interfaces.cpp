/*
 * Builds the interface list by reading each interface Qt reports, in Qt's order, and copying its
 * readable name, system name, index, state flags and IPv4 addresses into one entry.
 */
#include "platform/network_interfaces.h"

#include <QNetworkInterface>

namespace vp {

std::optional<QList<NetworkInterfaceEntry>> QtNetworkInterfaces::list() const
{
    QList<NetworkInterfaceEntry> entries;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        NetworkInterfaceEntry entry;
        entry.name = interface.humanReadableName();
        // systemName stays empty when both names are the same, so only one name is shown then.
        if (interface.name() != entry.name) entry.systemName = interface.name();
        entry.index = interface.index();
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        // Counts as up only when Qt reports both IsUp and IsRunning.
        entry.up =
            flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        entry.multicast = flags.testFlag(QNetworkInterface::CanMulticast);
        entry.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        // IPv6 addresses are left out.
        for (const QNetworkAddressEntry &address : interface.addressEntries()) {
            if (address.ip().protocol() == QAbstractSocket::IPv4Protocol)
                entry.ipv4Addresses.append(address.ip().toString());
        }
        entries.append(std::move(entry));
    }
    return entries;
}

} // namespace vp
