#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

struct NetworkInterfaceEntry
{
    // The name people see ("vEthernet (WSL)") and the system's own, when it differs.
    QString name;
    QString systemName;
    // IPv4 addresses in dotted form.
    QStringList ipv4Addresses;
    // The system's number for it (0 when unknown), and what it can do now.
    int index = 0;
    bool up = false;
    bool multicast = false;
    bool loopback = false;

    bool operator==(const NetworkInterfaceEntry &) const = default;
};

// The computer's network interfaces.
class NetworkInterfaces
{
  public:
    virtual ~NetworkInterfaces() = default;
    // Nothing when the system cannot tell.
    virtual std::optional<QList<NetworkInterfaceEntry>> list() const = 0;
};

class QtNetworkInterfaces final : public NetworkInterfaces
{
  public:
    std::optional<QList<NetworkInterfaceEntry>> list() const override;
};

} // namespace vp
