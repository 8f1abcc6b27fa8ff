// Start-up of the program to its first shown frame, and its memory then, against a minimal Qt
// Widgets program that opens one empty window of the same size (bench_startup_reference),
// measured in the same run. Both run as child processes on the offscreen platform, in a fresh
// home folder (no stored player, so nothing goes to the network); the times are measured from
// the start of the process to its "ready" line, alternating the two programs. Prints the
// medians and both ratios.
//
// Run without arguments. `bench_startup --child` is the program's side: the same start as the
// real one (settings file, preferences database, main window with both tabs), reporting its
// first frame.

#include "app_services.h"
#include "platform/api_keys_file.h"
#include "startup_reference/first_frame.h"
#include "ui/home/vitrel_pannex_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWarmUp = 2;
constexpr int kRuns = 31;

int runChild(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vitrel Pannex"));
    QApplication::setOrganizationName(QStringLiteral("Vitrel"));
    // As runApplication() starts the program.
    vp::VitrelPannexApp::applyApplicationSettings();
    vp::ApiKeysLoad keys = vp::ApiKeysFile::loadOrCreate(vp::ApiKeys::defaultPath());
    vp::VitrelPannexApp window(vp::AppServices::standard(std::move(keys.keys)));
    vp::bench::FirstFrameReporter reporter(&window);
    application.installEventFilter(&reporter);
    window.show();
    return QApplication::exec();
}

struct Sample
{
    double ms = 0;
    long residentKb = 0;
    bool ok = false;
};

Sample measure(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    // The offscreen platform's warnings say nothing about the measure.
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    if (!child.waitForStarted(10000)) return {};
    QByteArray line;
    while (!line.contains('\n')) {
        if (!child.waitForReadyRead(30000)) break;
        line += child.readAllStandardOutput();
    }
    Sample sample;
    sample.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(10000);
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() == 2 && parts[0] == "ready") {
        sample.residentKb = parts[1].toLong();
        sample.ok = sample.residentKb > 0;
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return runChild(argc, argv);

    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        environment.insert(QString::fromLatin1(name),
                           home.path() + QLatin1Char('/') + QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    const QString self = QCoreApplication::applicationFilePath();
    const QString reference = QStringLiteral(VP_STARTUP_REFERENCE);
    std::vector<double> ourMs, referenceMs, ourKb, referenceKb;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        const Sample ours = measure(self, {QStringLiteral("--child")}, environment);
        const Sample minimal = measure(reference, {}, environment);
        if (!ours.ok || !minimal.ok) {
            std::fprintf(stderr, "a child did not report its first frame (ours %d, reference %d)\n",
                         ours.ok, minimal.ok);
            return 1;
        }
        if (run < kWarmUp) continue;
        ourMs.push_back(ours.ms);
        referenceMs.push_back(minimal.ms);
        ourKb.push_back(static_cast<double>(ours.residentKb));
        referenceKb.push_back(static_cast<double>(minimal.residentKb));
    }

    const double oursTime = median(ourMs);
    const double referenceTime = median(referenceMs);
    const double oursMemory = median(ourKb) / 1024;
    const double referenceMemory = median(referenceKb) / 1024;
    std::printf("start-up to the first frame, offscreen, median of %d runs each\n", kRuns);
    std::printf("  Vitrel Pannex      : %7.1f ms, resident memory %6.1f MiB\n", oursTime,
                oursMemory);
    std::printf("  minimal Qt window  : %7.1f ms, resident memory %6.1f MiB\n", referenceTime,
                referenceMemory);
    std::printf("  start-up time ratio: %.2f\n", oursTime / referenceTime);
    std::printf("  memory ratio       : %.2f\n", oursMemory / referenceMemory);
    return 0;
}
