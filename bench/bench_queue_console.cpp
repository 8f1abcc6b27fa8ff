// The queue console of a desk, fed by a fake player on loopback: 1,000 and 20,000 waiting
// tickets, then a hostile reply of 20,000 tickets, 20,000 queues and 100,000 desks. For each, the
// longest pause of the event loop (the largest gap of a 5 ms timer) while the console shows its
// first frame and while it takes a refresh, the widgets it made and the memory it took. The
// reference, in the same run, is a plain list of as many labels built once and drawn: what a
// console that made a row per ticket would cost at least.
#include "app_services.h"
#include "models/device.h"
#include "offscreen.h"
#include "process_memory.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/kit/screen_stack.h"
#include "ui/queue/queue_agent_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace std::chrono_literals;

// The largest gap between two turns of a 5 ms timer while `work` runs in the event loop, until
// `done` holds.
struct Pause
{
    double longestMs = 0;
    double totalMs = 0;
};

Pause measure(const std::function<void()> &work, const std::function<bool()> &done)
{
    Pause pause;
    QElapsedTimer total;
    QElapsedTimer since;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        pause.longestMs = std::max(pause.longestMs, double(since.nsecsElapsed()) / 1e6);
        since.restart();
    });
    total.start();
    since.start();
    tick.start();
    QTimer::singleShot(0, work);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The turns after the last reply: the frame drawn, the rows left behind deleted.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    pause.longestMs = std::max(pause.longestMs, double(since.nsecsElapsed()) / 1e6);
    pause.totalMs = double(total.nsecsElapsed()) / 1e6;
    return pause;
}

vp::Json ticketsReply(int tickets, int queues, int desks)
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
    return {{"config", {{"queues", queueList}, {"desks", deskList}}},
            {"tickets", list},
            {"waiting", {{"A", tickets}}},
            {"history", vp::Json::array({{{"queue", "A"}, {"number", 0}, {"desk", "Guichet 1"}}})}};
}

struct Figures
{
    Pause first;
    Pause refresh;
    qsizetype widgets = 0;
    qint64 memoryKiB = 0;
};

Figures console(const vp::Json &reply)
{
    vp::test::FakePlayer player;
    player.setReply("GET", QStringLiteral("/queue"), vp::test::FakeReply::json(reply));
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::bench::TabWindow shown;
    vp::Device device;
    device.id = QStringLiteral("bench");
    device.ip = player.host();
    device.port = player.port();
    Figures figures;
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    vp::QueueAgentScreen *screen = nullptr;
    figures.first = measure(
        [&] {
            screen = new vp::QueueAgentScreen(*services, device, false, 1h);
            shown.stack->push(screen);
        },
        [&] { return screen && screen->state().has_value() && !screen->isBusy(); });
    shown.window.repaint();
    figures.widgets = screen->findChildren<QWidget *>().size();
    figures.memoryKiB = vp::bench::procStatusKiB("VmRSS:") - before;
    const int answered = player.answeredCount();
    figures.refresh = measure([&] { screen->send(std::nullopt, true); },
                              [&] { return player.answeredCount() > answered; });
    shown.window.repaint();
    shown.stack->pop();
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

Figures reference(int count)
{
    vp::bench::TabWindow shown;
    Figures figures;
    const qint64 before = vp::bench::procStatusKiB("VmRSS:");
    QScrollArea *scroll = nullptr;
    figures.first = measure(
        [&] {
            scroll = new QScrollArea;
            auto *list = new QWidget;
            auto *column = new QVBoxLayout(list);
            for (int i = 1; i <= count; ++i)
                column->addWidget(new QLabel(QStringLiteral("A%1").arg(i), list));
            scroll->setWidget(list);
            scroll->setWidgetResizable(true);
            shown.stack->push(scroll);
        },
        [&] { return scroll != nullptr; });
    shown.window.repaint();
    figures.widgets = scroll->findChildren<QWidget *>().size();
    figures.memoryKiB = vp::bench::procStatusKiB("VmRSS:") - before;
    shown.stack->pop();
    delete scroll;
    return figures;
}

void print(const char *what, const Figures &ours, const Figures &plain)
{
    std::printf("%s\n", what);
    std::printf("  console:   first frame longest pause %7.1f ms (over %7.1f ms), refresh longest "
                "pause %7.1f ms, %6lld widgets, %7lld KiB\n",
                ours.first.longestMs, ours.first.totalMs, ours.refresh.longestMs,
                static_cast<long long>(ours.widgets), static_cast<long long>(ours.memoryKiB));
    std::printf("  reference: labels built once, longest pause %7.1f ms, %6lld widgets, %7lld "
                "KiB\n",
                plain.first.longestMs, static_cast<long long>(plain.widgets),
                static_cast<long long>(plain.memoryKiB));
    std::printf("  longest pause x%.2f the reference's\n",
                std::max(ours.first.longestMs, ours.refresh.longestMs) / plain.first.longestMs);
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    // Fonts, styles and icons loaded once, outside the figures.
    console(ticketsReply(10, 2, 2));
    reference(10);
    struct Run
    {
        const char *what;
        int tickets;
        int queues;
        int desks;
    };
    for (const Run &run :
         {Run{"1,000 waiting tickets", 1000, 2, 2}, Run{"20,000 waiting tickets", 20000, 2, 2},
          Run{"hostile: 20,000 tickets, 20,000 queues, 100,000 desks", 20000, 20000, 100000}}) {
        // Alternated, best of 2: the machine is shared.
        Figures ours;
        Figures plain;
        for (int i = 0; i < 2; ++i) {
            const Figures o = console(ticketsReply(run.tickets, run.queues, run.desks));
            const Figures p = reference(run.tickets);
            if (i == 0 || o.first.longestMs + o.refresh.longestMs <
                              ours.first.longestMs + ours.refresh.longestMs)
                ours = o;
            if (i == 0 || p.first.longestMs < plain.first.longestMs) plain = p;
        }
        print(run.what, ours, plain);
    }
    return 0;
}
