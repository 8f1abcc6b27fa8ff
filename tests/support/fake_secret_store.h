#pragma once

#include "platform/secret_store.h"

#include <QHash>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace vp::test {

// The protected store in memory. Every call answers from the event loop, as the real one does,
// so callers really wait. Set `failure` to make every later call fail with that message, as a
// locked keyring or a computer without a secret service would.
class FakeSecretStore final : public SecretStore
{
  public:
    std::optional<QString> failure;
    QHash<QString, QString> entries;
    int writeCount = 0;

    QCoro::Task<std::optional<QString>> read(QString name) override
    {
        co_await answerLater();
        const auto it = entries.constFind(name);
        if (it == entries.cend()) co_return std::nullopt;
        co_return *it;
    }

    QCoro::Task<> write(QString name, QString secret) override
    {
        co_await answerLater();
        ++writeCount;
        entries.insert(name, secret);
    }

    QCoro::Task<> remove(QString name) override
    {
        co_await answerLater();
        entries.remove(name);
    }

  private:
    QCoro::Task<> answerLater()
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (failure) throw SecretStoreError(*failure);
    }
};

} // namespace vp::test
