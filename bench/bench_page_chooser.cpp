// The Page chooser of the social accounts screen on a status answer of 2,000, 10,000 and then
// 40,000 Pages (the chooser offers the first 10,000 and says so): the maker's service is the tests'
// fake on loopback (TLS), the saved link names no Page of the answer, so the chooser opens as soon
// as the screen has read it. The measure is the longest pause of the event loop from the screen's
// opening until the screen is still once the chooser is drawn, and the time to that first frame;
// the reference is the same list done the plain Qt way, a QListView over a QStringListModel of as
// many rows as Pages, made and shown in the same run, timed the same way and alternated with the
// measure. Prints both at their best and worst round, their ratios, and the entries that exist.
#include "app_services.h"
#include "loop_pause.h"
#include "offscreen.h"
#include "services/accounts/meta_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_services.h"
#include "support/numbered.h"
#include "tab_window.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/social/social_accounts_screen.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The Pages are short, one in four named and one in ten with Instagram, so that 40,000 of them
// still fit in an answer the client reads whole.
vp::Json statusWith(int pages)
{
    vp::Json list = vp::Json::array();
    for (int i = 0; i < pages; ++i) {
        vp::Json page = {{"id", vp::test::numbered("p", i)}};
        if (i % 4 == 0) page["name"] = "Mairie n° " + std::to_string(i);
        if (i % 10 == 0) page["instagram"] = vp::test::numbered("m", i);
        list.push_back(page);
    }
    return {{"state", "connected"}, {"pages", list}, {"page", "none"}};
}

vp::OverlayDialog *chooser()
{
    vp::OverlayDialog *dialog = vp::OverlayDialog::topmost();
    return dialog && dialog->objectName() == QLatin1String("metaPageChooser") ? dialog : nullptr;
}

struct Opening
{
    vp::bench::Opening shown;
    int entries = 0;
};

// Opens the screen, waits for the chooser, then closes both.
Opening openChooser(vp::AppServices &services, vp::bench::TabWindow &window)
{
    vp::test::awaitTask(vp::MetaApi::save(
        services.connectionStore,
        vp::MetaConnection{QStringLiteral("k1"), QStringLiteral("ks"), std::nullopt}));
    Opening opening;
    vp::SocialAccountsScreen *screen = nullptr;
    opening.shown = vp::bench::watchOpening(
        [&] {
            screen = new vp::SocialAccountsScreen(vp::SocialAccountsScreen::optionsFrom(services));
            window.stack->push(screen);
        },
        [] { return chooser() != nullptr; }, &window.window, vp::bench::kUntilStill);
    opening.entries =
        int(chooser()
                ->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^metaPage_\\d+$")))
                .size());
    chooser()->reject();
    window.stack->pop(screen);
    vp::bench::turnUntil([] { return false; }, 0, 50);
    return opening;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::test::FakeMakerService service;
    services->makerClients = vp::MakerClients::withOptions(service.options());
    service.reply("/tiktok/status", vp::test::WebReply::json({{"state", "waiting"}}));
    vp::bench::TabWindow window;
    window.window.resize(1280, 720);
    vp::bench::turnUntil([] { return false; }, 0, 50);

    // Fonts, styles and icons loaded once, outside the figures.
    service.reply("/meta/status", vp::test::WebReply::json(statusWith(20)));
    openChooser(*services, window);
    vp::bench::listViewOpening(window.stack, 20);

    constexpr int kRounds = 8;
    std::printf("Page chooser: longest event-loop pause (5 ms timer) from the screen's opening "
                "until the screen is still once the chooser is drawn, and the first frame; best "
                "and worst of %d rounds\n",
                kRounds);
    bool ok = true;
    for (const int pages : {2000, 10000, 40000}) {
        const vp::Json status = statusWith(pages);
        if (qint64(status.dump().size()) > service.options().maxAnswerBytes) {
            std::fprintf(stderr, "the answer of %d Pages is larger than the client reads\n", pages);
            return 1;
        }
        service.reply("/meta/status", vp::test::WebReply::json(status));
        // Alternated round by round: the machine is shared.
        vp::bench::OpeningRounds ours;
        vp::bench::OpeningRounds plain;
        int entries = 0;
        for (int round = 0; round < kRounds; ++round) {
            const Opening opening = openChooser(*services, window);
            ours.add(opening.shown);
            entries = opening.entries;
            plain.add(vp::bench::listViewOpening(window.stack, pages, vp::bench::kUntilStill));
        }
        ours.print(std::to_string(pages) + " Pages, " + std::to_string(entries) +
                   " entries made, chooser");
        plain.print("QListView of " + std::to_string(pages) + " rows");
        ours.printAgainst("chooser against the list", plain);
        ok = ok && entries > 0;
    }
    return ok ? 0 : 1;
}
