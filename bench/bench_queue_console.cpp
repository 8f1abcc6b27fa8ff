// The queue console of a desk, fed by a fake player on loopback, for replies of every size a
// player may send: 300, 1,000 and 20,000 waiting tickets; a hostile reply of 20,000 tickets,
// 20,000 queues and 100,000 desks; hostile replies of 2,770,000 empty objects in "history" and of
// 650,000 queues counted in "waiting" or in "last"; hostile replies of 2,770,000 empty objects in
// the config's "queues" or "desks"; a valid reply of 7.2 MB whose "tickets" holds 3.6 million
// numbers; and a hostile error, HTTP 500, of 8.3 MB: 2,770,000 empty objects before its message.
//
// Each round of each case runs in a fresh process of its own (this program started again in a
// child mode), so that its peak of memory counts everything the console costs, the fonts, styles
// and icons it loads first included, from a window already shown with the player's replies
// already written. In it: the longest pause of the event loop (the largest gap of a 5 ms timer)
// from the opening until the screen is still (nothing but timers' ticks for 250 ms), the time to
// the first frame that shows the reply (or the error), and the same longest pause for each of
// three refreshes of the console's own timer, from the player's new reply until the screen is
// still again.
//
// The reference, in the same run and alternated with the measure, round by round, each in a fresh
// process too, is the plain Qt way to show the same reply: a QNetworkAccessManager fetches it, a
// QJsonDocument reads it on a worker while the event loop turns, and a QListView over a
// QStringListModel of as many rows as waiting tickets shows it; each refresh fetches, reads and
// shows it again.
//
// Each figure is given for the best and the worst round: a goal such as "no pause over 100 ms"
// is judged by the worst.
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
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStringListModel>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The console's refresh comes this often here rather than every 10 s: the work of each is the
// same, the benchmark only waits less between them.
constexpr auto kRefreshInterval = 1500ms;
constexpr int kRefreshes = 3;
constexpr int kRounds = 3;
constexpr int kTimeoutMs = 600000;

// The reply, told apart from the others by the number of its last call, `mark`.
QByteArray ticketsReply(int tickets, int queues, int desks, int mark)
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
    const vp::Json reply = {
        {"config", {{"queues", queueList}, {"desks", deskList}}},
        {"tickets", list},
        {"waiting", {{"A", tickets}}},
        {"history", vp::Json::array({{{"queue", "A"}, {"number", mark}, {"desk", "Guichet 1"}}})}};
    return QByteArray::fromStdString(reply.dump());
}

// The start of a reply of one queue and one desk whose last call is `mark`.
QByteArray smallReplyStart(int mark)
{
    return R"({"config":{"queues":[{"letter":"A","name":"Accueil"}],)"
           R"("desks":[{"name":"Guichet 1"}]},)"
           R"("history":[{"queue":"A","number":)" +
           QByteArray::number(mark) + R"(,"desk":"Guichet 1"})";
}

// A valid reply whose "tickets" holds `numbers` numbers: two bytes each, "1,".
QByteArray numbersReply(int numbers, int mark)
{
    QByteArray reply = smallReplyStart(mark) + R"(],"waiting":{"A":0},"tickets":[)";
    reply.reserve(reply.size() + 2 * qsizetype(numbers) + 2);
    for (int i = 0; i < numbers; ++i)
        reply.append(i + 1 < numbers ? "1," : "1");
    reply.append("]}");
    return reply;
}

// A reply whose "history" holds `entries` empty objects after the last call.
QByteArray longHistoryReply(int entries, int mark)
{
    QByteArray reply = smallReplyStart(mark);
    reply.reserve(reply.size() + 3 * qsizetype(entries) + 32);
    for (int i = 0; i < entries; ++i)
        reply.append(",{}");
    reply.append(R"(],"waiting":{"A":0}})");
    return reply;
}

// A reply whose `part` ("waiting" or "last") counts `queues` queues: "A", then "Q1", "Q2"…
QByteArray manyCountsReply(const char *part, int queues, int mark)
{
    QByteArray reply = smallReplyStart(mark) + R"(],")" + part + R"(":{"A":3)";
    for (int i = 1; i < queues; ++i)
        reply += R"(,"Q)" + QByteArray::number(i) + R"(":1)";
    reply.append("}}");
    return reply;
}

