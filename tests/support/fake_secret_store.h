#pragma once

#include "platform/secret_store.h"

#include <gtest/gtest.h>

#include <QHash>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>

namespace vp::test {

// The protected store in memory. Every call answers from the event loop, as the real one does,
// so callers really wait. Set `failure` to make every later call fail with that message, as a
// locked keyring or a computer without a secret service would; `removalFailure` makes only
// removals fail, as a keyring that takes entries and refuses to delete them. Set `holdChanges` to
// keep writes and removals waiting, as a keyring that asks the user first does, until it is
// cleared; `heldChanges` counts those waiting.
//
// The real store lives as long as the program; this one ends with its case. A case that ends
// while a call still waits for its answer has left work behind that would go on in a later case
// of the same process, among fakes that are gone: the store fails that case, and the waiting
// call then ends with a failure without touching the store.
class FakeSecretStore final : public SecretStore
{
  public:
    std::optional<QString> failure;
    std::optional<QString> removalFailure;
    QHash<QString, QString> entries;
    int writeCount = 0;
    bool holdChanges = false;
    int heldChanges = 0;

    FakeSecretStore() = default;
    FakeSecretStore(const FakeSecretStore &) = delete;
    FakeSecretStore &operator=(const FakeSecretStore &) = delete;
    ~FakeSecretStore() override
    {
        *m_alive = false;
        EXPECT_EQ(waiting(), 0) << "calls to the secret store still wait for their answer: the "
                                   "case must wait for the work it started before it ends";
    }

    // Calls made and not answered yet, held changes included.
    int waiting() const { return m_answering + heldChanges; }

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
        if (removalFailure) throw SecretStoreError(*removalFailure);
        entries.remove(name);
    }

  private:
    // After each wait the store may be gone with its case: only `alive`, a copy the call holds,
    // may be read then.
    QCoro::Task<> answerLater()
    {
        const std::shared_ptr<const bool> alive = m_alive;
        ++m_answering;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (!*alive) throw SecretStoreError(goneMessage());
        --m_answering;
        if (failure) throw SecretStoreError(*failure);
    }

    QCoro::Task<> changeLater()
    {
        const std::shared_ptr<const bool> alive = m_alive;
        if (holdChanges) {
            ++heldChanges;
            while (holdChanges) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                if (!*alive) throw SecretStoreError(goneMessage());
            }
            --heldChanges;
        }
        co_await answerLater();
    }

    static QString goneMessage() { return QStringLiteral("Le trousseau n’est plus disponible."); }

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_answering = 0;
};

} // namespace vp::test
