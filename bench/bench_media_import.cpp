// The media of a programme, 2 GiB (200 photos of 2.5 MiB and 4 videos of 387 MiB), brought into
// the media folder the two ways a user does: picked in the editor with its add button (the file
// chooser answers with the 204 files, the seconds-per-photo dialog is accepted), and carried by a
// programme file that is imported and stored.
//
// Before the store may refer to them, the files are on the disk and so are their names: each file
// is flushed before it takes its name, then the folder. The reference is therefore `cp` of the
// same files followed by one `sync`, measured in the same rounds; plain `cp`, which leaves the
// bytes in the system's cache, is shown beside it. Every measure starts from a flushed disk.
//
// Also shows what the user feels while it runs: the longest pause of the event loop (5 ms timer)
// and the peak memory each import added (files are copied in chunks on a worker thread, so it
// must stay far below the media). Worst round beside the best.
//
// The files need three times the media on the disk at most (sources, programme file, one copy);
// with less room free, the media shrink to what fits, and the run says so.
#include "app_services.h"
#include "best_of.h"
#include "loop_pause.h"
#include "models/saved_playlist.h"
#include "process_memory.h"
#include "services/storage/program_transfer.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "ui/editor/item_dispatch.h"
#include "ui/kit/overlay_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vp;

namespace {

constexpr int kPhotos = 200;
constexpr qint64 kPhotoSize = 2560LL * 1024; // 2.5 MiB
constexpr int kVideos = 4;
constexpr qint64 kVideoSize = 387LL * 1024 * 1024;
constexpr qint64 kMediaSize = kPhotos * kPhotoSize + kVideos * kVideoSize;
constexpr int kRounds = 3;
constexpr qint64 kMiB = 1024 * 1024;

void writeFile(const QString &path, qint64 size, int seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::exit(1);
    QByteArray block(kMiB, Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 64)
            block[i] = char(written + i + seed);
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    }
}

