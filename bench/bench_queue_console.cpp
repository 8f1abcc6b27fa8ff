// The queue console of a desk, fed by a fake player on loopback: 300, 1,000 and 20,000 waiting
// tickets, then a hostile reply of 20,000 tickets, 20,000 queues and 100,000 desks. For each, the
// longest pause of the event loop (the largest gap of a 5 ms timer) from the opening to a while
// after the console shows the queue, the time to that first frame, and the longest pause while it
// takes each of three refreshes of its own timer, with the widgets it made and the memory it
// took. The reference, in the same run and alternated with the measure, is the same list done the
// plain Qt way: a QListView over a QStringListModel of as many rows as tickets, made and shown.
//
// The player serves from a thread of its own, as a player on the network would: writing its
// reply is not the console's work.
#include "app_services.h"
#include "loop_pause.h"
#include "models/players/device.h"
#include "offscreen.h"
#include "player_thread.h"
#include "process_memory.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/kit/screen_stack.h"
#include "ui/queue/queue_agent_screen.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The console's refresh comes this often here rather than every 10 s: the work of each is the
// same, the benchmark only waits less between them.
constexpr auto kRefreshInterval = 1500ms;
constexpr int kRefreshes = 3;

// The reply, told apart from the others by the number of its last call, `mark`.
vp::Json ticketsReply(int tickets, int queues, int desks, int mark)
{
    vp::Json queueList = vp::Json::array();
    for (int i = 0; i < queues; ++i)
        queueList.push_back({{"letter", i == 0 ? std::string("A") : "Q" + std::to_string(i)},
                             {"name", "File " + std::to_string(i)}});
    vp::Json deskList = vp::Json::array();
    for (int i = 0; i < desks; ++i)
        deskList.push_back({{"name", "Guichet " + std::to_string(i + 1)}});
    vp::Json list = vp::Json::array();
    for (int i = 1; i <= tickets; ++i) {
        list.push_back({{"queue", "A"},
                        {"number", i},
                        {"status", "waiting"},
                        {"label", "A" + std::to_string(i)},
                        {"name", "Visiteur " + std::to_string(i)},
                        {"service", "Passeport"},
                        {"createdMs", 1700000000000LL + i * 1000LL}});
    }
    return {
        {"config", {{"queues", queueList}, {"desks", deskList}}},
        {"tickets", list},
        {"waiting", {{"A", tickets}}},
        {"history", vp::Json::array({{{"queue", "A"}, {"number", mark}, {"desk", "Guichet 1"}}})}};
}

struct Run
{
    const char *what;
    int tickets;
    int queues;
    int desks;
};

struct Figures
{
    vp::bench::Opening opening;
    double refresh = 0; // the longest of the refreshes
    qsizetype widgets = 0;
    qint64 memoryKiB = 0;
};

int shownMark(const vp::QueueAgentScreen *screen)
{
    if (!screen || !screen->state()) return -1;
    const vp::Json &reply = screen->state()->reply();
    const auto history = reply.find("history");
    if (history == reply.end() || !history->is_array() || history->empty()) return -1;
    return history->front().value("number", -1);
}

// The reply's body is written here, outside the figures.
void serve(vp::bench::PlayerThread &player, const vp::Json &reply)
{
    vp::test::FakeReply scripted = vp::test::FakeReply::json(reply);
    player.with([&](vp::test::FakePlayer &fake) {
        fake.setReply("GET", QStringLiteral("/queue"), std::move(scripted));
    });
}

Figures console(vp::bench::PlayerThread &player, const Run &run)
{
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::bench::TabWindow shown;
    vp::Device device;
    device.id = QStringLiteral("bench");
    device.ip = player.host();
    device.port = player.port();
    Figures figures;
    serve(player, ticketsReply(run.tickets, run.queues, run.desks, 0));
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    vp::QueueAgentScreen *screen = nullptr;
    figures.opening = vp::bench::watchOpening(
        [&] {
            screen = new vp::QueueAgentScreen(*services, device, false, kRefreshInterval);
            shown.stack->push(screen);
        },
        [&] { return shownMark(screen) == 0 && !screen->isBusy(); }, &shown.window);
    figures.widgets = screen->findChildren<QWidget *>().size();
    figures.memoryKiB = vp::bench::procStatusKiB("VmRSS:") - before;
    vp::bench::LoopPause pause;
    for (int mark = 1; mark <= kRefreshes; ++mark) {
        serve(player, ticketsReply(run.tickets, run.queues, run.desks, mark));
        pause.start();
        if (!vp::bench::turnUntil([&] { return shownMark(screen) == mark; }, 600000)) {
            std::fprintf(stderr, "the console did not refresh\n");
            std::exit(1);
        }
        figures.refresh = std::max(figures.refresh, pause.stop());
    }
    shown.stack->pop();
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    vp::bench::PlayerThread player;
    // Fonts, styles and icons loaded once, outside the figures.
    console(player, Run{"warm-up", 10, 2, 2});
    std::printf("Queue console: longest event-loop pause (5 ms timer) at the opening and at each "
                "of %d refreshes, and the first frame\n",
                kRefreshes);
    for (const Run &run :
         {Run{"300 waiting tickets", 300, 2, 2}, Run{"1,000 waiting tickets", 1000, 2, 2},
          Run{"20,000 waiting tickets", 20000, 2, 2},
          Run{"hostile: 20,000 tickets, 20,000 queues, 100,000 desks", 20000, 20000, 100000}}) {
        // Alternated, best of 2: the machine is shared.
        const auto worst = [](const Figures &f) { return std::max(f.opening.pauseMs, f.refresh); };
        Figures ours;
        vp::bench::Opening plain;
        for (int i = 0; i < 2; ++i) {
            const Figures o = console(player, run);
            if (i == 0 || worst(o) < worst(ours)) ours = o;
            vp::bench::TabWindow shown;
            plain.keepBest(vp::bench::listViewOpening(shown.stack, run.tickets));
        }
        std::printf("%s\n", run.what);
        std::printf("  console: opening pause %7.1f ms, first frame %7.1f ms, refresh pause %7.1f "
                    "ms, %6lld widgets, %7lld KiB\n",
                    ours.opening.pauseMs, ours.opening.firstFrameMs, ours.refresh,
                    static_cast<long long>(ours.widgets), static_cast<long long>(ours.memoryKiB));
        std::printf("  reference, QListView of %d rows: pause %7.1f ms, first frame %7.1f ms; "
                    "longest pause x%.2f, first frame x%.2f the reference's\n",
                    run.tickets, plain.pauseMs, plain.firstFrameMs, worst(ours) / plain.pauseMs,
                    ours.opening.firstFrameMs / plain.firstFrameMs);
    }
    return 0;
}
