#include "platform/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace vp {

namespace {

// The library's own text may be English or name the back-end's internals: the user reads why,
// in French, from the kind alone.
SecretStoreError failure(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::AccessDeniedByUser:
        return SecretStoreError(QStringLiteral(
            "L'accès au trousseau des mots de passe a été refusé : les identifiants des comptes "
            "reliés ne peuvent pas être lus ni enregistrés."));
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return SecretStoreError(QStringLiteral(
            "Aucun trousseau de mots de passe n'est disponible sur cet ordinateur : les "
            "identifiants des comptes reliés ne peuvent pas être lus ni enregistrés."));
    default:
        return SecretStoreError(QStringLiteral(
            "Le trousseau des mots de passe est verrouillé ou indisponible : déverrouillez-le, "
            "puis réessayez."));
    }
}

template <typename Job> QCoro::Task<> run(Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    // Some back-ends answer from inside start().
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &job, [&finished] { finished = true; });
    job.start();
    if (!finished) co_await qCoro(&job, &QKeychain::Job::finished);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service))
{}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString name)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(name);
    co_await run(*job);
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) throw failure(job->error());
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString name, QString secret)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(name);
    job->setTextData(secret);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) throw failure(job->error());
}

QCoro::Task<> KeychainSecretStore::remove(QString name)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(name);
    co_await run(*job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        throw failure(job->error());
    }
}

} // namespace vp
