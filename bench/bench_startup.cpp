// Start-up of the real program (the host and its application library, unchanged) to its first
// shown frame, and its memory then, against a reference window that draws a text and a button
// (bench_startup_reference), in the same run; then whether the window answers once it is shown.
// The program starts on a store of 1,000, 4,000 and then 16,000 programmes of 12 items, in a fresh
// home folder with no stored player, so nothing goes to the network (run it under `unshare -rn` all
// the same). A probe loaded with LD_PRELOAD into both programs prints the first frame and the
// proportional set size (PSS) then, and, after watching the event loop for a while, when it
// first answered after the first frame, its longest pause and its peak memory (the start's check
// of the store, which reads every list, included). The times to the first frame are
// measured from the start of the process to the probe's line, alternating the two programs.
// Prints the medians, the ratios and the shared libraries each program had loaded.
//
// Run without arguments; `bench_startup --fill N` is the side that writes the store.

#include "config/api_keys.h"
#include "models/saved_playlist.h"
#include "platform/sqlite_preferences.h"
#include "platform/system_clock.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/stored_programmes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWarmUp = 2;
constexpr int kRuns = 15;
constexpr int kItems = 12;

struct Size
{
    int programmes;
    // How long the probe watches the event loop after the first frame: beyond the time the
    // stored data takes to be read, with room.
    int watchMs;
};
constexpr Size kSizes[] = {{1000, 2000}, {4000, 4000}, {16000, 8000}};

// Writes the programmes where the program will read them: the same application names give the
// same data folder.
int fillStore(int count)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vitrel Pannex"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vitrel"));
    vp::SqlitePreferences preferences(vp::SqlitePreferences::defaultPath());
    vp::SystemClock clock;
    const vp::ApiKeys keys; // the store keeps a reference to it
    vp::LocalStore store(preferences, keys, clock);
    QList<vp::SavedPlaylist> programmes;
    for (int p = 0; p < count; ++p) {
        vp::SavedPlaylist programme;
        programme.localId = QStringLiteral("programme-%1").arg(p);
        programme.name = QStringLiteral("Programme %1").arg(p);
        programme.updatedAt = clock.now().addSecs(-p * 600);
        for (int i = 0; i < kItems; ++i) {
            if (i % 3 == 2) {
                programme.items.append(
                    vp::PlaylistItem::textSlide({.id = QStringLiteral("text-%1-%2").arg(p).arg(i),
                                                 .durationSec = 8,
                                                 .text = QStringLiteral("Annonce %1").arg(i)}));
            } else {
                programme.items.append(vp::PlaylistItem::image(
                    {.id = QStringLiteral("photo-%1-%2").arg(p).arg(i),
                     .durationSec = 5,
                     .localFilePath =
                         QStringLiteral("/nonexistent/photo-%1-%2.jpg").arg(p).arg(i)}));
            }
        }
        programmes.append(programme);
    }
    vp::test::awaitTask(store.savePlaylists(programmes));
    return vp::test::awaitTask(vp::test::storedProgrammes(store)).size() == count ? 0 : 1;
}

struct Sample
{
    double ms = 0;
    long pssKb = 0;
    long privateKb = 0;
    int libraries = 0;
    double firstAnswerMs = 0; // after the first frame
    double longestPauseMs = 0;
    long peakKb = 0;
    bool ok = false;
};

// The shared libraries a child had mapped, counted from outside once it is ready: from its
// /proc maps while it is still there.
int librariesOf(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return 0;
    QSet<QByteArray> names;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.contains(".so")) names.insert(line.mid(slash));
    }
    return int(names.size());
}

// The next whole line the child prints, or an empty one when it prints none in time.
QByteArray nextLine(QProcess &child, QByteArray &pending)
{
    while (!pending.contains('\n')) {
        if (!child.waitForReadyRead(30000)) return {};
        pending += child.readAllStandardOutput();
    }
    const qsizetype end = pending.indexOf('\n');
    const QByteArray line = pending.left(end).trimmed();
    pending.remove(0, end + 1);
    return line;
}

