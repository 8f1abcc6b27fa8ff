/*
 * Turns the keychain module's callback interface into coroutines. Each read, write or remove
 * builds a Call, which starts the module's job and is then awaited for its Result. A Call and its
 * module callback share one State, so the outcome survives whichever of them ends first. Outcomes
 * the caller cannot act on become a SecretStoreError with a French message. An absent entry comes
 * back as no value from a read and as success from a remove.
 */
#include "platform/keychain_secret_store.h"

#include "platform/keychain_module.h"
#include "platform/module_library.h"

#include <QCoreApplication>

#include <coroutine>
#include <memory>

namespace vp {

namespace {

using Table = KeychainModuleTable;

// The library's own text may be English or name the back-end's internals: the user reads why,
// in French, from the kind alone.
SecretStoreError failure(Table::Outcome outcome)
{
    switch (outcome) {
    case Table::Outcome::denied:
        return SecretStoreError(QStringLiteral(
            "L'accès au trousseau des mots de passe a été refusé : les identifiants des comptes "
            "reliés ne peuvent pas être lus ni enregistrés."));
    case Table::Outcome::noBackend:
        return SecretStoreError(QStringLiteral(
            "Aucun trousseau de mots de passe n'est disponible sur cet ordinateur : les "
            "identifiants des comptes reliés ne peuvent pas être lus ni enregistrés."));
    default:
        return SecretStoreError(QStringLiteral(
            "Le trousseau des mots de passe est verrouillé ou indisponible : déverrouillez-le, "
            "puis réessayez."));
    }
}

struct Result
{
    Table::Outcome outcome = Table::Outcome::unavailable;
    QString secret;
};

// One operation of the module, awaited. The coroutine is resumed from the event loop, never
// from inside the job's signal; a coroutine dropped meanwhile is not resumed.
class Call
{
  public:
    struct State
    {
        std::optional<Result> result;
        std::coroutine_handle<> waiter;
    };

    Call(Table::Operation operation, const QString &service, const QString &name,
         const QString &secret)
        : m_state(std::make_shared<State>())
    {
        // Looked up once for the whole program; a module that cannot be loaded is reported as
        // noBackend on every call.
        static const auto *module =
            moduleTableOf<Table>(QStringLiteral("keychain"), VP_KEYCHAIN_MODULE_ENTRY);
        if (!module) {
            // The result is already set, so the await that follows does not suspend.
            m_state->result = Result{Table::Outcome::noBackend, {}};
            return;
        }
        module->start(operation, service, name, secret,
                      [state = m_state](Table::Outcome outcome, const QString &read) {
                          // The module may call this before start() returns and before anything
                          // awaits: the result is then kept, and the await finds it ready without
                          // suspending.
                          state->result = Result{outcome, read};
                          if (!state->waiter) return;
                          // The posted lambda holds its own reference to State, so it stays valid
                          // even after the Call is gone.
                          QMetaObject::invokeMethod(
                              qApp,
                              [state] {
                                  // The waiter is checked again on arrival because the Call may
                                  // have been destroyed and cleared it; exchange empties it before
                                  // resuming, so it is resumed at most once.
                                  if (state->waiter) std::exchange(state->waiter, {}).resume();
                              },
                              Qt::QueuedConnection);
                      });
    }
    // Clearing the waiter makes any resumption already posted do nothing once this Call is gone.
    ~Call() { m_state->waiter = {}; }
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

    // Awaited through a copy that shares the state; the call itself, named in the coroutine,
    // forgets the waiter when the coroutine is dropped.
    struct Awaiter
    {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->result.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiter = waiter; }
        // Moves the result out; each Call is awaited once.
        Result await_resume() { return std::move(*state->result); }
    };
    Awaiter finished() const { return Awaiter{m_state}; }

  private:
    std::shared_ptr<State> m_state;
};

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service))
{}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString name)
{
    Call call(Table::Operation::read, m_service, name, QString());
    Result result = co_await call.finished();
    // A missing entry is not an error for a read.
    if (result.outcome == Table::Outcome::notFound) co_return std::nullopt;
    if (result.outcome != Table::Outcome::done) throw failure(result.outcome);
    co_return result.secret;
}

QCoro::Task<> KeychainSecretStore::write(QString name, QString secret)
{
    Call call(Table::Operation::write, m_service, name, secret);
    const Result result = co_await call.finished();
    // For a write, notFound and unavailable both fall to failure()'s default message.
    if (result.outcome != Table::Outcome::done) throw failure(result.outcome);
}

QCoro::Task<> KeychainSecretStore::remove(QString name)
{
    Call call(Table::Operation::remove, m_service, name, QString());
    const Result result = co_await call.finished();
    // Removing an entry that is not there counts as done.
    if (result.outcome != Table::Outcome::done && result.outcome != Table::Outcome::notFound) {
        throw failure(result.outcome);
    }
}

} // namespace vp
