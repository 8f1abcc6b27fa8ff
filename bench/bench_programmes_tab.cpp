// Opening the programmes tab on a large store, at 250, 1,000, 4,000 and 16,000 programmes of 20
// photos each (real JPEG files of varied sizes and colours in the media folder, so the thumbnails
// decode pictures), the store being a real preferences database on disk. The reference is the
// read the tab makes, LocalStore::readProgrammeSummaries of the same store awaited, taken the
// same way in the same run: alternated with the openings, each side warm (a read just after the
// store was written is several times slower than a later one), the best of each kept. Before each
// timed span everything the last one left is done: objects deleted a turn later, the rows made
// around the view a turn later, the thumbnails decoding on the picture reader's own thread and
// their arrival. The ratio is what sorting and the cards cost over reading the programmes. Each
// opening also gives the longest pause of the event loop (a 5 ms timer) from the click, the
// peak of the process's memory while it opens and what stays resident once it has, against the
// size of the stored text. Then the list is scrolled page by page to its end, each step timed
// from before the scroll bar moves (the lazy column makes and deletes the cards inside that call)
// to its frame drawn, alternated with the same frame redrawn with nothing moved: the longest step
// says whether anything grows with the list; Qt's own list, a QListView over a QStringListModel of
// as many rows, is scrolled the same way in the same window as a reference. Last, a programme
// holding a legal board of 10,000 documents is saved into the store, the longest pause of the event
// loop meanwhile against the same store's read. Prints the times, the ratios, the memory and the
// cards that exist.
#include "app_services.h"
#include "large_legal_board.h"
#include "loop_pause.h"
#include "offscreen.h"
#include "process_memory.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/screen_stack.h"
#include "ui/programmes/programme_card.h"
#include "ui/programmes/programmes_tab.h"
#include "ui/shell/dialog_registry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QMainWindow>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kItems = 20;
constexpr int kPhotos = 60;

QStringList writePhotos(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < kPhotos; ++i) {
        // From 800 x 600 to 2,400 x 1,800, landscape and portrait.
        QSize size(800 + (i % 5) * 400, 600 + (i % 5) * 300);
        if (i % 3 == 0) size.transpose();
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 37 % 360, 160, 200));
        QPainter painter(&image);
        painter.setBrush(QColor::fromHsv(i * 53 % 360, 200, 120));
        painter.drawEllipse(size.width() / 8 + i, size.height() / 8, size.width() / 2,
                            size.height() / 2);
        painter.end();
        const QString path = folder + QStringLiteral("/photo-%1.jpg").arg(i);
        image.save(path, "JPG", 85);
        paths << path;
    }
    return paths;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

