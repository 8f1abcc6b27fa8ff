// The Canva design dialog on large accounts; the maker's service is the tests' fake on loopback
// (TLS).
//
// First, one answer of 2,000, 5,000 and then 10,000 designs: the measure is the longest pause of
// the event loop (a 5 ms timer's largest gap) from the dialog's opening to its first cards drawn;
// the reference is the longest pause while a plain list of as many labels is built once and shown,
// in the same run, alternated with the measure.
//
// Then paging through 10,000 designs 50 at a time: each "Afficher plus" asks for the next page
// and the list grows by 50 cards. It prints the longest pause while paging, and what a page costs,
// from the press to its answer in the list, among the first ten pages and among the last ten: a
// later page should cost no more than an early one. The reference there is
// nlohmann::ordered_json::parse of the same 200 replies.
#include "app_services.h"
#include "loop_pause.h"
#include "models/accounts/canva_connection.h"
#include "offscreen.h"
#include "services/accounts/canva_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_services.h"
#include "support/numbered.h"
#include "ui/item_dialogs/social/canva_dialog.h"
#include "ui/kit/overlay_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kPerPage = 50;
constexpr int kPagedDesigns = 10000;
constexpr int kPages = kPagedDesigns / kPerPage;

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Designs `from` to `to` (excluded), and the token of the next page when `next` is not empty.
QByteArray reply(int from, int to, const std::string &next)
{
    vp::Json items = vp::Json::array();
    // Short entries: 10,000 of them still fit in an answer the client reads whole.
    for (int i = from; i < to; ++i) {
        items.push_back({{"id", vp::test::numbered("D", i)},
                         {"title", "Affiche n° " + std::to_string(i)},
                         {"width", i % 3 ? 1920 : 1080},
                         {"height", i % 3 ? 1080 : 1920},
                         {"pages", 1 + i % 7}});
    }
    vp::Json body = {{"items", items}};
    if (!next.empty()) body["continuation"] = next;
    return QByteArray::fromStdString(body.dump());
}

QWidget *shown(QWidget *dialog, const QString &name)
{
    for (QWidget *child : dialog->findChildren<QWidget *>(name)) {
        if (child->isVisibleTo(dialog)) return child;
    }
    return nullptr;
}

int cardsMade(QWidget *dialog)
{
    return int(
        dialog->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^canvaDesign_")))
            .size());
}

struct Bench
{
    Bench()
    {
        services->makerClients = vp::MakerClients::withOptions(service.options());
        vp::test::awaitTask(vp::CanvaApi::save(
            services->connectionStore,
            vp::CanvaConnection{QStringLiteral("c1"), QStringLiteral("secret")}));
        service.reply("/canva/status", vp::test::WebReply::json({{"state", "connected"}}));
        window.resize(1000, 900);
        window.show();
        QCoreApplication::processEvents();
    }

    void answerWith(const QByteArray &body)
    {
        service.reply("/canva/designs",
                      vp::test::WebReply::raw(body, 200, "application/json; charset=utf-8"));
    }

    QWidget *openDialog()
    {
        task.emplace(
            vp::CanvaDialog::show(&window, vp::CanvaDialog::optionsFrom(*services), std::nullopt));
        QWidget *dialog = vp::OverlayDialog::topmost();
        if (!dialog) {
            std::fprintf(stderr, "the dialog did not open\n");
            std::exit(1);
        }
        return dialog;
    }

    void closeDialog(QWidget *dialog)
    {
        if (auto *overlay = qobject_cast<vp::OverlayDialog *>(dialog)) overlay->reject();
        vp::bench::turnUntil([] { return false; }, 0, 50);
        task.reset();
    }

    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::test::FakeMakerService service;
    QMainWindow window;
    std::optional<QCoro::Task<std::optional<vp::PlaylistItem>>> task;
};

