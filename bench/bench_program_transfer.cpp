// Exporting then importing a programme that carries 1 GiB of media (four videos of 256 MiB),
// against `cp` of the same bytes in the same run. Also shows what the user feels: the longest
// time the event loop went without turning while the work ran, and the peak memory the export
// and the import added (the media are streamed, so it must stay near the 1 MiB chunk).
//
// The export goes through a save file, which is flushed to the disk before it replaces the
// target; the reference is therefore given both as plain `cp` and as `cp` followed by `sync` of
// the copy.
//
// Then a programme holding a legal board of 10,000 documents, imported and stored in an SQLite
// store as the programmes tab does: the longest pause of the event loop while the file is read,
// while the programme is stored, and over both, against the pause while a worker thread of
// QtConcurrent parses the same header into a JSON document (the plain Qt way of work kept off the
// window's thread).
#include "app_services.h"
#include "config/api_keys.h"
#include "large_legal_board.h"
#include "loop_pause.h"
#include "models/saved_playlist.h"
#include "process_memory.h"
#include "services/storage/media_store.h"
#include "services/storage/program_transfer.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "support/temp_documents_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vp;

namespace {

constexpr int kVideos = 4;
constexpr qint64 kVideoSize = 256LL * 1024 * 1024;
constexpr int kRounds = 2;

struct Measure
{
    double seconds = 0;
    double longestStallMs = 0;
    double addedPeakMiB = 0;
};

// Runs `task` to its end while a 5 ms timer notes how long the event loop was kept from turning.
template <typename T> Measure measure(QCoro::Task<T> (*start)(void *), void *context)
{
    bench::resetPeakRss();
    const qint64 before = bench::procStatusKiB("VmRSS:");
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    test::awaitTask(start(context));
    Measure m;
    m.seconds = double(clock.nsecsElapsed()) / 1e9;
    m.longestStallMs = longest;
    m.addedPeakMiB = double(bench::procStatusKiB("VmHWM:") - before) / 1024.0;
    return m;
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

struct Context
{
    ProgramExport prepared;
    QString target;
    MediaStore *media = nullptr;
    QDateTime now;
};

QCoro::Task<> exportStep(void *context)
{
    auto *c = static_cast<Context *>(context);
    co_await c->prepared.writeTo(c->target);
}

QCoro::Task<ProgramImport> importStep(void *context)
{
    auto *c = static_cast<Context *>(context);
    co_return co_await ProgramTransfer::importFile(*c->media, c->target, {}, c->now);
}

// The longest pause of the event loop while the task that `start` starts runs to its end, in
// milliseconds. Started once the count runs: a task does its first steps when it is made.
double pauseDuring(const std::function<QCoro::Task<>()> &start)
{
    bench::LoopPause pause;
    pause.start();
    test::awaitTask(start());
    return pause.stop();
}

constexpr int kPauseRuns = 5;

void legalBoardImport()
{
    constexpr int kDocuments = 10'000;
    QTemporaryDir work;
    if (!work.isValid()) std::exit(1);
    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("mairie");
    playlist.name = QStringLiteral("Mairie");
    playlist.items = {
        bench::largeLegalBoard(kDocuments).toItem(QStringLiteral("board"), QStringLiteral("KEY"))};
    const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));
    // The board's files do not exist here: the header alone travels.
    const ProgramExport prepared = ProgramTransfer::prepare(playlist, ApiKeys{}, now);
    const QString file = work.filePath(QStringLiteral("mairie.vpprog"));
    test::awaitTask(prepared.writeTo(file));

