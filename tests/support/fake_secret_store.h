#pragma once

#include "platform/secret_store.h"

#include <QHash>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace vp::test {

// The protected store in memory. Every call answers from the event loop, as the real one does,
// so callers really wait. Set `failure` to make every later call fail with that message, as a
// locked keyring or a computer without a secret service would. Set `holdChanges` to keep writes
// and removals waiting, as a keyring that asks the user first does, until it is cleared;
// `heldChanges` counts those waiting.
class FakeSecretStore final : public SecretStore
{
  public:
    std::optional<QString> failure;
    QHash<QString, QString> entries;
    int writeCount = 0;
    bool holdChanges = false;
    int heldChanges = 0;

    QCoro::Task<std::optional<QString>> read(QString name) override
    {
        co_await answerLater();
        const auto it = entries.constFind(name);
        if (it == entries.cend()) co_return std::nullopt;
        co_return *it;
    }

    QCoro::Task<> write(QString name, QString secret) override
    {
        co_await changeLater();
        ++writeCount;
        entries.insert(name, secret);
    }

    QCoro::Task<> remove(QString name) override
    {
        co_await changeLater();
        entries.remove(name);
    }

  private:
    QCoro::Task<> answerLater()
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (failure) throw SecretStoreError(*failure);
    }

    QCoro::Task<> changeLater()
    {
        if (holdChanges) {
            ++heldChanges;
            while (holdChanges)
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            --heldChanges;
        }
        co_await answerLater();
    }
};

} // namespace vp::test
