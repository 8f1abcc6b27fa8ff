// Start-up of the real program (the host and its application library, unchanged) to its first
// shown frame, and its memory then, against a reference window that draws a text and a button
// (bench_startup_reference), in the same run. The program starts on a store of 200 programmes
// in a fresh home folder with no stored player, so nothing goes to the network (run it under
// `unshare -rn` all the same). A probe loaded with LD_PRELOAD into both programs prints the
// first frame and the proportional set size (PSS) then; the times are measured from the start of
// the process to that line, alternating the two programs. Prints the medians, both ratios and
// the shared libraries each program had loaded.
//
// Run without arguments; `bench_startup --fill` is the side that writes the store.

#include "config/api_keys.h"
#include "models/saved_playlist.h"
#include "platform/clock.h"
#include "platform/sqlite_preferences.h"
#include "services/local_store.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWarmUp = 2;
constexpr int kRuns = 21;
constexpr int kProgrammes = 200;
constexpr int kItems = 12;

// Writes the programmes where the program will read them: the same application names give the
// same data folder.
int fillStore()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vitrel Pannex"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vitrel"));
    vp::SqlitePreferences preferences(vp::SqlitePreferences::defaultPath());
    vp::SystemClock clock;
    vp::LocalStore store(preferences, vp::ApiKeys{}, clock);
    QList<vp::SavedPlaylist> programmes;
    for (int p = 0; p < kProgrammes; ++p) {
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
    return vp::test::awaitTask(store.loadPlaylists()).size() == kProgrammes ? 0 : 1;
}

struct Sample
{
    double ms = 0;
    long pssKb = 0;
    long privateKb = 0;
    int libraries = 0;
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
    QByteArray line;
    while (!line.contains('\n')) {
        if (!child.waitForReadyRead(30000)) break;
        line += child.readAllStandardOutput();
    }
    Sample sample;
    sample.ms = double(clock.nsecsElapsed()) / 1e6;
    sample.libraries = librariesOf(child.processId());
    child.waitForFinished(10000);
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() == 3 && parts[0] == "ready") {
        sample.pssKb = parts[1].toLong();
        sample.privateKb = parts[2].toLong();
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--fill") == 0) return fillStore();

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

    QProcess fill;
    fill.setProcessEnvironment(environment);
    fill.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fill")});
    if (!fill.waitForFinished(60000) || fill.exitCode() != 0) {
        std::fprintf(stderr, "the store could not be filled\n");
        return 1;
    }

    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VP_FIRST_FRAME_PROBE));
    const QString program = QStringLiteral(VP_STARTUP_PROGRAM);
    const QString reference = QStringLiteral(VP_STARTUP_REFERENCE);
    std::vector<double> ourMs, referenceMs, ourKb, referenceKb, ourPrivate, referencePrivate;
    int ourLibraries = 0, referenceLibraries = 0;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        const Sample ours = measure(program, environment);
        const Sample minimal = measure(reference, environment);
        if (!ours.ok || !minimal.ok) {
            std::fprintf(stderr, "a child did not report its first frame (ours %d, reference %d)\n",
                         ours.ok, minimal.ok);
            return 1;
        }
        if (run < kWarmUp) continue;
        ourMs.push_back(ours.ms);
        referenceMs.push_back(minimal.ms);
        ourKb.push_back(double(ours.pssKb));
        referenceKb.push_back(double(minimal.pssKb));
        ourPrivate.push_back(double(ours.privateKb));
        referencePrivate.push_back(double(minimal.privateKb));
        ourLibraries = std::max(ourLibraries, ours.libraries);
        referenceLibraries = std::max(referenceLibraries, minimal.libraries);
    }

    const double oursTime = median(ourMs);
    const double referenceTime = median(referenceMs);
    const double oursMemory = median(ourKb) / 1024;
    const double referenceMemory = median(referenceKb) / 1024;
    const double oursOwn = median(ourPrivate) / 1024;
    const double referenceOwn = median(referencePrivate) / 1024;
    std::printf("start-up to the first frame, offscreen, %d programmes stored, median of %d runs\n",
                kProgrammes, kRuns);
    std::printf("  Vitrel Pannex       : %7.1f ms, PSS %6.1f MiB (private %5.1f MiB), %d shared "
                "libraries\n",
                oursTime, oursMemory, oursOwn, ourLibraries);
    std::printf("  text and button     : %7.1f ms, PSS %6.1f MiB (private %5.1f MiB), %d shared "
                "libraries\n",
                referenceTime, referenceMemory, referenceOwn, referenceLibraries);
    std::printf("  start-up time ratio : %.2f\n", oursTime / referenceTime);
    std::printf("  memory ratio        : %.2f PSS, %.2f private\n", oursMemory / referenceMemory,
                oursOwn / referenceOwn);
    return 0;
}