Sample measure(const QString &program, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    // The offscreen platform's warnings say nothing about the measure.
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(program, {});
    if (!child.waitForStarted(10000)) return {};
    QByteArray pending;
    const QByteArray ready = nextLine(child, pending);
    Sample sample;
    sample.ms = double(clock.nsecsElapsed()) / 1e6;
    sample.libraries = librariesOf(child.processId());
    const QByteArray free = nextLine(child, pending);
    child.waitForFinished(10000);
    const QList<QByteArray> parts = ready.split(' ');
    const QList<QByteArray> answers = free.split(' ');
    if (parts.size() == 3 && parts[0] == "ready" && answers.size() == 4 && answers[0] == "free") {
        sample.pssKb = parts[1].toLong();
        sample.privateKb = parts[2].toLong();
        sample.firstAnswerMs = answers[1].toDouble();
        sample.longestPauseMs = answers[2].toDouble();
        sample.peakKb = answers[3].toLong();
        sample.ok = sample.pssKb > 0 && sample.privateKb > 0;
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Medians of the runs of one program.
struct Medians
{
    std::vector<double> ms, pssKb, privateKb, firstAnswerMs, longestPauseMs, peakKb;
    int libraries = 0;

    void add(const Sample &sample)
    {
        ms.push_back(sample.ms);
        pssKb.push_back(double(sample.pssKb));
        privateKb.push_back(double(sample.privateKb));
        firstAnswerMs.push_back(sample.firstAnswerMs);
        longestPauseMs.push_back(sample.longestPauseMs);
        peakKb.push_back(double(sample.peakKb));
        libraries = std::max(libraries, sample.libraries);
    }
};

int runSize(const Size &size, QProcessEnvironment environment)
{
    QProcess fill;
    fill.setProcessEnvironment(environment);
    fill.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--fill"), QString::number(size.programmes)});
    if (!fill.waitForFinished(120000) || fill.exitCode() != 0) {
        std::fprintf(stderr, "the store could not be filled\n");
        return 1;
    }

    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VP_FIRST_FRAME_PROBE));
    environment.insert(QStringLiteral("VP_PROBE_WATCH_MS"), QString::number(size.watchMs));
    const QString program = QStringLiteral(VP_STARTUP_PROGRAM);
    const QString reference = QStringLiteral(VP_STARTUP_REFERENCE);
    Medians ours, minimal;
    // Fewer runs where one is long.
    const int runs = size.programmes > 4000 ? 5 : kRuns;
    for (int run = 0; run < kWarmUp + runs; ++run) {
        const Sample our = measure(program, environment);
        const Sample their = measure(reference, environment);
        if (!our.ok || !their.ok) {
            std::fprintf(stderr, "a child did not report its first frame (ours %d, reference %d)\n",
                         our.ok, their.ok);
            return 1;
        }
        if (run < kWarmUp) continue;
        ours.add(our);
        minimal.add(their);
    }

    std::printf("%d programmes of %d items stored, offscreen, median of %d runs\n", size.programmes,
                kItems, runs);
    std::printf("  to the first frame   : Vitrel Pannex %7.1f ms, text and button %7.1f ms, "
                "ratio %.2f\n",
                median(ours.ms), median(minimal.ms), median(ours.ms) / median(minimal.ms));
    std::printf("  first answer after it: Vitrel Pannex %7.1f ms, text and button %7.1f ms\n",
                median(ours.firstAnswerMs), median(minimal.firstAnswerMs));
    std::printf("  longest pause in the %.1f s after it: Vitrel Pannex %7.1f ms, text and button "
                "%7.1f ms\n",
                size.watchMs / 1000.0, median(ours.longestPauseMs), median(minimal.longestPauseMs));
    const double pss = median(ours.pssKb) / 1024, referencePss = median(minimal.pssKb) / 1024;
    const double own = median(ours.privateKb) / 1024,
                 referenceOwn = median(minimal.privateKb) / 1024;
    std::printf("  memory at the first frame: Vitrel Pannex PSS %6.1f MiB (private %5.1f MiB), "
                "text and button PSS %6.1f MiB (private %5.1f MiB), ratio %.2f PSS, %.2f "
                "private\n",
                pss, own, referencePss, referenceOwn, pss / referencePss, own / referenceOwn);
    std::printf("  peak memory to the end of the watch: Vitrel Pannex %6.1f MiB, text and button "
                "%6.1f MiB, ratio %.2f\n",
                median(ours.peakKb) / 1024, median(minimal.peakKb) / 1024,
                median(ours.peakKb) / median(minimal.peakKb));
    std::printf("  shared libraries: Vitrel Pannex %d, text and button %d\n", ours.libraries,
                minimal.libraries);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--fill") == 0) return fillStore(std::atoi(argv[2]));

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
    // No session bus: the secret store is not reached before the first frame anyway.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    for (const Size &size : kSizes) {
        if (const int failed = runSize(size, environment)) return failed;
    }
    return 0;
}
