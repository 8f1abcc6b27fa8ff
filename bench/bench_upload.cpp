// Upload of a programme of 256 MiB and then 1 GiB (several media files) to a loopback sink: our
// multipart upload against curl sending the same files as one multipart form to the same sink,
// in the same run, alternated.
// Prints each throughput, their ratio, and for each side the peak resident size of its whole
// process and how much of it the upload added: ours over the benchmark's resident size just
// before, curl's over the peak of the same curl sending the manifest alone.
//
//     bench_upload [total MiB, default 256 then 1024] [files, default 8]
//
// The sink is this program started again with --sink, in its own process, so that neither its
// buffers nor its memory count for either client.

#include "best_of.h"
#include "process_memory.h"
#include "services/players/device_api.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- The sink: reads each request's body and throws it away, then answers {"status":"ok"}.

class SinkConnection : public QObject
{
  public:
    explicit SinkConnection(QTcpSocket *socket) : m_socket(socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

  private:
    void read()
    {
        if (m_left < 0) {
            m_head += m_socket->readAll();
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = m_head.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            m_left =
                at < 0 ? 0
                       : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (head.contains("expect: 100-continue"))
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            m_left -= m_head.size() - (end + 4);
        }
        while (m_left > 0) {
            const qint64 n =
                m_socket->read(m_buffer.data(), std::min<qint64>(m_buffer.size(), m_left));
            if (n <= 0) break;
            m_left -= n;
        }
        if (m_left == 0) {
            m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Content-Length: 15\r\nConnection: close\r\n\r\n{\"status\":\"ok\"}");
            m_socket->disconnectFromHost();
            m_left = -2;
        }
    }

    QTcpSocket *m_socket;
    QByteArray m_head;
    qint64 m_left = -1;
    QByteArray m_buffer = QByteArray(1 << 20, Qt::Uninitialized);
};

int runSink()
{
    QTcpServer server;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            new SinkConnection(socket);
    });
    if (!server.listen(QHostAddress::LocalHost, 0)) return 1;
    std::printf("%d\n", server.serverPort());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// ---- Measurements.

using vp::bench::procStatusKiB;
using vp::bench::resetPeakRss;

struct Run
{
    double seconds = 0;
    qint64 peakKiB = 0;   // the whole process's
    qint64 growthKiB = 0; // what the upload added to it
    bool ok = false;
};

// One side's runs: the fastest and the slowest time, and the highest peaks.
struct Kept
{
    vp::bench::Rounds seconds;
    qint64 peakKiB = 0;
    qint64 growthKiB = 0;

    void add(const Run &run)
    {
        seconds.add(run.seconds);
        peakKiB = std::max(peakKiB, run.peakKiB);
        growthKiB = std::max(growthKiB, run.growthKiB);
    }
};

Run runOurs(const QString &port, const QList<vp::PlaylistUploadFile> &files)
{
    vp::DeviceApi api;
    const qint64 idle = procStatusKiB("VmRSS:");
    resetPeakRss();
    Run run;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // Built outside the coroutine, which only sends it.
    const auto manifest =
        std::make_shared<const vp::Json>(vp::Json::parse(R"({"version":"bench","items":[]})"));
    auto upload = [&]() -> QCoro::Task<> {
        try {
            co_await api.sendManifest(QStringLiteral("127.0.0.1"), port.toInt(), std::nullopt,
                                      files, manifest);
            run.ok = true;
        } catch (const vp::ServiceError &error) {
            std::fprintf(stderr, "upload failed: %s\n", error.what());
        }
        loop.quit();
    };
    auto task = upload();
    loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakKiB = procStatusKiB("VmHWM:");
    run.growthKiB = run.peakKiB - idle;
    return run;
}