// A reply whose config's `list` ("queues" or "desks") holds a queue and desk, then `entries`
// empty objects.
QByteArray longConfigReply(const char *list, int entries, int mark)
{
    QByteArray reply =
        R"({"config":{")" + QByteArray(list) + R"(":[{"letter":"A","name":"Guichet 1"})";
    reply.reserve(reply.size() + 3 * qsizetype(entries) + 128);
    for (int i = 0; i < entries; ++i)
        reply.append(",{}");
    reply.append(R"(]},"history":[{"queue":"A","number":)" + QByteArray::number(mark) +
                 R"(,"desk":"Guichet 1"}],"waiting":{"A":0}})");
    return reply;
}

// The text of the error marked `mark`.
QString breakdown(int mark)
{
    return QStringLiteral("panne %1").arg(mark);
}

// An error reply whose "journal" holds `entries` empty objects before its message.
QByteArray longErrorReply(int entries, int mark)
{
    QByteArray reply = R"({"journal":[{})";
    reply.reserve(reply.size() + 3 * qsizetype(entries) + 64);
    for (int i = 1; i < entries; ++i)
        reply.append(",{}");
    reply.append(R"(],"message":")" + breakdown(mark).toUtf8() + R"("})");
    return reply;
}

struct Case
{
    const char *key;
    const char *what;
    // Waiting tickets listed: the rows of the reference's list.
    int rows;
    std::function<QByteArray(int mark)> reply;
    // The player answers HTTP 500, the console shows its message.
    bool error = false;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"t300", "300 waiting tickets", 300,
         [](int mark) { return ticketsReply(300, 2, 2, mark); }},
        {"t1000", "1,000 waiting tickets", 1000,
         [](int mark) { return ticketsReply(1000, 2, 2, mark); }},
        {"t20000", "20,000 waiting tickets", 20000,
         [](int mark) { return ticketsReply(20000, 2, 2, mark); }},
        {"lists", "hostile: 20,000 tickets, 20,000 queues, 100,000 desks", 20000,
         [](int mark) { return ticketsReply(20000, 20000, 100000, mark); }},
        {"history", "hostile: 2,770,000 empty objects in \"history\"", 0,
         [](int mark) { return longHistoryReply(2770000, mark); }},
        {"waiting", "hostile: 650,000 queues counted in \"waiting\"", 0,
         [](int mark) { return manyCountsReply("waiting", 650000, mark); }},
        {"last", "hostile: 650,000 queues counted in \"last\"", 0,
         [](int mark) { return manyCountsReply("last", 650000, mark); }},
        {"queues", "hostile: 2,770,000 empty objects in \"queues\"", 0,
         [](int mark) { return longConfigReply("queues", 2770000, mark); }},
        {"desks", "hostile: 2,770,000 empty objects in \"desks\"", 0,
         [](int mark) { return longConfigReply("desks", 2770000, mark); }},
        {"numbers", "valid reply of 7.2 MB, \"tickets\" holding 3.6 million numbers", 0,
         [](int mark) { return numbersReply(3600000, mark); }},
        {"error", "hostile: HTTP 500 of 8.3 MB, 2,770,000 empty objects before its message", 0,
         [](int mark) { return longErrorReply(2770000, mark); }, true},
    };
    return all;
}

// --- A child: one round of one case, in a fresh process ---

// The figures of one round.
struct Figures
{
    vp::bench::Opening opening;
    std::vector<double> refreshMs;
    long long widgets = 0;
    long long baseKiB = 0;
    long long peakKiB = 0;
};

class Child
{
  public:
    explicit Child(const Case &run) : m_case(run)
    {
        for (int mark = 0; mark <= kRefreshes; ++mark)
            m_replies.push_back(run.reply(mark));
        serve(0);
        QCoreApplication::processEvents();
    }

    // The player answers the reply marked `mark` from now on; it was written beforehand.
    void serve(int mark)
    {
        vp::test::FakeReply scripted =
            vp::test::FakeReply::raw(m_replies.at(mark), m_case.error ? 500 : 200);
        m_player.with([&](vp::test::FakePlayer &fake) {
            fake.setReply("GET", QStringLiteral("/queue"), std::move(scripted));
        });
    }

