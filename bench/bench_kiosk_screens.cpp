// The legal board's kiosk screens (outage alerts, mailbox) opening on one kiosk, a fake player on
// loopback: a kiosk that reports what a kiosk keeps, then one gone wrong that reports 100,000
// alert addresses and texts of a megabyte. For each screen and kiosk, the longest pause of the
// event loop (the largest gap of a 5 ms timer) from the opening until the screen is still once the
// kiosk's line is shown, and the time to that first frame, each at its best and worst round. The
// reference, in the same run and alternated with the measure, is a list of as many rows as the
// kiosk reports addresses done the plain Qt way: a QListView over a QStringListModel, made and
// shown, timed the same way.
//
// The player serves from a thread of its own, as a player on the network would: writing its
// reply is not the screens' work.
#include "app_services.h"
#include "loop_pause.h"
#include "models/players/device.h"
#include "offscreen.h"
#include "player_thread.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/legal_board/kiosk_list.h"
#include "ui/legal_board/legal_alerts_screen.h"
#include "ui/legal_board/legal_mail_settings_screen.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

struct Kiosk
{
    const char *what;
    int addresses;
    size_t textBytes;
};

// The /info reply of a kiosk with `addresses` alert addresses and its other texts of `textBytes`.
vp::Json infoOf(const Kiosk &kiosk)
{
    vp::Json emails = vp::Json::array();
    for (int i = 0; i < kiosk.addresses; ++i)
        emails.push_back("alerte-" + std::to_string(i) + "@mairie-exemple.fr");
    const std::string text(kiosk.textBytes, 'x');
    return {{"name", "Borne"},
            {"legalAlerts",
             {{"enabled", true},
              {"emails", emails},
              {"group", text},
              {"from", "07:00"},
              {"to", "20:00"},
              {"days", "12345"},
              {"lastResult", text}}},
            {"legalMail",
             {{"configured", true},
              {"host", text},
              {"fromAddress", text},
              {"fromName", text},
              {"lastError", text},
              {"lastErrorAt", "2026-03-03T08:05:00Z"}}}};
}

using MakeScreen = std::function<vp::KioskScreen *(vp::AppServices &)>;

vp::bench::Opening openScreen(vp::AppServices &services, const MakeScreen &make)
{
    vp::bench::TabWindow shown;
    vp::KioskScreen *screen = nullptr;
    const vp::bench::Opening opening = vp::bench::watchOpening(
        [&] {
            screen = make(services);
            shown.stack->push(screen);
        },
        [&] {
            const vp::KioskList *list = screen->kiosks();
            return list && std::none_of(list->rows().begin(), list->rows().end(),
                                        [](const vp::KioskRow &row) {
                                            return row.reach == vp::KioskReach::checking;
                                        });
        },
        &shown.window, vp::bench::kUntilStill);
    shown.stack->pop(screen);
    vp::bench::turnUntil([] { return false; }, 0, 50);
    return opening;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    vp::bench::PlayerThread player;
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::Device device;
    device.id = QStringLiteral("bench");
    device.name = QStringLiteral("Borne de l’accueil");
    device.ip = player.host();
    device.port = player.port();
    vp::test::awaitTask(services->store.saveDevices({device}));

    const std::pair<const char *, MakeScreen> screens[] = {
        {"alerts",
         [](vp::AppServices &s) {
             return new vp::LegalAlertsScreen(s, QStringLiteral("Mairie d’Exemple"));
         }},
        {"mail", [](vp::AppServices &s) { return new vp::LegalMailSettingsScreen(s); }},
    };
    // Fonts, styles and icons loaded once, outside the figures.
    player.with([&](vp::test::FakePlayer &fake) {
        fake.setReply("GET", QStringLiteral("/info"),
                      vp::test::FakeReply::json(infoOf({"warm-up", 2, 20})));
    });
    for (const auto &[name, make] : screens)
        openScreen(*services, make);

    constexpr int kRounds = 8;
    std::printf("Kiosk screens: longest event-loop pause (5 ms timer) from the opening until the "
                "screen is still, and the first frame with the kiosk's line; best and worst of %d "
                "rounds\n",
                kRounds);
    for (const Kiosk &kiosk :
         {Kiosk{"a kiosk as kiosks are", 2, 20}, Kiosk{"a kiosk gone wrong", 100000, 1000000}}) {
        vp::test::FakeReply reply = vp::test::FakeReply::json(infoOf(kiosk));
        std::printf("%s: %d addresses, texts of %zu bytes, a reply of %.1f MB\n", kiosk.what,
                    kiosk.addresses, kiosk.textBytes, double(reply.body.size()) / 1e6);
        player.with([&](vp::test::FakePlayer &fake) {
            fake.setReply("GET", QStringLiteral("/info"), std::move(reply));
        });
        for (const auto &[name, make] : screens) {
            // Alternated round by round: the machine is shared.
            vp::bench::OpeningRounds ours;
            vp::bench::OpeningRounds plain;
            for (int round = 0; round < kRounds; ++round) {
                ours.add(openScreen(*services, make));
                vp::bench::TabWindow shown;
                plain.add(vp::bench::listViewOpening(shown.stack, kiosk.addresses,
                                                     vp::bench::kUntilStill));
            }
            ours.print(std::string(name) + " screen");
            plain.print("QListView of " + std::to_string(kiosk.addresses) + " rows");
            ours.printAgainst(std::string(name) + " against the list", plain);
        }
    }
    return 0;
}
