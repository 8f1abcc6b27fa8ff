#pragma once

#include "platform/mdns_socket.h"

namespace vp::test {

// A multicast DNS socket that cannot be opened: a search on it hears nothing and sends nothing.
class UnusableMdnsSocket final : public MdnsSocket
{
  public:
    bool start() override { return false; }
    void stop() override {}
    int lookup(const QByteArrayList &, quint16) override { return 1; }
    void endLookup(int) override {}
};

} // namespace vp::test
