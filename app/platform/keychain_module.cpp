// The secret store module: qtkeychain, and the D-Bus link it opens, are loaded with it when a
// linked account's secret is first read or written.
#include "platform/keychain_module.h"

#include <qt6keychain/keychain.h>

namespace {

using Table = vp::KeychainModuleTable;

// Folds qtkeychain's errors into the few outcomes callers act on; any error code not listed here
// becomes unavailable.
Table::Outcome outcomeOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return Table::Outcome::done;
    case QKeychain::EntryNotFound:
        return Table::Outcome::notFound;
    case QKeychain::AccessDeniedByUser:
        return Table::Outcome::denied;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return Table::Outcome::noBackend;
    default:
        return Table::Outcome::unavailable;
    }
}

void start(Table::Operation operation, const QString &service, const QString &name,
           const QString &secret, Table::Finished finished)
{
    QKeychain::Job *job = nullptr;
    switch (operation) {
    case Table::Operation::read:
        job = new QKeychain::ReadPasswordJob(service);
        break;
    case Table::Operation::write: {
        auto *write = new QKeychain::WritePasswordJob(service);
        write->setTextData(secret);
        job = write;
        break;
    }
    case Table::Operation::remove:
        job = new QKeychain::DeletePasswordJob(service);
        break;
    }
    job->setKey(name);
    // Refuses qtkeychain's unencrypted fallback, so a secret is never put in a plain file when no
    // protected store is present.
    job->setInsecureFallback(false);
    // The job is deleted by the handler below, after its error and text have been read, not by the
    // library as soon as it finishes.
    job->setAutoDelete(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, finished = std::move(finished)] {
        const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job);
        // Only a successful read passes its text on; writes, removals and failures give an empty
        // secret.
        finished(outcomeOf(job->error()),
                 read && job->error() == QKeychain::NoError ? read->textData() : QString());
        job->deleteLater();
    });
    job->start();
}

// The table lives for the whole program, so the pointer handed out below stays valid.
const Table table{&start};

} // namespace

// Unmangled and exported, so the loader can find it by the name in VP_KEYCHAIN_MODULE_ENTRY.
extern "C" Q_DECL_EXPORT const void *vpKeychainModule()
{
    return &table;
}