// `files` empty: curl's own idle peak, the same form without the media.
Run runCurl(const QString &port, const QString &manifest,
            const QList<vp::PlaylistUploadFile> &files)
{
    std::vector<std::string> args = {
        "curl",    "-s",        "-S",
        "-o",      "/dev/null", "-H",
        "Expect:", "-F",        "manifest=@" + manifest.toStdString() + ";type=application/json"};
    for (const auto &file : files) {
        args.push_back("-F");
        args.push_back(file.remoteName.toStdString() + "=@" + file.localPath.toStdString() +
                       ";type=video/mp4");
    }
    args.push_back("http://127.0.0.1:" + port.toStdString() + "/playlist");
    const vp::bench::ChildRun child = vp::bench::runMeasured(std::move(args));
    return {child.seconds, child.peakKiB, 0, child.ok};
}

// Uploads `totalMiB` in `fileCount` files both ways, alternated; prints the figures. False when a
// run failed.
bool compare(const QString &port, qint64 totalMiB, int fileCount)
{
    QTemporaryDir folder;
    QList<vp::PlaylistUploadFile> files;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < fileCount; ++i) {
        const QString path = folder.filePath(QStringLiteral("media_%1.mp4").arg(i + 1));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        for (qint64 m = 0; m < totalMiB / fileCount; ++m) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()),
                                                  block.size() / 4);
            file.write(block);
        }
        files.append({QStringLiteral("media_%1.mp4").arg(i + 1), path});
    }
    const QString manifest = folder.filePath(QStringLiteral("manifest.json"));
    {
        QFile file(manifest);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(R"({"version":"bench","items":[]})");
    }
    const double bytes = double(totalMiB / fileCount) * fileCount * 1024 * 1024;

    // Alternate and keep each side's best and worst of three: both read the same files from the
    // page cache.
    Kept ours, curl;
    for (int round = 0; round < 3; ++round) {
        const Run o = runOurs(port, files);
        Run c = runCurl(port, manifest, files);
        const Run idle = runCurl(port, manifest, {});
        if (!o.ok || !c.ok || !idle.ok) {
            std::fprintf(stderr, "a run failed (ours %d, curl %d, curl idle %d)\n", o.ok, c.ok,
                         idle.ok);
            return false;
        }
        c.growthKiB = c.peakKiB - idle.peakKiB;
        ours.add(o);
        curl.add(c);
    }

    const double mib = bytes / (1024.0 * 1024.0);
    std::printf("upload of %.0f MiB in %d files to a loopback sink (3 rounds, alternated; "
                "throughput best / worst)\n",
                mib, fileCount);
    const auto print = [mib](const char *name, const Kept &run) {
        std::printf("  %-9s: %8.1f / %8.1f MiB/s, whole-process peak %6.1f MiB, of which the "
                    "upload %6.1f MiB\n",
                    name, mib / run.seconds.best, mib / run.seconds.worst, run.peakKiB / 1024.0,
                    run.growthKiB / 1024.0);
    };
    print("DeviceApi", ours);
    print("curl", curl);
    std::printf("  memory ratio DeviceApi/curl: %.2f whole-process peak",
                double(ours.peakKiB) / double(curl.peakKiB));
    // Below a MiB, curl's growth is its own noise: a ratio to it would say nothing.
    if (curl.growthKiB >= 1024)
        std::printf(", %.2f upload's growth\n", double(ours.growthKiB) / double(curl.growthKiB));
    else
        std::printf(" (curl's upload adds under 1 MiB)\n");
    std::printf("  throughput ratio DeviceApi/curl: %.2f best, %.2f worst (goal >= 0.90); memory "
                "goal < 64 MiB\n",
                curl.seconds.best / ours.seconds.best, curl.seconds.worst / ours.seconds.worst);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("--sink")) return runSink();

    // Two sizes, so that a peak that grows with the upload shows.
    QList<qint64> sizesMiB = {256, 1024};
    if (arguments.size() > 1) sizesMiB = {arguments[1].toLongLong()};
    const int fileCount = arguments.size() > 2 ? arguments[2].toInt() : 8;

    QProcess sink;
    sink.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sink")});
    if (!sink.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the sink did not start\n");
        return 1;
    }
    const QString port = QString::fromLatin1(sink.readLine().trimmed());
    bool ok = true;
    for (const qint64 totalMiB : std::as_const(sizesMiB))
        ok = ok && compare(port, totalMiB, fileCount);
    sink.kill();
    sink.waitForFinished();
    return ok ? 0 : 1;
}
