// Paging through a Canva account of 2,000 designs, 50 at a time, in the Canva design dialog: the
// maker's service is the tests' fake on loopback (TLS), each "Afficher plus" asks for the next
// page and the grid grows by 50 cards. The reference is nlohmann::ordered_json::parse of the same
// 40 replies in the same run: the ratio is what the exchange, reading the designs and the cards
// cost over reading the JSON alone. A heartbeat timer of 1 ms reports the longest pause of the
// event loop while the pages come: whether anything grows with the list. Prints the times, the
// ratio and the pause.
#include "app_services.h"
#include "models/canva_connection.h"
#include "offscreen.h"
#include "services/canva_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_services.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/social/canva_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kDesigns = 2000;
constexpr int kPerPage = 50;
constexpr int kPages = kDesigns / kPerPage;

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The reply of page `page` (from 0): 50 designs and the token of the next page, but the last.
QByteArray pageReply(int page)
{
    vp::Json items = vp::Json::array();
    for (int i = page * kPerPage; i < (page + 1) * kPerPage; ++i) {
        items.push_back({{"id", "DAF" + std::to_string(100000 + i)},
                         {"title", "Affiche de la semaine n° " + std::to_string(i)},
                         {"thumbnail", ""},
                         {"width", i % 3 ? 1920 : 1080},
                         {"height", i % 3 ? 1080 : 1920},
                         {"pages", 1 + i % 7},
                         {"updatedAt", 1760000000 - i * 3600}});
    }
    vp::Json body = {{"items", items}};
    if (page + 1 < kPages) body["continuation"] = "page-" + std::to_string(page + 1);
    return QByteArray::fromStdString(body.dump());
}

QWidget *shown(QWidget *dialog, const QString &name)
{
    for (QWidget *child : dialog->findChildren<QWidget *>(name)) {
        if (child->isVisibleTo(dialog)) return child;
    }
    return nullptr;
}

int cardCount(QWidget *dialog)
{
    static QPointer<QWidget> grid;
    if (!grid) grid = dialog->findChild<QWidget *>(QStringLiteral("canvaGrid"));
    return grid && grid->layout() ? grid->layout()->count() : 0;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);

    QList<QByteArray> replies;
    for (int page = 0; page < kPages; ++page)
        replies.append(pageReply(page));

    double parseMs = 1e300;
    std::size_t parsed = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        parsed = 0;
        for (const QByteArray &reply : replies) {
            const auto json = nlohmann::ordered_json::parse(reply.constBegin(), reply.constEnd());
            parsed += json["items"].size();
        }
        parseMs = std::min(parseMs, msSince(timer));
    }

    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::test::FakeMakerService service;
    services->makerClients = vp::MakerClients::withOptions(service.options());
    vp::test::awaitTask(
        vp::CanvaApi::save(services->connectionStore,
                           vp::CanvaConnection{QStringLiteral("c1"), QStringLiteral("secret")}));
    service.reply("/canva/status", vp::test::WebReply::json({{"state", "connected"}}));
    // Each request gets the page its token names.
    vp::test::FakeWebHost &host = service.host();
    service.reply("/canva/designs",
                  vp::test::WebReply::raw(replies.first(), 200, "application/json; charset=utf-8"));
    QObject::connect(&host, &vp::test::FakeWebHost::requestReceived, &host, [&](int index) {
        const vp::Json body =
            vp::Json::parse(host.requests().at(index).body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.contains("continuation")) return;
        const int page = std::stoi(body["continuation"].get<std::string>().substr(5));
        service.reply("/canva/designs", vp::test::WebReply::raw(replies.at(page), 200,
                                                                "application/json; charset=utf-8"));
    });

    QMainWindow window;
    window.resize(1000, 900);
    window.show();
    QCoreApplication::processEvents();

    vp::CanvaDialog::Options options = vp::CanvaDialog::optionsFrom(*services);
    QCoro::Task<std::optional<vp::PlaylistItem>> dialogTask =
        vp::CanvaDialog::show(&window, options, std::nullopt);
    QWidget *dialog = vp::OverlayDialog::topmost();
    if (!dialog) {
        std::fprintf(stderr, "the dialog did not open\n");
        return 1;
    }

    QElapsedTimer heartbeat;
    double longestPause = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, &beat, [&] {
        longestPause = std::max(longestPause, msSince(heartbeat));
        heartbeat.restart();
    });

    QElapsedTimer first;
    first.start();
    while (cardCount(dialog) < kPerPage && first.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const double firstMs = msSince(first);

    QElapsedTimer paging;
    paging.start();
    heartbeat.start();
    beat.start();
    int asked = 1;
    // The pages' times, from the press of "Afficher plus" to the cards of the page in the grid.
    QList<double> pageMs;
    QElapsedTimer page;
    while (cardCount(dialog) < kDesigns && paging.elapsed() < 300000) {
        if (cardCount(dialog) == asked * kPerPage) {
            if (auto *more =
                    qobject_cast<QAbstractButton *>(shown(dialog, QStringLiteral("canvaMore")))) {
                if (asked > 1) pageMs.append(msSince(page));
                ++asked;
                page.start();
                more->click();
            }
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    window.repaint();
    const double pagingMs = msSince(paging);
    pageMs.append(msSince(page));
    auto mean = [&](qsizetype from, qsizetype count) {
        double sum = 0;
        for (qsizetype i = from; i < from + count; ++i)
            sum += pageMs.at(i);
        return sum / double(count);
    };
    beat.stop();

    const int cards = cardCount(dialog);
    std::printf("Canva account of %d designs, %d pages of %d\n", kDesigns, kPages, kPerPage);
    std::printf("  ordered_json::parse of the %d replies: %8.1f ms (%zu designs)\n", kPages,
                parseMs, parsed);
    std::printf("  first page in the grid:                %8.1f ms\n", firstMs);
    std::printf("  \"Afficher plus\" to the last page:      %8.1f ms  (x%.1f the parse)\n",
                pagingMs, parseMs > 0 ? pagingMs / parseMs : 0.0);
    std::printf("  longest event-loop pause while paging: %8.1f ms\n", longestPause);
    std::printf("  a page among the first ten:            %8.1f ms, among the last ten: %.1f ms\n",
                mean(0, 10), mean(pageMs.size() - 10, 10));
    std::printf("  cards in the grid: %d\n", cards);
    if (auto *overlay = qobject_cast<vp::OverlayDialog *>(dialog)) overlay->reject();
    QCoreApplication::processEvents();
    return cards == kDesigns ? 0 : 1;
}
