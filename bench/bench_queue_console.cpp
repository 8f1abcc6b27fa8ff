// The queue console of a desk, fed by a fake player on loopback: 300, 1,000 and 20,000 waiting
// tickets, then a hostile reply of 20,000 tickets, 20,000 queues and 100,000 desks. For each, the
// longest pause of the event loop (the largest gap of a 5 ms timer) from the opening to a while
// after the console shows the queue, the time to that first frame, and the longest pause while it
// takes each of three refreshes of its own timer, with the widgets it made and the memory it
// took. The reference, in the same run and alternated with the measure, is the same list done the
// plain Qt way: a QListView over a QStringListModel of as many rows as tickets, made and shown.
//
// Then a valid reply of 7.2 MB whose "tickets" holds 3.6 million numbers: the longest pause and
// the peak of memory, against Qt's own reading of the same reply, a QJsonDocument parsed on a
// worker while the event loop turns.
//
// Each figure is given for the best and the worst of the rounds: a goal such as "no pause over
// 100 ms" is judged by the worst.
//
// The player serves from a thread of its own, as a player on the network would: writing its
// reply is not the console's work.
#include "app_services.h"
#include "best_of.h"
#include "loop_pause.h"
#include "models/players/device.h"
#include "offscreen.h"
#include "player_thread.h"
#include "process_memory.h"
#include "support/fake_services.h"
#include "support/numbered.h"
#include "tab_window.h"
#include "ui/kit/screen_stack.h"
#include "ui/queue/queue_agent_screen.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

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
        queueList.push_back({{"letter", i == 0 ? std::string("A") : vp::test::numbered("Q", i)},
                             {"name", "File " + std::to_string(i)}});
    vp::Json deskList = vp::Json::array();
    for (int i = 0; i < desks; ++i)
        deskList.push_back({{"name", "Guichet " + std::to_string(i + 1)}});
    vp::Json list = vp::Json::array();
    for (int i = 1; i <= tickets; ++i) {
        list.push_back({{"queue", "A"},
                        {"number", i},
                        {"status", "waiting"},
                        {"label", vp::test::numbered("A", i)},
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

void serve(vp::bench::PlayerThread &player, QByteArray reply)
{
    vp::test::FakeReply scripted = vp::test::FakeReply::raw(std::move(reply));
    player.with([&](vp::test::FakePlayer &fake) {
        fake.setReply("GET", QStringLiteral("/queue"), std::move(scripted));
    });
}

// The reply's body is written here, outside the figures.
void serve(vp::bench::PlayerThread &player, const vp::Json &reply)
{
    serve(player, QByteArray::fromStdString(reply.dump()));
}

// A valid reply whose "tickets" holds `numbers` numbers: two bytes each, "1,".
QByteArray numbersReply(int numbers, int mark)
{
    QByteArray reply = R"({"config":{"queues":[{"letter":"A","name":"Accueil"}],)"
                       R"("desks":[{"name":"Guichet 1"}]},"waiting":{"A":0},)"
                       R"("history":[{"queue":"A","number":)" +
                       QByteArray::number(mark) + R"(,"desk":"Guichet 1"}],"tickets":[)";
    reply.reserve(reply.size() + 2 * qsizetype(numbers) + 2);
    for (int i = 0; i < numbers; ++i)
        reply.append(i + 1 < numbers ? "1," : "1");
    reply.append("]}");
    return reply;
}

// Opens a console on `device`, waits until it shows the reply marked `mark`, and hands it over.
vp::QueueAgentScreen *openConsole(vp::AppServices &services, vp::bench::TabWindow &shown,
                                  const vp::Device &device, vp::bench::Opening *opening)
{
    vp::QueueAgentScreen *screen = nullptr;
    *opening = vp::bench::watchOpening(
        [&] {
            screen = new vp::QueueAgentScreen(services, device, false, kRefreshInterval);
            shown.stack->push(screen);
        },
        [&] { return shownMark(screen) == 0 && !screen->isBusy(); }, &shown.window);
    return screen;
}

// The longest pause while the console takes each of kRefreshes refreshes, the reply of refresh
// `mark` given by `serveMark`.
double refreshes(vp::QueueAgentScreen *screen, const std::function<void(int mark)> &serveMark)
{
    double longest = 0;
    vp::bench::LoopPause pause;
    for (int mark = 1; mark <= kRefreshes; ++mark) {
        serveMark(mark);
        pause.start();
        if (!vp::bench::turnUntil([&] { return shownMark(screen) == mark; }, 600000)) {
            std::fprintf(stderr, "the console did not refresh\n");
            std::exit(1);
        }
        longest = std::max(longest, pause.stop());
    }
    return longest;
}

void closeConsole(vp::bench::TabWindow &shown, vp::QueueAgentScreen *screen)
{
    shown.stack->pop();
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

vp::Device benchDevice(vp::bench::PlayerThread &player)
{
    vp::Device device;
    device.id = QStringLiteral("bench");
    device.ip = player.host();
    device.port = player.port();
    return device;
}

Figures console(vp::bench::PlayerThread &player, const Run &run)
{
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::bench::TabWindow shown;
    Figures figures;
    serve(player, ticketsReply(run.tickets, run.queues, run.desks, 0));
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    vp::QueueAgentScreen *screen =
        openConsole(*services, shown, benchDevice(player), &figures.opening);
    figures.widgets = screen->findChildren<QWidget *>().size();
    figures.memoryKiB = vp::bench::procStatusKiB("VmRSS:") - before;
    figures.refresh = refreshes(screen, [&](int mark) {
        serve(player, ticketsReply(run.tickets, run.queues, run.desks, mark));
    });
    closeConsole(shown, screen);
    return figures;
}

// One round of the reply of numbers: the longest pause from the opening to the last refresh, and
// the peak of memory over what the process held before, in KiB.
struct NumbersRound
{
    double pauseMs = 0;
    qint64 peakKiB = 0;
};

NumbersRound numbersConsole(vp::bench::PlayerThread &player, int numbers)
{
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::bench::TabWindow shown;
    serve(player, numbersReply(numbers, 0));
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    vp::bench::resetPeakRss();
    vp::bench::Opening opening;
    vp::QueueAgentScreen *screen = openConsole(*services, shown, benchDevice(player), &opening);
    // The reply of the next refresh is written by the player outside the figures: the peak is
    // read before each and kept.
    qint64 peak = vp::bench::procStatusKiB("VmHWM:");
    const double refresh = refreshes(screen, [&](int mark) {
        peak = std::max(peak, vp::bench::procStatusKiB("VmHWM:"));
        serve(player, numbersReply(numbers, mark));
        vp::bench::resetPeakRss();
    });
    peak = std::max(peak, vp::bench::procStatusKiB("VmHWM:"));
    closeConsole(shown, screen);
    return {std::max(opening.pauseMs, refresh), peak - before};
}

// The reference: Qt's own reading of the same reply, a QJsonDocument parsed on a worker while the
// event loop turns.
NumbersRound qtReading(int numbers)
{
    const QByteArray reply = numbersReply(numbers, 0);
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    vp::bench::resetPeakRss();
    vp::bench::LoopPause pause;
    pause.start();
    QFuture<qsizetype> reading = QtConcurrent::run([&reply] {
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        return document.object().value(QStringLiteral("tickets")).toArray().size();
    });
    if (!vp::bench::turnUntil([&] { return reading.isFinished(); }, 600000)) std::exit(1);
    const double longest = pause.stop();
    if (reading.result() != numbers) {
        std::fprintf(stderr, "Qt read %lld numbers\n", static_cast<long long>(reading.result()));
        std::exit(1);
    }
    return {longest, vp::bench::procStatusKiB("VmHWM:") - before};
}

void printNumbers(vp::bench::PlayerThread &player)
{
    constexpr int kNumbers = 3'600'000;
    constexpr int kRounds = 3;
    vp::bench::Rounds pause;
    vp::bench::Rounds peak;
    vp::bench::Rounds qtPause;
    vp::bench::Rounds qtPeak;
    for (int i = 0; i < kRounds; ++i) {
        const NumbersRound ours = numbersConsole(player, kNumbers);
        pause.add(ours.pauseMs);
        peak.add(double(ours.peakKiB));
        const NumbersRound qt = qtReading(kNumbers);
        qtPause.add(qt.pauseMs);
        qtPeak.add(double(qt.peakKiB));
    }
    std::printf("valid reply of %.1f MB, \"tickets\" holding %d numbers; %d rounds, best / worst\n",
                double(numbersReply(kNumbers, 0).size()) / 1e6, kNumbers, kRounds);
    std::printf("  console, opening and %d refreshes: longest pause %7.1f / %7.1f ms, peak "
                "%7.0f / %7.0f KiB\n",
                kRefreshes, pause.best, pause.worst, peak.best, peak.worst);
    std::printf("  reference, QJsonDocument on a worker: longest pause %7.1f / %7.1f ms, peak "
                "%7.0f / %7.0f KiB\n",
                qtPause.best, qtPause.worst, qtPeak.best, qtPeak.worst);
    std::printf("  worst pause x%.2f the reference's worst, worst peak x%.2f\n",
                pause.worst / qtPause.worst, peak.worst / qtPeak.worst);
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
        // Alternated, 2 rounds: the machine is shared. The figures are those of the round of
        // the shortest pause; the pauses are given for the best and the worst round.
        const auto worst = [](const Figures &f) { return std::max(f.opening.pauseMs, f.refresh); };
        Figures ours;
        vp::bench::Rounds ourPauses;
        vp::bench::Opening plain;
        vp::bench::Rounds plainPauses;
        for (int i = 0; i < 2; ++i) {
            const Figures o = console(player, run);
            ourPauses.add(worst(o));
            if (i == 0 || worst(o) < worst(ours)) ours = o;
            vp::bench::TabWindow shown;
            const vp::bench::Opening p = vp::bench::listViewOpening(shown.stack, run.tickets);
            plainPauses.add(p.pauseMs);
            plain.keepBest(p);
        }
        std::printf("%s\n", run.what);
        std::printf("  console: opening pause %7.1f ms, first frame %7.1f ms, refresh pause %7.1f "
                    "ms, %6lld widgets, %7lld KiB\n",
                    ours.opening.pauseMs, ours.opening.firstFrameMs, ours.refresh,
                    static_cast<long long>(ours.widgets), static_cast<long long>(ours.memoryKiB));
        std::printf("  longest pause, best / worst round: console %7.1f / %7.1f ms, reference "
                    "%7.1f / %7.1f ms\n",
                    ourPauses.best, ourPauses.worst, plainPauses.best, plainPauses.worst);
        std::printf("  reference, QListView of %d rows: pause %7.1f ms, first frame %7.1f ms; "
                    "longest pause x%.2f (worst x%.2f), first frame x%.2f the reference's\n",
                    run.tickets, plain.pauseMs, plain.firstFrameMs, worst(ours) / plain.pauseMs,
                    ourPauses.worst / plainPauses.worst,
                    ours.opening.firstFrameMs / plain.firstFrameMs);
    }
    printNumbers(player);
    return 0;
}