// One answer of `designs`: the longest pause from the opening to the first cards drawn.
double openOnOneAnswer(Bench &bench, int designs, int &made)
{
    const QByteArray body = reply(0, designs, {});
    if (body.size() > bench.service.options().maxAnswerBytes) {
        std::fprintf(stderr, "the answer of %d designs is larger than the client reads\n", designs);
        std::exit(1);
    }
    bench.answerWith(body);
    vp::bench::LoopPause pause;
    pause.start();
    QWidget *dialog = bench.openDialog();
    if (!vp::bench::turnUntil([&] { return cardsMade(dialog) > 0; }, 600000)) {
        std::fprintf(stderr, "no card came\n");
        std::exit(1);
    }
    const double longest = pause.stop();
    made = cardsMade(dialog);
    bench.closeDialog(dialog);
    return longest;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    Bench bench;

    std::printf("Canva designs in one answer: longest event-loop pause (5 ms timer) from the "
                "opening to the first cards drawn\n");
    for (const int designs : {2000, 5000, 10000}) {
        double dialogMs = 1e300;
        double plainMs = 1e300;
        int made = 0;
        for (int run = 0; run < 3; ++run) {
            dialogMs = std::min(dialogMs, openOnOneAnswer(bench, designs, made));
            plainMs = std::min(plainMs, vp::bench::plainListPause(&bench.window, designs));
        }
        std::printf("  %6d designs: dialog %8.1f ms, plain list of as many labels %8.1f ms "
                    "(x%.3f), cards made %d\n",
                    designs, dialogMs, plainMs, plainMs > 0 ? dialogMs / plainMs : 0.0, made);
    }

    QList<QByteArray> replies;
    for (int page = 0; page < kPages; ++page) {
        replies.append(reply(page * kPerPage, (page + 1) * kPerPage,
                             page + 1 < kPages ? "page-" + std::to_string(page + 1) : ""));
    }
    double parseMs = 1e300;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::size_t parsed = 0;
        for (const QByteArray &one : replies) {
            const auto json = nlohmann::ordered_json::parse(one.constBegin(), one.constEnd());
            parsed += json["items"].size();
        }
        parseMs = std::min(parseMs, msSince(timer));
        if (parsed != std::size_t(kPagedDesigns)) return 1;
    }

    // Each request gets the page its token names.
    vp::test::FakeWebHost &host = bench.service.host();
    bench.answerWith(replies.first());
    QObject::connect(&host, &vp::test::FakeWebHost::requestReceived, &host, [&](int index) {
        const vp::Json body =
            vp::Json::parse(host.requests().at(index).body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.contains("continuation")) return;
        const int page = std::stoi(body["continuation"].get<std::string>().substr(5));
        bench.answerWith(replies.at(page));
    });
    QWidget *dialog = bench.openDialog();
    vp::bench::turnUntil([&] { return cardsMade(dialog) > 0; }, 20000, 0);

    // The pages' times, from the press of "Afficher plus" to the next page's answer in the list.
    QList<double> pageMs;
    vp::bench::LoopPause pause;
    pause.start();
    QElapsedTimer paging;
    paging.start();
    for (int page = 1; page < kPages && paging.elapsed() < 600000; ++page) {
        auto *more = qobject_cast<QAbstractButton *>(shown(dialog, QStringLiteral("canvaMore")));
        if (!more) break;
        // The answer draws the list's end again: the button pressed goes.
        const QPointer<QAbstractButton> pressed(more);
        QElapsedTimer one;
        one.start();
        more->click();
        vp::bench::turnUntil(
            [&] {
                return (!pressed || !pressed->isVisibleTo(dialog)) &&
                       !shown(dialog, QStringLiteral("canvaListing"));
            },
            20000, 0);
        pageMs.append(msSince(one));
    }
    const double pagingMs = msSince(paging);
    const double longest = pause.stop();
    auto mean = [&](qsizetype from, qsizetype count) {
        double sum = 0;
        for (qsizetype i = from; i < from + count; ++i)
            sum += pageMs.at(i);
        return sum / double(count);
    };
    const bool allPages =
        pageMs.size() == kPages - 1 && !shown(dialog, QStringLiteral("canvaMore"));
    std::printf("Paging through %d designs, %d pages of %d\n", kPagedDesigns, kPages, kPerPage);
    std::printf("  ordered_json::parse of the %d replies: %8.1f ms\n", kPages, parseMs);
    std::printf("  \"Afficher plus\" to the last page:      %8.1f ms  (x%.1f the parse)\n",
                pagingMs, parseMs > 0 ? pagingMs / parseMs : 0.0);
    std::printf("  longest event-loop pause while paging: %8.1f ms\n", longest);
    if (pageMs.size() >= 20) {
        std::printf("  a page among the first ten:            %8.1f ms, among the last ten: %.1f "
                    "ms\n",
                    mean(0, 10), mean(pageMs.size() - 10, 10));
    }
    std::printf("  cards made at the end: %d\n", cardsMade(dialog));
    bench.closeDialog(dialog);
    return allPages ? 0 : 1;
}