    Figures console()
    {
        Figures figures;
        startMemory(figures);
        std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
        vp::Device device;
        device.id = QStringLiteral("bench");
        device.ip = m_player.host();
        device.port = m_player.port();
        vp::QueueAgentScreen *screen = nullptr;
        const auto shownMark = [&screen, this] {
            if (!screen) return -1;
            if (m_case.error) {
                for (int mark = 0; mark <= kRefreshes; ++mark) {
                    if (screen->errorText().endsWith(breakdown(mark))) return mark;
                }
                return -1;
            }
            if (!screen->state()) return -1;
            const vp::Json &reply = screen->state()->reply();
            const auto history = reply.find("history");
            if (history == reply.end() || !history->is_array() || history->empty()) return -1;
            return history->front().value("number", -1);
        };
        figures.opening = untilStill(
            [&] {
                screen = new vp::QueueAgentScreen(*services, device, false, kRefreshInterval);
                m_window.stack->push(screen);
            },
            [&] { return shownMark() == 0 && !screen->isBusy(); });
        figures.widgets = screen->findChildren<QWidget *>().size();
        for (int mark = 1; mark <= kRefreshes; ++mark) {
            figures.refreshMs.push_back(
                untilStill([&] { serve(mark); }, [&] { return shownMark() == mark; }).pauseMs);
        }
        figures.peakKiB = vp::bench::procStatusKiB("VmHWM:");
        m_window.stack->pop();
        delete screen;
        return figures;
    }

    Figures reference()
    {
        Figures figures;
        startMemory(figures);
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(m_player.host());
        url.setPort(m_player.port());
        url.setPath(QStringLiteral("/queue"));
        QListView *view = nullptr;
        QJsonDocument shown;
        // Fetches the reply, reads it on a worker, and shows its rows.
        const auto fetch = [&](int mark) {
            QNetworkReply *reply = manager.get(QNetworkRequest(url));
            awaitOrExit([reply] { return reply->isFinished(); });
            QFuture<QJsonDocument> reading = QtConcurrent::run(
                [bytes = reply->readAll()] { return QJsonDocument::fromJson(bytes); });
            reply->deleteLater();
            awaitOrExit([&reading] { return reading.isFinished(); });
            shown = reading.result();
            const QJsonObject read = shown.object();
            const bool right =
                m_case.error ? read.value(QStringLiteral("message")).toString() == breakdown(mark)
                             : read.value(QStringLiteral("history"))
                                       .toArray()
                                       .at(0)
                                       .toObject()
                                       .value(QStringLiteral("number"))
                                       .toInt(-1) == mark;
            if (!right) {
                std::fprintf(stderr, "the reference read another reply\n");
                std::exit(1);
            }
            QStringList rows;
            rows.reserve(m_case.rows);
            for (int i = 0; i < m_case.rows; ++i)
                rows.append(QStringLiteral("Élément n° %1").arg(i));
            if (!view) {
                view = new QListView(m_window.stack);
                view->setUniformItemSizes(true);
                view->setModel(new QStringListModel(view));
                view->setGeometry(m_window.stack->rect());
                view->show();
            }
            static_cast<QStringListModel *>(view->model())->setStringList(rows);
            return mark;
        };
        int fetched = -1;
        figures.opening = untilStill([&] { fetched = fetch(0); }, [&] { return fetched == 0; });
        for (int mark = 1; mark <= kRefreshes; ++mark) {
            // As the console's timer would, the refresh comes a moment after the new reply.
            figures.refreshMs.push_back(untilStill(
                                            [&] {
                                                serve(mark);
                                                QTimer::singleShot(
                                                    0, [&, mark] { fetched = fetch(mark); });
                                            },
                                            [&] { return fetched == mark; })
                                            .pauseMs);
        }
        figures.widgets = view->findChildren<QWidget *>().size() + 1;
        figures.peakKiB = vp::bench::procStatusKiB("VmHWM:");
        delete view;
        return figures;
    }

  private:
    // What the process holds with its window shown and the replies written: the peak counts
    // from there.
    static void startMemory(Figures &figures)
    {
        figures.baseKiB = vp::bench::procStatusKiB("VmRSS:");
        vp::bench::resetPeakRss();
    }

    // Turns the event loop until `done` holds; ends the round when it does not come.
    static void awaitOrExit(const std::function<bool()> &done)
    {
        if (!vp::bench::turnUntil(done, kTimeoutMs, 0)) {
            std::fprintf(stderr, "nothing came within %d ms\n", kTimeoutMs);
            std::exit(1);
        }
    }

    // Calls `start`, then turns the event loop until `ready` holds, draws the window, and turns
    // it until the screen is still: the longest pause of the event loop meanwhile, and the time
    // from `start` to that frame.
    vp::bench::Opening untilStill(const std::function<void()> &start,
                                  const std::function<bool()> &ready)
    {
        return vp::bench::watchOpening(start, ready, &m_window.window, vp::bench::kUntilStill,
                                       kTimeoutMs);
    }

    const Case &m_case;
    std::vector<QByteArray> m_replies;
    vp::bench::PlayerThread m_player;
    vp::bench::TabWindow m_window;
};

