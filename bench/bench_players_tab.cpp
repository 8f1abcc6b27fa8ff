// Opening the players tab on a large list, at 100 and then 1,000 players, the store being a real
// preferences database on disk. The reference is LocalStore::loadDevices of the same store in the
// same run, alternated with the openings: the ratio is what the cards cost over reading the
// players. Every player is switched off (a loopback port where nobody listens), so its check ends
// at once without writing. Once the checks are over, the list is scrolled page by page to its
// end, each step timed from before the scroll bar moves to its frame drawn, alternated with the
// same frame drawn with nothing moved: the longest step says whether anything grows with the
// list. Prints the times, the ratios and the cards that exist.
//
// Then players that answer their information request with about 8 MB, 1 and then 10 of them, each
// a fake player serving on loopback from a thread of its own: the longest pause of the event loop
// (the largest gap of a 5 ms timer) while the tab opens until every check is over and the screen
// is still, and the same while "Actualiser" checks them again. The reference, alternated with the
// measure, receives the same replies from the same players the plain Qt way, in a window of the
// same size: a QNetworkAccessManager fetching them all at once, each reply parsed by
// QJsonDocument on a worker, until every one is parsed and the screen is still. Each pause is
// given for the best and the worst of the rounds: a goal such as "no pause over 100 ms" is judged
// by the worst.
#include "app_services.h"
#include "best_of.h"
#include "loop_pause.h"
#include "offscreen.h"
#include "player_thread.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_services.h"
#include "support/players_checked.h"
#include "tab_window.h"
#include "ui/kit/screen_stack.h"
#include "ui/players/device_tile.h"
#include "ui/players/devices_tab.h"
#include "ui/shell/dialog_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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
};

// The best and worst of each figure over several openings, and the cards of the last one.
struct Openings
{
    vp::bench::Rounds firstFrame;
    vp::bench::Rounds checks;
    vp::bench::Rounds longestScroll;
    vp::bench::Rounds medianScroll;
    vp::bench::Rounds medianRedraw;
    vp::bench::Rounds longestRedraw;
    qsizetype cardsAtFirst = 0;
    qsizetype cardsAtEnd = 0;
    int pages = 0;

