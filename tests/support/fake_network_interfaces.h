#pragma once

#include "platform/network_interfaces.h"

namespace vp::test {

// The computer's networks as a test lays them out; none by default, and nothing (the system
// cannot tell) when given std::nullopt.
class FakeNetworkInterfaces final : public NetworkInterfaces
{
  public:
    explicit FakeNetworkInterfaces(
        std::optional<QList<NetworkInterfaceEntry>> entries = QList<NetworkInterfaceEntry>{})
        : m_entries(std::move(entries))
    {}
    std::optional<QList<NetworkInterfaceEntry>> list() const override { return m_entries; }

  private:
    std::optional<QList<NetworkInterfaceEntry>> m_entries;
};

} // namespace vp::test
