// Opening the players tab on a large list, at 100 and then 1,000 players, the store being a real
// preferences database on disk. The reference is LocalStore::loadDevices of the same store in the
// same run, alternated with the openings: the ratio is what the cards cost over reading the
// players. Every player is switched off (a loopback port where nobody listens), so its check ends
// at once without writing. Once the checks are over, the list is scrolled page by page to its
// end, each step timed from before the scroll bar moves to its frame drawn, alternated with the
// same frame drawn with nothing moved: the longest step says whether anything grows with the
// list. Prints the times, the ratios and the cards that exist.
#include "app_services.h"
#include "best_of.h"
#include "offscreen.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/kit/screen_stack.h"
#include "ui/players/device_tile.h"
#include "ui/players/devices_tab.h"
#include "ui/shell/dialog_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const char *const kScreenTypes[] = {"landscape", "portrait", "banner_horizontal", "hexagon", ""};

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The cards on the form: those released by a scroll are hidden until they are deleted.
qsizetype cardsShown(const QWidget *tab)
{
    const QList<vp::DeviceTile *> tiles = tab->findChildren<vp::DeviceTile *>();
    return std::count_if(tiles.begin(), tiles.end(),
                         [](const vp::DeviceTile *tile) { return !tile->isHidden(); });
}

// What one opening of the tab took.
struct Opening
{
    double firstFrameMs = 1e300;
    double checksMs = 1e300;
    double longestScrollMs = 1e300;
    double medianScrollMs = 1e300;
    double medianRedrawMs = 1e300;
    double longestRedrawMs = 1e300;
    qsizetype cardsAtFirst = 0;
    qsizetype cardsAtEnd = 0;
    int pages = 0;

    // Keeps the best of each figure.
    void keepBest(const Opening &other)
    {
        firstFrameMs = std::min(firstFrameMs, other.firstFrameMs);
        checksMs = std::min(checksMs, other.checksMs);
        longestScrollMs = std::min(longestScrollMs, other.longestScrollMs);
        medianScrollMs = std::min(medianScrollMs, other.medianScrollMs);
        medianRedrawMs = std::min(medianRedrawMs, other.medianRedrawMs);
        longestRedrawMs = std::min(longestRedrawMs, other.longestRedrawMs);
        cardsAtFirst = other.cardsAtFirst;
        cardsAtEnd = other.cardsAtEnd;
        pages = other.pages;
    }
};

// Opens the tab on the stored players, waits for their checks, then scrolls to the end.
std::optional<Opening> openTab(vp::AppServices &services, qsizetype stored)
{
    vp::DialogRegistry dialogs;
    vp::bench::TabWindow shown;
    vp::ScreenStack *stack = shown.stack;

    Opening opening;
    QElapsedTimer timer;
    timer.start();
    auto *tab = new vp::DevicesTab(services, dialogs);
    bool checked = false;
    QObject::connect(tab, &vp::DevicesTab::checksFinished, tab, [&checked] { checked = true; });
    stack->push(tab);
    while (tab->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The first screenful drawn, as the user sees it.
    shown.window.repaint();
    opening.firstFrameMs = msSince(timer);
    opening.cardsAtFirst = cardsShown(tab);

    if (tab->devices().size() != stored) {
        std::fprintf(stderr, "the tab shows %lld players, the store holds %lld\n",
                     static_cast<long long>(tab->devices().size()), static_cast<long long>(stored));
        return std::nullopt;
    }
    while (!checked)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    opening.checksMs = msSince(timer);

    QScrollBar *bar =
        tab->findChild<QScrollArea *>(QStringLiteral("deviceList"))->verticalScrollBar();
    auto [frames, redraws] = vp::bench::scrollAgainstRedraw(bar, shown.window);
    opening.cardsAtEnd = cardsShown(tab);
    opening.pages = int(frames.size());
    std::sort(frames.begin(), frames.end());
    opening.longestScrollMs = frames.back();
    opening.medianScrollMs = frames[frames.size() / 2];
    std::sort(redraws.begin(), redraws.end());
    opening.longestRedrawMs = redraws.back();
    opening.medianRedrawMs = redraws[redraws.size() / 2];
    stack->pop();
    delete tab;
    return opening;
}

// Prints the figures unless `quiet` (the run that loads fonts, icons and styles once). Returns
// the best opening, or nothing when the tab did not show the stored list.
std::optional<Opening> run(int count, bool quiet = false)
{
    QTemporaryDir storeDir;
    vp::test::FakeServicesOptions options;
    options.preferencesFile = storeDir.filePath(QStringLiteral("preferences.sqlite"));
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices(options);
    const quint16 off = vp::test::closedPort();

    QList<vp::Device> devices;
    for (int i = 0; i < count; ++i) {
        const QString type = QString::fromLatin1(kScreenTypes[i % std::size(kScreenTypes)]);
        devices.append({.id = QStringLiteral("player-%1").arg(i),
                        .name = QStringLiteral("Écran %1").arg(i),
                        .ip = QStringLiteral("127.0.0.1"),
                        .port = off,
                        .lastSeenAt = i % 2 ? std::optional<vp::PreciseDateTime>()
                                            : vp::PreciseDateTime(services->clock->now()),
                        .screenType = type.isEmpty() ? std::optional<QString>() : type});
    }
    vp::test::awaitTask(services->store.saveDevices(devices));

    qsizetype read = 0;
    const auto readStore = [&] {
        read = vp::test::awaitTask(services->store.loadDevices()).size();
    };
    // Warm before it is timed, as the openings after the first are.
    readStore();
    double storeMs = 1e300;
    Opening best;
    for (int i = 0; i < (quiet ? 1 : 3); ++i) {
        storeMs = std::min(storeMs, vp::bench::bestOfNs(1, readStore) / 1e6);
        const std::optional<Opening> opening = openTab(*services, read);
        if (!opening) return std::nullopt;
        best.keepBest(*opening);
    }
    if (quiet) return best;

    std::printf("%d players (store on disk, every player switched off), best of 3\n", count);
    std::printf("  LocalStore::loadDevices:   %8.1f ms\n", storeMs);
    std::printf("  players tab, first frame:  %8.1f ms  (x%.2f the store load)\n",
                best.firstFrameMs, best.firstFrameMs / storeMs);
    std::printf("  every check over:          %8.1f ms\n", best.checksMs);
    std::printf("  scrolled over %d pages, scroll to frame: median %.2f ms, longest %.2f ms\n",
                best.pages, best.medianScrollMs, best.longestScrollMs);
    std::printf("  the same frame redrawn in place:         median %.2f ms, longest %.2f ms"
                "  (scroll x%.2f median, x%.2f longest)\n",
                best.medianRedrawMs, best.longestRedrawMs,
                best.medianScrollMs / best.medianRedrawMs,
                best.longestScrollMs / best.longestRedrawMs);
    std::printf("  cards made: %lld at the first frame, %lld at the end\n",
                static_cast<long long>(best.cardsAtFirst), static_cast<long long>(best.cardsAtEnd));
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    if (!run(10, true)) return 1;
    const std::optional<Opening> small = run(100);
    if (!small) return 1;
    const std::optional<Opening> large = run(1000);
    if (!large) return 1;
    // Ten times the players: what a list that grows with them would show here.
    std::printf("1,000 against 100 players: first frame x%.2f, longest scroll frame x%.2f\n",
                large->firstFrameMs / small->firstFrameMs,
                large->longestScrollMs / small->longestScrollMs);
    return 0;
}
