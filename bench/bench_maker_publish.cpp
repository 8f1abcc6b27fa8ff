// A 1 GiB video published through MetaApi to the fake maker's service over TLS, against curl
// posting the same form (the same text fields, then the file) to the same sink, in the same run.
// Prints each throughput, their ratio, and the peak memory of each.
//
//     bench_maker_publish [MiB, default 1024]
//
// The sink is this program started again with --sink, in its own process, so that neither its
// buffers nor its memory count for either client. It reads the form as a stream and hashes the
// file, as the tests' fake does.

#include "process_memory.h"
#include "services/accounts/meta_api.h"
#include "support/fake_maker_service.h"
#include "support/test_certificates.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using vp::bench::procStatusKiB;
using vp::bench::resetPeakRss;

// Serves until killed; prints its port once listening, after writing its authority to `caFile`.
int runSink(const QString &caFile)
{
    vp::test::FakeMakerService service;
    if (!service.isListening()) return 1;
    QFile ca(caFile);
    if (!ca.open(QIODevice::WriteOnly)) return 1;
    ca.write(vp::test::TestCertificates::instance().authorityPem());
    ca.close();
    service.reply("/meta/publish", vp::test::WebReply::json({{"job", "j1"}, {"done", false}}));
    std::printf("%d\n", service.host().port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct Run
{
    double seconds = 0;
    qint64 peakKiB = 0;
    bool ok = false;
};

Run runOurs(const QString &baseUrl, const QString &caFile, const QString &video)
{
    vp::MakerServiceOptions options;
    options.baseUrl = baseUrl;
    // The system's authorities and the sink's, as the tests' clients trust them.
    QByteArray authorities;
    for (const QSslCertificate &authority :
         QSslConfiguration::defaultConfiguration().caCertificates())
        authorities += authority.toPem();
    QFile ca(caFile);
    if (ca.open(QIODevice::ReadOnly)) authorities += ca.readAll();
    options.trustedAuthorities = authorities;
    vp::MetaApi api(options);
    const vp::MetaConnection connection{QStringLiteral("bench-connection"),
                                        QStringLiteral("bench-secret"), std::nullopt};

    const qint64 idle = procStatusKiB("VmRSS:");
    resetPeakRss();
    Run run;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    auto publish = [&]() -> QCoro::Task<> {
        const vp::MakerAnswer result = co_await api.publish(
            connection, QStringLiteral("Vidéo de la semaine"), true, video, true);
        run.ok = result.status == 200;
        if (!run.ok) std::fprintf(stderr, "publish answered %d\n", result.status);
        loop.quit();
    };
    auto task = publish();
    loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakKiB = procStatusKiB("VmHWM:") - idle;
    return run;
}

Run runCurl(const QString &baseUrl, const QString &caFile, const QString &video)
{
    std::vector<std::string> args = {
        "curl",
        "-s",
        "-S",
        "-f",
        "-o",
        "/dev/null",
        "-H",
        "Expect:",
        "--cacert",
        caFile.toStdString(),
        "-F",
        "connection=bench-connection",
        "-F",
        "secret=bench-secret",
        "-F",
        "facebook=1",
        "-F",
        "instagram=1",
        "-F",
        "caption=Vidéo de la semaine",
        "-F",
        "file=@" + video.toStdString() + ";type=application/octet-stream",
        (baseUrl + QStringLiteral("/wp-json/vitrel/v1/meta/publish")).toStdString(),
    };
    const vp::bench::ChildRun child = vp::bench::runMeasured(std::move(args));
    return {child.seconds, child.peakKiB, child.ok};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("--sink")) return runSink(arguments.value(2));

    const qint64 totalMiB = arguments.size() > 1 ? arguments[1].toLongLong() : 1024;
    QTemporaryDir folder;
    const QString video = folder.filePath(QStringLiteral("semaine.mp4"));
    {
        QFile file(video);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 m = 0; m < totalMiB; ++m) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()),
                                                  block.size() / 4);
            file.write(block);
        }
    }
    const QString caFile = folder.filePath(QStringLiteral("authority.pem"));

    QProcess sink;
    sink.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sink"), caFile});
    if (!sink.waitForReadyRead(30000)) {
        std::fprintf(stderr, "the sink did not start\n");
        return 1;
    }
    const QString baseUrl =
        QStringLiteral("https://127.0.0.1:") + QString::fromLatin1(sink.readLine().trimmed());

    // Alternate and keep each side's best of three: both read the same file from the page cache.
    Run ours, curl;
    for (int round = 0; round < 3; ++round) {
        const Run o = runOurs(baseUrl, caFile, video);
        const Run c = runCurl(baseUrl, caFile, video);
        if (!o.ok || !c.ok) {
            std::fprintf(stderr, "a run failed (ours %d, curl %d)\n", o.ok, c.ok);
            return 1;
        }
        if (round == 0 || o.seconds < ours.seconds) ours.seconds = o.seconds;
        if (round == 0 || c.seconds < curl.seconds) curl.seconds = c.seconds;
        ours.peakKiB = std::max(ours.peakKiB, o.peakKiB);
        curl.peakKiB = std::max(curl.peakKiB, c.peakKiB);
    }
    sink.kill();
    sink.waitForFinished();

    const double mib = double(totalMiB);
    std::printf(
        "publish of a %.0f MiB video to the loopback maker's service over TLS (best of 3)\n", mib);
    std::printf("  MetaApi: %8.1f MiB/s, peak memory %6.1f MiB above idle\n", mib / ours.seconds,
                ours.peakKiB / 1024.0);
    std::printf("  curl   : %8.1f MiB/s, peak memory %6.1f MiB (its own)\n", mib / curl.seconds,
                curl.peakKiB / 1024.0);
    std::printf("  throughput ratio MetaApi/curl: %.2f\n", curl.seconds / ours.seconds);
    return 0;
}
