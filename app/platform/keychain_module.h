#pragma once

#include <QString>

#include <functional>

namespace vp {

// What the secret store module ("keychain", with qtkeychain) offers.
struct KeychainModuleTable
{
    enum class Operation { read, write, remove };
    enum class Outcome { done, notFound, denied, noBackend, unavailable };
    using Finished = std::function<void(Outcome outcome, const QString &secret)>;

    // Runs `operation` on the entry `name` of `service` (`secret` is written by a write) and
    // calls `finished` once, on the calling thread, with the secret read by a read; possibly
    // before it returns. Nothing is ever kept in a file in the clear.
    void (*start)(Operation operation, const QString &service, const QString &name,
                  const QString &secret, Finished finished);
};

} // namespace vp

#define VP_KEYCHAIN_MODULE_ENTRY "vpKeychainModule"
