#include "services/storage/store_check.h"

#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/worker_job.h"
#include "services/storage/local_store.h"

#include <QDir>
#include <QFileInfo>

namespace vp {

namespace {

const QString readOnlyAdvice = QStringLiteral(
    "\n\nVos changements ne pourront pas être enregistrés. Vérifiez les droits du fichier et de "
    "son dossier, puis relancez l'appli.");

const QString damagedOffer = QStringLiteral(
    "\n\nMettre de côté le fichier endommagé ? Il sera gardé à côté, sous un autre nom, et "
    "l'appli repartira de données vides. Rien n'est effacé.");

const QString listsOffer = QStringLiteral(
    "\n\nMettre de côté les données illisibles ? Elles seront copiées dans un fichier à côté "
    "des données de l'appli, puis la liste repartira vide. Rien n'est effacé.");

StoreCheck found(StoreCheck::Problem problem, const QString &message)
{
    StoreCheck check;
    check.problem = problem;
    check.message = message;
    return check;
}

// What the look at the file found: damage, a failure to read the lists, or the lists that
// cannot be read.
struct FileCheck
{
    std::optional<PreferencesError> damage;
    std::optional<QString> failure;
    QList<LocalStore::UnreadableList> lists;
};

FileCheck checkFile(const std::shared_ptr<const Preferences::WorkerOpener> &opener,
                    const QDateTime &now)
{
    FileCheck checked;
    try {
        const std::unique_ptr<Preferences> reader = opener->open();
        checked.damage = reader->checkIntegrity();
        if (!checked.damage) checked.lists = LocalStore::unreadableListsIn(*reader, now);
    } catch (const PreferencesError &error) {
        // The file opened a moment ago on the window's thread: what fails now is reported as
        // the check's own failures are.
        checked.damage = error;
    } catch (const LocalStoreError &error) {
        checked.failure = error.message();
    }
    return checked;
}

} // namespace

QCoro::Task<StoreCheck> StoreCheck::run(Preferences &preferences, LocalStore &store)
{
    if (const std::optional<PreferencesError> failure = preferences.openFailure()) {
        switch (failure->problem()) {
        case PreferencesError::Problem::Damaged:
            co_return found(Problem::Damaged, failure->message() + damagedOffer);
        case PreferencesError::Problem::ReadOnly:
            co_return found(Problem::Unavailable, failure->message() + readOnlyAdvice);
        case PreferencesError::Problem::Other:
            co_return found(Problem::Unavailable, failure->message());
        }
    }
    // What is needed of the file once the lists are parsed is taken now: the services may be
    // gone by then.
    const QString path = preferences.filePath();
    const bool hasFile = !path.isEmpty();
    const bool readOnly = hasFile && preferences.isReadOnly();
    std::shared_ptr<const Preferences::WorkerOpener> opener =
        hasFile ? preferences.openerForWorker() : nullptr;
    QList<LocalStore::UnreadableList> lists;
    if (opener) {
        // The check and the lists read the whole file: on a worker, with a connection of its
        // own (the window's stays on the window's thread), so that the window answers meanwhile.
        WorkerJob<FileCheck> checking = onWorker(checkFile, std::move(opener), store.now());
        FileCheck checked = co_await checking;
        if (const auto &damage = checked.damage) {
            const bool damaged = damage->problem() == PreferencesError::Problem::Damaged;
            co_return found(damaged ? Problem::Damaged : Problem::Unavailable,
                            damage->message() + (damaged ? damagedOffer : QString()));
        }
        if (checked.failure) co_return found(Problem::Unavailable, *checked.failure);
        lists = std::move(checked.lists);
    } else {
        try {
            lists = co_await store.findUnreadableLists();
        } catch (const LocalStoreError &error) {
            co_return found(Problem::Unavailable, error.message());
        }
    }
    if (readOnly) {
        QString message =
            QStringLiteral("Le fichier des données « %1 » ou son dossier est en lecture seule.")
                .arg(QDir::toNativeSeparators(path));
        for (const auto &list : std::as_const(lists))
            message += QStringLiteral("\n\n") + list.message;
        co_return found(Problem::ReadOnly, message + readOnlyAdvice);
    }
    if (lists.isEmpty()) co_return StoreCheck{};
    StoreCheck check;
    QStringList messages;
    for (const auto &list : std::as_const(lists)) {
        messages.append(list.message);
        check.unreadableKeys.append(list.key);
    }
    // Without a file beside which to keep them, the lists are only reported.
    check.problem = hasFile ? Problem::UnreadableLists : Problem::Unavailable;
    check.message = messages.join(QStringLiteral("\n\n")) + (hasFile ? listsOffer : QString());
    co_return check;
}

QString StoreCheck::setAside(Preferences &preferences, LocalStore &store, const Clock &clock) const
{
    const QString path = preferences.filePath();
    if (!offersSetAside() || path.isEmpty()) return {};
    if (problem == Problem::Damaged) {
        const QString target = preferences.moveFileAside(clock.now());
        return QStringLiteral("Le fichier endommagé a été mis de côté : « %1 ».")
            .arg(QDir::toNativeSeparators(target));
    }
    const QString folder = QFileInfo(path).absolutePath();
    QStringList written;
    for (const QString &key : unreadableKeys) {
        const QString path = store.setAsideList(key, folder);
        if (!path.isEmpty())
            written.append(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path)));
    }
    if (written.isEmpty()) return {};
    return QStringLiteral("Les données illisibles ont été mises de côté : %1.")
        .arg(written.join(QStringLiteral(", ")));
}

} // namespace vp