int runChild(int argc, char **argv, const Case &run, bool console)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    Figures figures;
    {
        Child child(run);
        figures = console ? child.console() : child.reference();
    }
    std::printf("figures %.3f %.3f %lld %lld %lld", figures.opening.pauseMs,
                figures.opening.firstFrameMs, figures.widgets, figures.baseKiB, figures.peakKiB);
    for (double refresh : figures.refreshMs)
        std::printf(" %.3f", refresh);
    std::printf("\n");
    return 0;
}

// --- The parent: each round of each case in a child, the figures gathered ---

Figures roundOf(const Case &run, const char *role)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--case"), QString::fromLatin1(run.key), QStringLiteral("--role"),
                 QString::fromLatin1(role)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        std::fprintf(stderr, "the %s round of %s failed\n", role, run.key);
        std::exit(1);
    }
    QList<QByteArray> words;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("figures ")) words = line.trimmed().split(' ');
    }
    if (words.size() != 6 + kRefreshes) {
        std::fprintf(stderr, "the %s round of %s said nothing readable\n", role, run.key);
        std::exit(1);
    }
    Figures figures;
    figures.opening.pauseMs = words.at(1).toDouble();
    figures.opening.firstFrameMs = words.at(2).toDouble();
    figures.widgets = words.at(3).toLongLong();
    figures.baseKiB = words.at(4).toLongLong();
    figures.peakKiB = words.at(5).toLongLong();
    for (int i = 0; i < kRefreshes; ++i)
        figures.refreshMs.push_back(words.at(6 + i).toDouble());
    return figures;
}

// The rounds of one side, console or reference.
struct Side
{
    vp::bench::Rounds opening;
    vp::bench::Rounds firstFrame;
    // Each refresh of each round.
    vp::bench::Rounds refresh;
    // The peak over what the process held with its window shown.
    vp::bench::Rounds peakKiB;
    vp::bench::Rounds processPeakKiB;
    long long widgets = 0;

    void add(const Figures &figures)
    {
        opening.add(figures.opening.pauseMs);
        firstFrame.add(figures.opening.firstFrameMs);
        for (double ms : figures.refreshMs)
            refresh.add(ms);
        peakKiB.add(double(figures.peakKiB - figures.baseKiB));
        processPeakKiB.add(double(figures.peakKiB));
        widgets = std::max(widgets, figures.widgets);
    }

    void print(const char *name) const
    {
        std::printf("  %-9s opening pause %7.1f / %7.1f ms, first frame %7.1f / %7.1f ms, "
                    "refresh pause %7.1f / %7.1f ms,\n"
                    "            peak over the shown window %8.0f / %8.0f KiB (process %8.0f / "
                    "%8.0f KiB), %6lld widgets\n",
                    name, opening.best, opening.worst, firstFrame.best, firstFrame.worst,
                    refresh.best, refresh.worst, peakKiB.best, peakKiB.worst, processPeakKiB.best,
                    processPeakKiB.worst, widgets);
    }
};

int runParent(int argc, char **argv, const QString &only)
{
    QCoreApplication app(argc, argv);
    std::printf("Queue console: each round in a fresh process; longest event-loop pause (5 ms "
                "timer) from the opening, and from each of %d refreshes, until the screen is "
                "still; best / worst of %d rounds\n",
                kRefreshes, kRounds);
    for (const Case &run : cases()) {
        if (!only.isEmpty() && only != QLatin1String(run.key)) continue;
        Side console;
        Side reference;
        // Alternated: the machine is shared.
        for (int round = 0; round < kRounds; ++round) {
            console.add(roundOf(run, "console"));
            reference.add(roundOf(run, "reference"));
        }
        std::printf("%s\n", run.what);
        console.print("console");
        reference.print("reference");
        const double worstPause = std::max(console.opening.worst, console.refresh.worst);
        const double referencePause = std::max(reference.opening.worst, reference.refresh.worst);
        std::printf("  worst pause x%.2f the reference's worst, worst peak x%.2f the "
                    "reference's worst\n",
                    worstPause / referencePause, console.peakKiB.worst / reference.peakKiB.worst);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

// Without arguments, every case; "--case KEY" alone, that case only; with "--role", one round in
// this process (the child mode).
int main(int argc, char **argv)
{
    QString only;
    const char *role = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--case") == 0) only = QString::fromLatin1(argv[i + 1]);
        if (std::strcmp(argv[i], "--role") == 0) role = argv[i + 1];
    }
    if (!role) return runParent(argc, argv, only);
    for (const Case &run : cases()) {
        if (only == QLatin1String(run.key))
            return runChild(argc, argv, run, std::strcmp(role, "console") == 0);
    }
    std::fprintf(stderr, "no case %s\n", qPrintable(only));
    return 1;
}