    void add(const Opening &opening)
    {
        firstFrame.add(opening.firstFrameMs);
        checks.add(opening.checksMs);
        longestScroll.add(opening.longestScrollMs);
        medianScroll.add(opening.medianScrollMs);
        medianRedraw.add(opening.medianRedrawMs);
        longestRedraw.add(opening.longestRedrawMs);
        cardsAtFirst = opening.cardsAtFirst;
        cardsAtEnd = opening.cardsAtEnd;
        pages = opening.pages;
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
    // Until the tab shows every check over.
    while (!vp::test::checksShownOver(tab))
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
// the openings, or nothing when the tab did not show the stored list.
std::optional<Openings> run(int count, bool quiet = false)
{
    QTemporaryDir storeDir;
    vp::test::FakeServicesOptions options;
    options.preferencesFile = storeDir.filePath(QStringLiteral("preferences.sqlite"));
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices(options);
    const quint16 off = vp::test::closedPort();

    QList<vp::Device> devices;
    for (int i = 0; i < count; ++i) {
        const QString type = QString::fromLatin1(kScreenTypes[i % std::size(kScreenTypes)]);
        vp::Device device{.id = QStringLiteral("player-%1").arg(i),
                          .name = QStringLiteral("Écran %1").arg(i),
                          .ip = QStringLiteral("127.0.0.1"),
                          .port = off,
                          .lastSeenAt = i % 2 ? std::optional<vp::PreciseDateTime>()
                                              : vp::PreciseDateTime(services->clock->now())};
        device.setScreenTypeWire(type.isEmpty() ? std::optional<QString>() : type);
        devices.append(device);
    }
    vp::test::awaitTask(services->store.saveDevices(devices));

    qsizetype read = 0;
    const auto readStore = [&] {
        read = vp::test::awaitTask(services->store.loadDevices()).size();
    };
    // Warm before it is timed, as the openings after the first are.
    readStore();
    vp::bench::Rounds store;
    Openings openings;
    for (int i = 0; i < (quiet ? 1 : 3); ++i) {
        store.add(vp::bench::bestOfNs(1, readStore) / 1e6);
        const std::optional<Opening> opening = openTab(*services, read);
        if (!opening) return std::nullopt;
        openings.add(*opening);
    }
    if (quiet) return openings;
    const vp::bench::Rounds &firstFrame = openings.firstFrame;
    const vp::bench::Rounds &checks = openings.checks;

    std::printf("%d players (store on disk, every player switched off), 3 rounds, best / worst\n",
                count);
    std::printf("  LocalStore::loadDevices:   %8.1f / %8.1f ms\n", store.best, store.worst);
    std::printf("  players tab, first frame:  %8.1f / %8.1f ms  (x%.2f the store load, best; "
                "x%.2f, worst)\n",
                firstFrame.best, firstFrame.worst, firstFrame.best / store.best,
                firstFrame.worst / store.worst);
    std::printf("  every check over:          %8.1f / %8.1f ms\n", checks.best, checks.worst);
    std::printf("  scrolled over %d pages, scroll to frame: median %.2f ms, longest %.2f ms "
                "(%.2f ms in the worst round)\n",
                openings.pages, openings.medianScroll.best, openings.longestScroll.best,
                openings.longestScroll.worst);
    std::printf("  the same frame redrawn in place:         median %.2f ms, longest %.2f ms"
                "  (scroll x%.2f median, x%.2f longest)\n",
                openings.medianRedraw.best, openings.longestRedraw.best,
                openings.medianScroll.best / openings.medianRedraw.best,
                openings.longestScroll.best / openings.longestRedraw.best);
    std::printf("  cards made: %lld at the first frame, %lld at the end\n",
                static_cast<long long>(openings.cardsAtFirst),
                static_cast<long long>(openings.cardsAtEnd));
    return openings;
}

// The information a player gives, followed by a journal that takes it to about `bytes`.
QByteArray bigInfo(qsizetype bytes)
{
    vp::Json journal = vp::Json::array();
    std::size_t size = 0;
    for (int i = 0; size < std::size_t(bytes); ++i) {
        vp::Json line = {{"at", 1700000000000LL + i * 1000LL},
                         {"event", "lecture"},
                         {"item", "Élément " + std::to_string(i)}};
        size += line.dump().size() + 1;
        journal.push_back(std::move(line));
    }
    const vp::Json info = {{"id", "player"},
                           {"width", 1920},
                           {"height", 1080},
                           {"appVersion", "3.2.1"},
                           {"orientationMode", "auto"},
                           {"faceCount", 1},
                           {"journal", journal}};
    return QByteArray::fromStdString(info.dump());
}

struct BigInfoRound
{
    double startMs = 0;
    double refreshMs = 0;
};

// Turns the event loop until `done` holds, then until the screen is still; ends the benchmark
// when either does not come.
void turnUntilDoneAndStill(const std::function<bool()> &done, const char *what)
{
    if (!vp::bench::turnUntil(done, 600000, 0) || !vp::bench::turnUntilStill()) {
        std::fprintf(stderr, "%s did not end\n", what);
        std::exit(1);
    }
}

// Opens the tab on the players of `services` until every check is over, then presses
// "Actualiser" and waits until they are over again: the longest pause of each, up to the screen
// still.
BigInfoRound bigInfoTab(vp::AppServices &services, qsizetype players)
{
    vp::DialogRegistry dialogs;
    vp::bench::TabWindow shown;
    vp::DevicesTab *tab = nullptr;
    BigInfoRound round;
    vp::bench::LoopPause pause;
    pause.start();
    tab = new vp::DevicesTab(services, dialogs);
    shown.stack->push(tab);
    const auto online = [&] {
        return std::all_of(tab->devices().begin(), tab->devices().end(), [&](const vp::Device &d) {
            return tab->statusOf(d.id) == vp::DeviceStatus::online;
        });
    };
    const auto checked = [tab] { return vp::test::checksShownOver(tab); };
    turnUntilDoneAndStill([&] { return checked() && online(); }, "the first check");
    if (tab->devices().size() != players) {
        std::fprintf(stderr, "the players were not all seen\n");
        std::exit(1);
    }
    round.startMs = pause.stop();
    pause.start();
    tab->findChild<QToolButton *>(QStringLiteral("refreshDevicesButton"))->click();
    turnUntilDoneAndStill([&] { return checked() && online(); }, "the refresh");
    round.refreshMs = pause.stop();
    shown.stack->pop();
    delete tab;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return round;
}

// The reference: the replies of the same players received by QNetworkAccessManager and each
// parsed by QJsonDocument on a worker, in a window showing a plain screen.
double qtReceipts(const QList<vp::Device> &devices)
{
    vp::bench::TabWindow shown;
    shown.stack->push(new QWidget);
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    std::vector<QFuture<bool>> readings;
    vp::bench::LoopPause pause;
    pause.start();
    for (const vp::Device &device : devices) {
        const QUrl url(QStringLiteral("http://%1:%2/info").arg(device.ip).arg(device.port));
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &manager, [reply, &readings] {
            const QByteArray body = reply->readAll();
            reply->deleteLater();
            readings.push_back(QtConcurrent::run([body] {
                return QJsonDocument::fromJson(body).object().contains(QStringLiteral("id"));
            }));
        });
    }
    const auto done = [&] {
        return readings.size() == std::size_t(devices.size()) &&
               std::all_of(readings.begin(), readings.end(),
                           [](const QFuture<bool> &f) { return f.isFinished(); });
    };
    turnUntilDoneAndStill(done, "the reference");
    const double longest = pause.stop();
    if (!std::all_of(readings.begin(), readings.end(), [](QFuture<bool> &f) { return f.result(); }))
        std::exit(1);
    return longest;
}

void runBigInfo(int count)
{
    constexpr int kRounds = 5;
    const QByteArray reply = bigInfo(8'000'000);
    std::vector<std::unique_ptr<vp::bench::PlayerThread>> players;
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    QList<vp::Device> devices;
    for (int i = 0; i < count; ++i) {
        auto player = std::make_unique<vp::bench::PlayerThread>();
        player->with([&](vp::test::FakePlayer &fake) {
            fake.setReply("GET", QStringLiteral("/info"), vp::test::FakeReply::raw(reply));
        });
        devices.append({.id = QStringLiteral("player-%1").arg(i),
                        .name = QStringLiteral("Écran %1").arg(i),
                        .ip = player->host(),
                        .port = player->port()});
        players.push_back(std::move(player));
    }
    vp::test::awaitTask(services->store.saveDevices(devices));
    vp::bench::Rounds start;
    vp::bench::Rounds refresh;
    vp::bench::Rounds qt;
    for (int i = 0; i < kRounds; ++i) {
        const BigInfoRound round = bigInfoTab(*services, count);
        start.add(round.startMs);
        refresh.add(round.refreshMs);
        qt.add(qtReceipts(devices));
    }
    std::printf("%d player%s answering %.1f MB of information, %d rounds, longest pause until the "
                "screen is still, best / worst\n",
                count, count > 1 ? "s" : "", double(reply.size()) / 1e6, kRounds);
    std::printf("  players tab, opening until every check is over: %7.1f / %7.1f ms\n", start.best,
                start.worst);
    std::printf("  \"Actualiser\" until every check is over:         %7.1f / %7.1f ms\n",
                refresh.best, refresh.worst);
    std::printf("  reference, QNetworkAccessManager receiving %2d replies, QJsonDocument on "
                "workers: %7.1f / %7.1f ms\n",
                count, qt.best, qt.worst);
    std::printf("  worst pause x%.2f (opening), x%.2f (Actualiser) the reference's worst\n",
                start.worst / qt.worst, refresh.worst / qt.worst);
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    if (!run(10, true)) return 1;
    const std::optional<Openings> small = run(100);
    if (!small) return 1;
    const std::optional<Openings> large = run(1000);
    if (!large) return 1;
    // Ten times the players: what a list that grows with them would show here.
    std::printf("1,000 against 100 players: first frame x%.2f, longest scroll frame x%.2f\n",
                large->firstFrame.best / small->firstFrame.best,
                large->longestScroll.best / small->longestScroll.best);
    runBigInfo(1);
    runBigInfo(10);
    return 0;
}