double timeProcess(const QString &program, const QStringList &arguments = {})
{
    QElapsedTimer clock;
    clock.start();
    if (QProcess::execute(program, arguments) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

// What was written before goes to the disk now, so that no measure pays for the one before it.
void settle()
{
    timeProcess(QStringLiteral("sync"));
}

struct Measure
{
    double seconds = 0;
    double longestPauseMs = 0;
    double addedPeakMiB = 0;
};

// Runs what `start` starts to its end, timed, with the event loop watched.
template <typename T> Measure measure(const std::function<QCoro::Task<T>()> &start, T &result)
{
    bench::resetPeakRss();
    const qint64 before = bench::procStatusKiB("VmRSS:");
    bench::LoopPause pause;
    QElapsedTimer clock;
    clock.start();
    pause.start();
    result = test::awaitTask(start());
    Measure m;
    m.seconds = double(clock.nsecsElapsed()) / 1e9;
    m.longestPauseMs = pause.stop();
    m.addedPeakMiB = double(bench::procStatusKiB("VmHWM:") - before) / 1024.0;
    return m;
}

Measure pickInEditor(AppServices &services, QWidget &window, const QStringList &files)
{
    test::fakeFiles(services).answer(files);
    // The seconds-per-photo dialog is accepted as it opens, with its "5".
    auto *answer = new QTimer(&window);
    answer->setInterval(5);
    QObject::connect(answer, &QTimer::timeout, answer, [answer] {
        if (OverlayDialog *dialog = OverlayDialog::topmost()) {
            dialog->accept();
            answer->deleteLater();
        }
    });
    answer->start();
    QList<PlaylistItem> items;
    const Measure m = measure<QList<PlaylistItem>>(
        [&] { return ItemDispatch::importMedia(&window, services); }, items);
    if (items.size() != files.size()) {
        std::fprintf(stderr, "the editor's import gave %lld items\n",
                     static_cast<long long>(items.size()));
        std::exit(1);
    }
    return m;
}

Measure importProgramme(AppServices &services, const QString &programme, const QDateTime &now,
                        qsizetype fileCount)
{
    ProgramImport imported;
    const Measure m = measure<ProgramImport>(
        [&] {
            return ProgramTransfer::importAndStore(
                services.media, programme, {}, now,
                [](SavedPlaylist) -> QCoro::Task<> { co_return; });
        },
        imported);
    if (imported.fileCount != fileCount) {
        std::fprintf(stderr, "the programme file's import gave %d files\n", imported.fileCount);
        std::exit(1);
    }
    return m;
}

struct Figures
{
    bench::Rounds seconds;
    bench::Rounds pauseMs;
    bench::Rounds peakMiB;

    void add(const Measure &m)
    {
        seconds.add(m.seconds);
        pauseMs.add(m.longestPauseMs);
        peakMiB.add(m.addedPeakMiB);
    }
};

void printRounds(const char *what, const bench::Rounds &rounds, const bench::Rounds &reference)
{
    std::printf("%-30s best %6.2f s  worst %6.2f s  (x%.2f / x%.2f cp+sync, best / worst)\n", what,
                rounds.best, rounds.worst, rounds.best / reference.best,
                rounds.worst / reference.worst);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    const QDir dir(work.path());
    dir.mkpath(QStringLiteral("sources"));
    dir.mkpath(QStringLiteral("cp"));

    // Three times the media, and 1 GiB to spare for the rest of the machine.
    const qint64 available = QStorageInfo(work.path()).bytesAvailable();
    const double scale = std::min(1.0, double(available - 1024 * kMiB) / double(3 * kMediaSize));
    if (scale < 0.05) {
        std::fprintf(stderr, "not enough room on the disk (%lld MiB free)\n",
                     static_cast<long long>(available / kMiB));
        return 1;
    }
    const qint64 photoSize = qint64(double(kPhotoSize) * scale);
    const qint64 videoSize = qint64(double(kVideoSize) * scale);

    QStringList files;
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("p");
    playlist.name = QStringLiteral("Vitrine");
    for (int p = 0; p < kPhotos; ++p) {
        files << dir.filePath(
            QStringLiteral("sources/photo%1.jpg").arg(p, 3, 10, QLatin1Char('0')));
        writeFile(files.last(), photoSize, p);
        playlist.items.append(PlaylistItem::image(
            {.id = QString::number(p), .durationSec = 5, .localFilePath = files.last()}));
    }
    for (int v = 0; v < kVideos; ++v) {
        files << dir.filePath(QStringLiteral("sources/video%1.mp4").arg(v));
        writeFile(files.last(), videoSize, 1000 + v);
        playlist.items.append(PlaylistItem::video(
            {.id = QStringLiteral("v%1").arg(v), .localFilePath = files.last()}));
    }
    const double mediaMiB = double(kPhotos * photoSize + kVideos * videoSize) / double(kMiB);
    std::printf("media: %d photos and %d videos, %.0f MiB, %d rounds\n", kPhotos, kVideos, mediaMiB,
                kRounds);
    if (scale < 1.0) {
        std::printf("only %lld MiB free on the disk: the media shrink to %.0f%% of 2 GiB\n",
                    static_cast<long long>(available / kMiB), scale * 100.0);
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    const QDateTime now(QDate(2024, 5, 15), QTime(9, 30));
    const QString programme = dir.filePath(QStringLiteral("vitrine.vpprog"));
    test::awaitTask(ProgramTransfer::prepare(playlist, services->apiKeys, now).writeTo(programme));
    QWidget window;
    window.resize(800, 600);
    window.show();

    bench::Rounds cp;
    bench::Rounds cpSync;
    Figures editor;
    Figures carried;
    const auto clearMedia = [&] {
        QDir(services->media.folderPath()).removeRecursively();
        settle();
    };
    for (int round = 0; round < kRounds; ++round) {
        QStringList cpArguments = files;
        cpArguments.append(dir.filePath(QStringLiteral("cp")));
        settle();
        const double copied = timeProcess(QStringLiteral("cp"), cpArguments);
        cp.add(copied);
        cpSync.add(copied + timeProcess(QStringLiteral("sync")));
        QDir(dir.filePath(QStringLiteral("cp"))).removeRecursively();
        dir.mkpath(QStringLiteral("cp"));
        settle();

        editor.add(pickInEditor(*services, window, files));
        clearMedia();
        carried.add(importProgramme(*services, programme, now, files.size()));
        clearMedia();
    }
    QFile::remove(programme);
    QDir(dir.filePath(QStringLiteral("sources"))).removeRecursively();

    std::printf("%-30s best %6.2f s  worst %6.2f s\n", "cp of the media:", cp.best, cp.worst);
    std::printf("%-30s best %6.2f s  worst %6.2f s\n", "cp of the media + one sync:", cpSync.best,
                cpSync.worst);
    printRounds("picked in the editor:", editor.seconds, cpSync);
    printRounds("programme file imported:", carried.seconds, cpSync);
    std::printf("longest event-loop pause:      editor %.1f-%.1f ms, programme file %.1f-%.1f ms\n",
                editor.pauseMs.best, editor.pauseMs.worst, carried.pauseMs.best,
                carried.pauseMs.worst);
    std::printf("peak memory added:             editor %.1f-%.1f MiB, programme file %.1f-%.1f "
                "MiB (media %.0f MiB)\n",
                editor.peakMiB.best, editor.peakMiB.worst, carried.peakMiB.best,
                carried.peakMiB.worst, mediaMiB);
    return 0;
}
