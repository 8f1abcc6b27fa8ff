// Importing 200 photos and 4 videos (2 GiB in all) as the editor's add button does: the file
// chooser answers with the 204 files, the seconds-per-photo dialog is accepted, and every file is
// copied into the media folder. The reference is `cp` of the same files in the same run (and
// `cp` followed by `sync` of the copies, since each copy is flushed to the disk before it takes
// its name). Also shows what the user feels while it runs: the longest pause of the event loop,
// seen by a 10 ms timer, and the peak memory the import added (files are copied in chunks on a
// worker thread, so it must stay far below the media).
#include "app_services.h"
#include "process_memory.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "ui/editor/item_dispatch.h"
#include "ui/kit/overlay_dialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace vp;

namespace {

constexpr int kPhotos = 200;
constexpr qint64 kPhotoSize = 2560LL * 1024; // 2.5 MiB
constexpr int kVideos = 4;
constexpr qint64 kVideoSize = 387LL * 1024 * 1024;
constexpr int kRounds = 2;

void writeFile(const QString &path, qint64 size, int seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::exit(1);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 64)
            block[i] = char(written + i + seed);
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    }
}

double timeProcess(const QString &program, const QStringList &arguments)
{
    QElapsedTimer clock;
    clock.start();
    if (QProcess::execute(program, arguments) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

struct Measure
{
    double seconds = 0;
    double longestPauseMs = 0;
    double addedPeakMiB = 0;
    qsizetype items = 0;
};

Measure importOnce(AppServices &services, QWidget &window, const QStringList &files)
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

    bench::resetPeakRss();
    const qint64 before = bench::procStatusKiB("VmRSS:");
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    const QList<PlaylistItem> items = test::awaitTask(ItemDispatch::importMedia(&window, services));
    Measure m;
    m.seconds = double(clock.nsecsElapsed()) / 1e9;
    ticker.stop();
    m.longestPauseMs = longest;
    m.addedPeakMiB = double(bench::procStatusKiB("VmHWM:") - before) / 1024.0;
    m.items = items.size();
    return m;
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

    QStringList files;
    for (int p = 0; p < kPhotos; ++p) {
        files << dir.filePath(
            QStringLiteral("sources/photo%1.jpg").arg(p, 3, 10, QLatin1Char('0')));
        writeFile(files.last(), kPhotoSize, p);
    }
    for (int v = 0; v < kVideos; ++v) {
        files << dir.filePath(QStringLiteral("sources/video%1.mp4").arg(v));
        writeFile(files.last(), kVideoSize, 1000 + v);
    }
    const double mediaMiB = double(kPhotos * kPhotoSize + kVideos * kVideoSize) / 1048576.0;
    std::printf("media: %d photos and %d videos, %.0f MiB\n", kPhotos, kVideos, mediaMiB);

    std::unique_ptr<AppServices> services = test::fakeServices();
    QWidget window;
    window.resize(800, 600);
    window.show();

    double cpBest = 1e9, cpSyncBest = 1e9, importBest = 1e9, pause = 0, peak = 0;
    for (int round = 0; round < kRounds; ++round) {
        QStringList cpArguments = files;
        cpArguments.append(dir.filePath(QStringLiteral("cp")));
        cpBest = std::min(cpBest, timeProcess(QStringLiteral("cp"), cpArguments));
        const double cpAgain = timeProcess(QStringLiteral("cp"), cpArguments);
        QStringList copies;
        for (const QString &file : files) {
            copies << dir.filePath(QStringLiteral("cp/") + QFileInfo(file).fileName());
        }
        cpSyncBest = std::min(cpSyncBest, cpAgain + timeProcess(QStringLiteral("sync"), copies));
        QDir(dir.filePath(QStringLiteral("cp"))).removeRecursively();
        dir.mkpath(QStringLiteral("cp"));

        const Measure imported = importOnce(*services, window, files);
        if (imported.items != files.size()) {
            std::fprintf(stderr, "import gave %lld items\n",
                         static_cast<long long>(imported.items));
            return 1;
        }
        importBest = std::min(importBest, imported.seconds);
        pause = std::max(pause, imported.longestPauseMs);
        peak = std::max(peak, imported.addedPeakMiB);
        QDir(services->media.folderPath()).removeRecursively();
    }

    std::printf("cp of the media:          %6.2f s\n", cpBest);
    std::printf("cp of the media + sync:   %6.2f s\n", cpSyncBest);
    std::printf("import through the editor: %6.2f s  (x%.2f cp, x%.2f cp+sync)\n", importBest,
                importBest / cpBest, importBest / cpSyncBest);
    std::printf("longest event-loop pause: %.1f ms (10 ms timer)\n", pause);
    std::printf("peak memory added:        %.1f MiB (media %.0f MiB)\n", peak, mediaMiB);
    return 0;
}
