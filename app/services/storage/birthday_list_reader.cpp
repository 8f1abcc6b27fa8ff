/*
 * Reads birthday lists from a local file, from pasted text or from a published web link, and saves
 * such a list. Each reader first checks cheap limits on the calling thread. It then parses on a
 * worker whose result is a variant holding either the people or a reason text, and turns a reason
 * into a BirthdayListError worded for that source. fetchLink follows a bounded number of redirects
 * within one overall deadline. saveBirthdayList writes through QSaveFile with owner-only
 * permissions.
 */
#include "services/storage/birthday_list_reader.h"

#include "models/modules/birthday_import.h"
#include "platform/worker_job.h"
#include "utils/table_file.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <exception>
#include <variant>

namespace vp {

namespace {

using std::chrono::milliseconds;

// What the worker hands back: the people, or the reason shown after "Fichier illisible : ".
using FileOutcome = std::variant<QList<BirthdayEntry>, QString>;

QString sizeText(qint64 bytes)
{
    // The size is given in whole mebibytes, rounded down: 10 485 760 bytes gives "10 Mo", and 1.5
    // MiB gives "1 Mo".
    return QString::number(bytes >> 20) + QStringLiteral(" Mo");
}

FileOutcome readOnWorker(const QString &path, int currentYear,
                         const std::shared_ptr<const std::atomic<bool>> &stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("impossible d’ouvrir le fichier");
    // The size may have changed since the check before the thread started: read one byte past
    // the cap rather than trusting it.
    const QByteArray bytes = file.read(BirthdayListReader::kMaxFileBytes + 1);
    if (bytes.size() > BirthdayListReader::kMaxFileBytes) {
        return QStringLiteral("fichier trop volumineux (plus de ") +
               sizeText(BirthdayListReader::kMaxFileBytes) + QLatin1Char(')');
    }
    // A read that stopped on an error leaves fewer bytes, so that content is refused rather than
    // parsed.
    if (file.error() != QFileDevice::NoError) return QStringLiteral("lecture impossible");
    try {
        const TableFile::Table table =
            TableFile::read(bytes, QFileInfo(path).fileName(), stop.get());
        return parseBirthdayRows(table, currentYear);
    } catch (const TableFileError &error) {
        return error.message();
    } catch (const BirthdayListTooBig &error) {
        return error.message();
    } catch (const std::exception &) {
        return QStringLiteral("contenu illisible");
    }
}

// The people of a text, or the reason it is no people list.
FileOutcome parseText(const QString &text, int currentYear)
{
    try {
        // Only BirthdayListTooBig is turned into a reason here; any other exception leaves
        // parseText.
        return parseBirthdayList(text, currentYear);
    } catch (const BirthdayListTooBig &error) {
        return error.message();
    }
}

FileOutcome parseBody(const QByteArray &body, int currentYear)
{
    // Downloaded bytes are decoded to text and then parsed as pasted text would be.
    return parseText(TableFile::decodeText(body), currentYear);
}

bool isRedirect(const LookupAnswer &answer)
{
    // Only failed statuses count: 302 is a redirect, while 304 is not.
    if (!answer.failedStatus()) return false;
    const int code = answer.status;
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

QString BirthdayListReader::fileErrorText(const QString &reason)
{
    return QStringLiteral("Fichier illisible : ") + reason +
           QStringLiteral(". Enregistrez-le au format Excel (.xlsx) ou CSV.");
}

QString BirthdayListReader::linkErrorText()
{
    return QStringLiteral("Lien illisible : vérifiez que la feuille est publiée au format CSV "
                          "(Fichier > Partager > Publier sur le Web).");
}

QCoro::Task<QList<BirthdayEntry>>
BirthdayListReader::readFile(QString path, int currentYear,
                             std::shared_ptr<const std::atomic<bool>> stop)
{
    const QFileInfo info(path);
    // The extension is checked on the lower-case name, so "Liste.XLSX" passes.
    const QString lower = info.fileName().toLower();
    if (!lower.endsWith(QLatin1String(".xlsx")) && !lower.endsWith(QLatin1String(".csv")) &&
        !lower.endsWith(QLatin1String(".txt"))) {
        throw BirthdayListError(
            fileErrorText(QStringLiteral("choisissez un fichier Excel (.xlsx) ou CSV")));
    }
    // The early size check applies only to a file that exists. A missing file goes on to the
    // worker, whose open fails with "impossible d’ouvrir le fichier".
    if (info.exists() && info.size() > kMaxFileBytes) {
        throw BirthdayListError(fileErrorText(QStringLiteral("fichier trop volumineux (plus de ") +
                                              sizeText(kMaxFileBytes) + QLatin1Char(')')));
    }
    WorkerJob<FileOutcome> reading = onWorker(readOnWorker, path, currentYear, std::move(stop));
    FileOutcome outcome = co_await reading;
    if (auto *reason = std::get_if<QString>(&outcome))
        throw BirthdayListError(fileErrorText(*reason));
    co_return std::get<QList<BirthdayEntry>>(std::move(outcome));
}

QCoro::Task<QList<BirthdayEntry>> BirthdayListReader::readText(QString text, int currentYear)
{
    const auto refused = [](const QString &reason) {
        return BirthdayListError(QStringLiteral("Liste illisible : ") + reason + QLatin1Char('.'));
    };
    // The text length is checked on the calling thread, before any worker is started.
    if (text.size() > kMaxTextChars) throw refused(QStringLiteral("texte trop long"));
    WorkerJob<FileOutcome> parsing = onWorker(parseText, std::move(text), currentYear);
    FileOutcome outcome = co_await parsing;
    if (auto *reason = std::get_if<QString>(&outcome)) throw refused(*reason);
    co_return std::get<QList<BirthdayEntry>>(std::move(outcome));
}

bool BirthdayListReader::isLink(const QString &trimmed)
{
    static const QRegularExpression link(QStringLiteral("^https?://\\S+$"));
    return link.match(trimmed).hasMatch();
}

QCoro::Task<QList<BirthdayEntry>>
BirthdayListReader::fetchLink(QUrl url, int currentYear, LookupOptions options, milliseconds limit)
{
    LookupHttp http(std::move(options));
    // One deadline covers the whole chain of redirects. Example: with a 10 s limit and a first hop
    // that takes 4 s, the second request gets the remaining 6 s.
    const QDeadlineTimer deadline(limit);
    for (int redirects = 0;; ++redirects) {
        // This check runs on every pass, so a redirect to an ftp: address or to one without a host
        // is refused too.
        if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty()) {
            throw BirthdayListError(linkErrorText());
        }
        const milliseconds left(deadline.remainingTime());
        if (left <= milliseconds::zero()) throw BirthdayListError(linkErrorText());

        LookupRequest request;
        request.url = url;
        request.limits = HttpTimeLimits::uniform(left);
        // Every phase limit and the total are set to the time left, so no single phase can outlast
        // the deadline.
        request.limits.total = left;
        request.maxBytes = kMaxLinkBytes;
        QCoro::Task<LookupAnswer> sending = http.send(std::move(request));
        const LookupAnswer answer = co_await std::move(sending);
        if (answer.ok()) {
            WorkerJob<FileOutcome> parsing = onWorker(parseBody, answer.bytes, currentYear);
            FileOutcome outcome = co_await parsing;
            if (auto *reason = std::get_if<QString>(&outcome)) {
                throw BirthdayListError(QStringLiteral("Lien illisible : ") + *reason +
                                        QLatin1Char('.'));
            }
            co_return std::get<QList<BirthdayEntry>>(std::move(outcome));
        }
        // Hops followed are counted: once redirects reaches kMaxRedirects, a further redirect is
        // refused. A redirect without a Location header is refused as well.
        if (!isRedirect(answer) || redirects >= kMaxRedirects || answer.location.isEmpty()) {
            throw BirthdayListError(linkErrorText());
        }
        // A relative Location such as "/pub?output=csv" is resolved against the current URL.
        const QUrl next = url.resolved(QUrl::fromEncoded(answer.location));
        // A published sheet may move to another https address, never down to plain http.
        if (url.scheme().toLower() == QLatin1String("https") &&
            next.scheme().toLower() != QLatin1String("https")) {
            throw BirthdayListError(linkErrorText());
        }
        url = next;
    }
}

void saveBirthdayList(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; a failed save
    // leaves the previous file untouched.
    QSaveFile file(path);
    // Names and birthdays: for the owner's eyes only, as the program's other files of people.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw BirthdayListError(
            QStringLiteral("Enregistrement impossible : le fichier ne peut pas être créé à cet "
                           "endroit."));
    }
    // Both a short write and a failed commit are reported, since either one leaves the new list
    // unsaved.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw BirthdayListError(
            QStringLiteral("Enregistrement impossible : l’écriture du fichier a échoué."));
    }
}

} // namespace vp