int run(int count)
{
    QTemporaryDir storeDir;
    vp::test::FakeServicesOptions options;
    options.preferencesFile = storeDir.filePath(QStringLiteral("preferences.sqlite"));
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices(options);
    vp::DialogRegistry dialogs;
    const QStringList photos = writePhotos(services->media.folderPath());
    const QDateTime now = services->clock->now();

    QList<vp::SavedPlaylist> programmes;
    for (int p = 0; p < count; ++p) {
        vp::SavedPlaylist programme;
        programme.localId = QStringLiteral("programme-%1").arg(p);
        programme.name = QStringLiteral("Programme %1").arg(p);
        programme.updatedAt = now.addSecs(-p * 37 % 5000);
        for (int i = 0; i < kItems; ++i) {
            programme.items.append(
                vp::PlaylistItem::image({.id = QStringLiteral("photo-%1-%2").arg(p).arg(i),
                                         .durationSec = 5,
                                         .localFilePath = photos.at((p * 7 + i) % kPhotos)}));
        }
        programmes.append(programme);
    }
    vp::test::awaitTask(services->store.savePlaylists(programmes));

    vp::bench::TabWindow shown;
    vp::ScreenStack *stack = shown.stack;
    // The list read is kept until the next read, as the tab keeps the list it shows until the
    // next opening: both free the last list before they are timed, and read into the memory
    // it leaves.
    QList<vp::ProgrammeSummary> kept;
    const auto settle = [] { vp::bench::settleLaterWork(); };
    const auto readStore = [&] {
        kept = {};
        settle();
        QElapsedTimer timer;
        timer.start();
        kept = vp::test::awaitTask(services->store.readProgrammeSummaries(true));
        return msSince(timer);
    };
    vp::ProgrammesTab *tab = nullptr;
    // Of the last opening: the longest pause of the event loop.
    double openingPause = 0;
    const auto openTab = [&] {
        if (tab) {
            stack->pop();
            delete tab;
            vp::PictureReader::shared().waitForWorker();
        }
        vp::PictureReader::shared().clear();
        settle();
        vp::bench::LoopPause pause;
        pause.start();
        QElapsedTimer timer;
        timer.start();
        tab = new vp::ProgrammesTab(*services, dialogs);
        stack->push(tab);
        // Back as soon as the list is shown, as the reference's wait is: a turn of the loop
        // with a time limit would go on with the thumbnails that come in meanwhile.
        QEventLoop shownLoop;
        QObject::connect(tab, &vp::ProgrammesTab::loaded, &shownLoop, &QEventLoop::quit);
        if (tab->isLoading()) shownLoop.exec();
        // The first screenful drawn, as the user sees it.
        shown.window.repaint();
        const double ms = msSince(timer);
        openingPause = pause.stop();
        return ms;
    };
    // Memory of the first opening, before anything was read: its peak over the memory resident
    // before (memory given back stays with the process and would hide the next peaks), and what
    // the tab holds once settled, in bytes allocated (its thumbnails included).
    const qint64 residentBefore = vp::bench::procStatusKiB("VmRSS:");
    const qint64 inUseBefore = vp::bench::inUseBytes();
    vp::bench::resetPeakRss();
    openTab();
    settle();
    const qint64 peakOpening = vp::bench::procStatusKiB("VmHWM:") - residentBefore;
    const qint64 held = (vp::bench::inUseBytes() - inUseBefore) / 1024;
    // Both warm before either is timed.
    readStore();
    openTab();
    // More rounds where a round is short: the machine's noise weighs more on a short time.
    const int rounds = count <= 1000 ? 15 : count <= 4000 ? 5 : 3;
    double storeMs = 1e300, tabMs = 1e300, longestPause = 0;
    for (int round = 0; round < rounds; ++round) {
        storeMs = std::min(storeMs, readStore());
        tabMs = std::min(tabMs, openTab());
        longestPause = std::max(longestPause, openingPause);
    }
    const qint64 storedBytes = services->preferences->getString(vp::LocalStore::playlistsKey)
                                   .value_or(QString())
                                   .toUtf8()
                                   .size();
    const qsizetype cardsAtFirst = tab->findChildren<vp::ProgrammeCard *>().size();

    const qsizetype read = kept.size();
    if (tab->programmes().size() != read) {
        std::fprintf(stderr, "the tab shows %lld programmes, the store holds %lld\n",
                     static_cast<long long>(tab->programmes().size()),
                     static_cast<long long>(read));
        return 1;
    }

    QScrollBar *bar =
        tab->findChild<QScrollArea *>(QStringLiteral("programmeList"))->verticalScrollBar();
    auto [frames, redraws] = vp::bench::scrollAgainstRedraw(bar, shown.window);
    const int pages = int(frames.size());
    const qsizetype cardsAtEnd = tab->findChildren<vp::ProgrammeCard *>().size();
    std::sort(frames.begin(), frames.end());
    std::sort(redraws.begin(), redraws.end());
    // Qt's own list of as many rows, over the tab in the same window, scrolled the same way.
    std::vector<double> plain;
    {
        QStringList rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i)
            rows.append(QStringLiteral("Programme %1").arg(i));
        QListView view(tab);
        view.setUniformItemSizes(true);
        view.setModel(new QStringListModel(std::move(rows), &view));
        view.setGeometry(tab->rect());
        view.show();
        vp::bench::settleAndDraw(shown.window);
        plain = vp::bench::scrollPageByPage(view.verticalScrollBar(), shown.window);
        std::sort(plain.begin(), plain.end());
    }

    std::printf("%d programmes of %d photos (store on disk), best of %d alternated\n", count,
                kItems, rounds);
    std::printf("  the tab's read of the store:  %8.1f ms\n", storeMs);
    std::printf("  programmes tab, first frame:  %8.1f ms  (x%.2f the read)\n", tabMs,
                tabMs / storeMs);
    std::printf("  opening: longest pause of the event loop %.1f ms; against the store's text "
                "of %.1f MB, the first opening's peak +%.1f MiB (x%.1f), held by the tab after "
                "it %.1f MiB (x%.1f)\n",
                longestPause, storedBytes / 1e6, peakOpening / 1024.0,
                peakOpening * 1024.0 / double(storedBytes), held / 1024.0,
                held * 1024.0 / double(storedBytes));
    std::printf("  scrolled over %d pages, scroll to frame: median %.2f ms, longest %.2f ms\n",
                pages, frames[frames.size() / 2], frames.back());
    std::printf("  the same frame redrawn in place:          median %.2f ms, longest %.2f ms"
                "  (scroll x%.2f median, x%.2f longest)\n",
                redraws[redraws.size() / 2], redraws.back(),
                frames[frames.size() / 2] / redraws[redraws.size() / 2],
                frames.back() / redraws.back());
    std::printf("  reference, a QListView of as many rows scrolled the same way (%d pages): "
                "median %.2f ms, longest %.2f ms\n",
                int(plain.size()), plain[plain.size() / 2], plain.back());
    std::printf("  cards made: %lld at the first frame, %lld at the end\n",
                static_cast<long long>(cardsAtFirst), static_cast<long long>(cardsAtEnd));
    stack->pop();
    delete tab;
    kept = {};
    settle();

    // A legal board of 10,000 documents saved from the editor: the store rewrites the whole list.
    vp::SavedPlaylist board;
    board.localId = QStringLiteral("programme-0");
    board.name = QStringLiteral("Panneau légal");
    board.updatedAt = now;
    board.items.append(
        vp::bench::largeLegalBoard(10'000).toItem(QStringLiteral("board"), QStringLiteral("KEY")));
    double savePause = 0, saveMs = 1e300;
    for (int round = 0; round < 3; ++round) {
        settle();
        vp::bench::LoopPause pause;
        pause.start();
        QElapsedTimer timer;
        timer.start();
        vp::test::awaitTask(services->store.upsertPlaylist(board));
        saveMs = std::min(saveMs, msSince(timer));
        savePause = std::max(savePause, pause.stop());
        storeMs = std::min(storeMs, readStore());
    }
    std::printf("  a legal board of 10,000 documents saved into it: %.1f ms, longest pause of the "
                "event loop %.1f ms (the read of the store %.1f ms)\n",
                saveMs, savePause, storeMs);
    kept = {};
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    // A size given on the command line runs that size alone (for a profiler).
    QList<int> counts = {250, 1000, 4000, 16000};
    if (argc > 1) counts = {QString::fromLocal8Bit(argv[1]).toInt()};
    for (const int count : counts) {
        if (count <= 0 || run(count)) return 1;
    }
    return 0;
}