    double reading = 0, storing = 0, both = 0, reference = 0;
    for (int run = 0; run < kPauseRuns; ++run) {
        std::unique_ptr<AppServices> services = test::fakeServices(
            {.preferencesFile = work.filePath(QStringLiteral("store%1.db").arg(run))});
        AppServices &s = *services;
        std::optional<ProgramImport> imported;
        reading = std::max(reading, pauseDuring([&]() -> QCoro::Task<> {
                               imported =
                                   co_await ProgramTransfer::importFile(s.media, file, {}, now);
                           }));
        storing = std::max(storing,
                           pauseDuring([&] { return s.store.upsertPlaylist(imported->program); }));
        imported.reset();
        both = std::max(both, pauseDuring([&]() -> QCoro::Task<> {
                            const ProgramImport again = co_await ProgramTransfer::importAndStore(
                                s.media, file, {}, now, [&s](SavedPlaylist program) {
                                    return s.store.upsertPlaylist(std::move(program));
                                });
                        }));
        reference = std::max(reference, pauseDuring([&]() -> QCoro::Task<> {
                                 QFuture<std::size_t> parsing = QtConcurrent::run([&prepared] {
                                     const QByteArray header = prepared.headerBytes.mid(32);
                                     return nlohmann::ordered_json::parse(header.constBegin(),
                                                                          header.constEnd())
                                         .size();
                                 });
                                 co_await parsing;
                             }));
    }
    std::printf("\nlegal board of %d documents, header %.1f MiB, worst of %d runs:\n", kDocuments,
                double(prepared.headerBytes.size()) / 1048576.0, kPauseRuns);
    std::printf("longest event-loop pause: reading the file %.1f ms, storing the programme %.1f "
                "ms, import and store %.1f ms; reference (the header parsed by QtConcurrent) "
                "%.1f ms\n",
                reading, storing, both, reference);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    legalBoardImport();
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    const QDir dir(work.path());
    dir.mkpath(QStringLiteral("sources"));
    dir.mkpath(QStringLiteral("cp"));

    SavedPlaylist playlist;
    playlist.localId = QStringLiteral("bench");
    playlist.name = QStringLiteral("Vidéos du hall");
    QStringList videos;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (int v = 0; v < kVideos; ++v) {
        const QString path = dir.filePath(QStringLiteral("sources/video%1.mp4").arg(v));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        for (qint64 written = 0; written < kVideoSize; written += block.size()) {
            for (qsizetype i = 0; i < block.size(); i += 64)
                block[i] = char(written / block.size() + i + v);
            file.write(block);
        }
        videos.append(path);
        playlist.items.append(
            PlaylistItem::video({.id = QString::number(v), .localFilePath = path}));
    }
    std::printf("media: %d files, %.0f MiB\n", kVideos, double(kVideos * kVideoSize) / 1048576.0);

    test::TempDocumentsFolder documents;
    if (!documents.isValid()) return 1;
    MediaStore media(documents);
    const ApiKeys keys;
    const QDateTime now(QDate(2024, 5, 15), QTime(9, 30));
    Context context{ProgramTransfer::prepare(playlist, keys, now),
                    dir.filePath(QStringLiteral("export.vpprog")), &media, now};

    double cpBest = 1e9, cpSyncBest = 1e9, exportBest = 1e9, importBest = 1e9;
    double exportStall = 0, importStall = 0, exportPeak = 0, importPeak = 0;
    for (int round = 0; round < kRounds; ++round) {
        QStringList cpArguments = videos;
        cpArguments.append(dir.filePath(QStringLiteral("cp")));
        cpBest = std::min(cpBest, timeProcess(QStringLiteral("cp"), cpArguments));
        QStringList copies;
        for (const QString &video : videos)
            copies.append(dir.filePath(QStringLiteral("cp/") + QFileInfo(video).fileName()));
        const double cpAgain = timeProcess(QStringLiteral("cp"), cpArguments);
        cpSyncBest = std::min(cpSyncBest, cpAgain + timeProcess(QStringLiteral("sync"), copies));

        const Measure exported = measure<void>(exportStep, &context);
        exportBest = std::min(exportBest, exported.seconds);
        exportStall = std::max(exportStall, exported.longestStallMs);
        exportPeak = std::max(exportPeak, exported.addedPeakMiB);

        QDir(documents.path()).removeRecursively();
        const Measure imported = measure<ProgramImport>(importStep, &context);
        importBest = std::min(importBest, imported.seconds);
        importStall = std::max(importStall, imported.longestStallMs);
        importPeak = std::max(importPeak, imported.addedPeakMiB);
    }

    std::printf("cp of the media:         %6.2f s\n", cpBest);
    std::printf("cp of the media + sync:  %6.2f s\n", cpSyncBest);
    std::printf("export:                  %6.2f s  (x%.2f cp, x%.2f cp+sync)\n", exportBest,
                exportBest / cpBest, exportBest / cpSyncBest);
    std::printf("import:                  %6.2f s  (x%.2f cp)\n", importBest, importBest / cpBest);
    std::printf("longest event-loop stall: export %.1f ms, import %.1f ms\n", exportStall,
                importStall);
    std::printf("peak memory added:       export %.1f MiB, import %.1f MiB (media %.0f MiB)\n",
                exportPeak, importPeak, double(kVideos * kVideoSize) / 1048576.0);
    return 0;
}
