// The kiosk outage-alert screen driven as a user would, against five fake players: what each
// kiosk's row shows, what the form takes from the first kiosk with alerts on, the exact body each
// ticked kiosk receives and in which order, the refresh after a send, the refusals, and a screen
// closed while it sends.
#include "support/kiosk_screen_fixture.h"
#include "support/overlay_driving.h"
#include "support/scoped_time_zone.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/switch_row.h"
#include "ui/legal_board/legal_alerts_screen.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vp {
namespace {

using test::FakeReply;

// The route every alert send posts to; the replies set in SetUp and the bodies() checks key on it,
// and the request log shows it as "POST /legal/alert-settings".
const QString kRoute = u"/legal/alert-settings"_s;

class LegalAlertsScreenTest : public test::KioskScreenTest
{
  protected:
    // Replies are set on each player before storeDevices, and no screen is open yet; each test
    // opens its own. Hall and NoRoutes report alerts off, and Slow reports an empty object.
    void SetUp() override
    {
        KioskScreenTest::SetUp();
        players[kHall].setLegalAlerts(Json{{"enabled", false}});
        players[kNoRoutes].setLegalAlerts(Json{{"enabled", false}});
        // The empty 404 answer to the post is what the send test expects to show as "Le Player de
        // cet écran est trop ancien…" on that kiosk's row.
        players[kNoRoutes].setReply("POST", kRoute, FakeReply::raw("", 404));
        players[kSlow].setLegalAlerts(Json::object());
        // A successful post answered after 150 ms. Kiosks are sent to one after another in list
        // order, so a send stays busy at least that long, and any kiosk after this one waits for
        // it.
        FakeReply slow = FakeReply::json({{"legalAlerts", {{"enabled", true}}}});
        slow.delayMs = 150;
        players[kSlow].setReply("POST", kRoute, slow);
        storeDevices(devices);
    }

    // The default site name is the group the form shows when no kiosk prefills it. Tests that open
    // several screens in a loop delete pushed and run queued events between opens.
    LegalAlertsScreen *open(const QString &site = u"Mairie de Valbrune"_s)
    {
        auto *screen = new LegalAlertsScreen(*services, site, 1ms);
        push(screen);
        return screen;
    }
    // This cast is valid only after open(), while pushed still points at the screen.
    LegalAlertsScreen *screen() const { return static_cast<LegalAlertsScreen *>(pushed.data()); }

    // setPlainText replaces the whole text; an empty QString clears the field.
    void typeAddresses(const QString &text)
    {
        find<QPlainTextEdit>(u"alertAddresses"_s)->setPlainText(text);
    }
    void press(const QString &name)
    {
        // A failed ASSERT here returns from press() only. The calling test carries on, with the
        // failure already recorded.
        auto *button = find<QPushButton>(name);
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        button->click();
    }
    // Presses a send button and waits until the send and the refresh after it are over.
    void send(const QString &name, int refreshed)
    {
        // The count is taken before the press so the wait below counts only this send's requests.
        const int before = static_cast<int>(log.size());
        press(name);
        ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
        // Each kiosk reached adds one POST and then one GET /info to the log. With three kiosks
        // ticked, the wait lasts until six new lines are logged.
        ASSERT_EVENTUALLY(log.size() >= before + 2 * refreshed, 10000);
        settle();
    }
    bool chip(const QString &name) const { return find<ChoiceChip>(name)->isSelected(); }
};

// The rows run 0 to 4, one per fake player. Kiosk 0 reports a full setting set, and the others
// keep what SetUp gave them.
TEST_F(LegalAlertsScreenTest, EachRowShowsWhatItsKioskReportsAndTheFormTakesTheFirstTurnedOn)
{
    // The zone is fixed so the UTC time 08:05 always shows as 09:05 (Paris winter time, UTC+1),
    // whatever the machine's own zone.
    const test::ScopedTimeZone paris("Europe/Paris");
    // A delay of 20 matches no chip, "24:00" cannot be shown in the picker, and "135" selects day
    // chips 1, 3 and 5; each is checked below.
    players[kHall].setLegalAlerts(Json{{"enabled", true},
                                       {"emails", {"it@mairie.fr", "accueil@mairie.fr"}},
                                       {"group", "Mairie"},
                                       {"delayMin", 20},
                                       {"from", "08:30"},
                                       {"to", "24:00"},
                                       {"days", "135"},
                                       {"copyVitrel", true},
                                       {"lastResult", "ok"},
                                       {"lastOkAt", "2026-03-03T08:05:00Z"}});
    open();
    const QString lines[] = {
        u"Alertes vers it@mairie.fr, accueil@mairie.fr · dernier signe de vie reçu par le site "
        u"le 03/03 à 09:05"_s,
        u"Player trop ancien : mettez-le à jour"_s,
        u"Alertes non réglées"_s,
        u"Injoignable (borne éteinte ou autre réseau)"_s,
        u"Alertes non réglées"_s,
    };
    // The too-old and unreachable rows cannot be ticked; the three others can.
    const bool tickable[] = {true, false, true, false, true};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(line(row), lines[row]);
        EXPECT_EQ(tickBox(row)->isEnabled(), tickable[row]);
        // No send has run, so no row has a message yet.
        EXPECT_EQ(message(row), u"<none>"_s);
    }
    EXPECT_EQ(title(kHall), u"Hall"_s);
    // A kiosk with no name is titled "Écran sans nom".
    EXPECT_EQ(title(kOff), u"Écran sans nom"_s);

    // The form is filled from Hall, the first kiosk in the list whose alerts are on.
    EXPECT_EQ(find<QPlainTextEdit>(u"alertAddresses"_s)->toPlainText(),
              u"it@mairie.fr, accueil@mairie.fr"_s);
    EXPECT_EQ(find<QLineEdit>(u"alertGroup"_s)->text(), u"Mairie"_s);
    // Since 20 is not among 10, 15, 30 and 60, no delay chip is selected.
    for (int minutes : {10, 15, 30, 60})
        EXPECT_FALSE(chip(u"alertDelay_%1"_s.arg(minutes))) << minutes;
    // The window starts at 08:30 rather than midnight, so the all-day switch stays off.
    EXPECT_FALSE(find<SwitchRow>(u"alertAllDay"_s)->isOn());
    EXPECT_TRUE(find<SwitchRow>(u"alertCopy"_s)->isOn());
    // "24:00" ends the day: the to time already in the form stays.
    EXPECT_EQ(find<QPushButton>(u"alertFrom"_s)->text(), u"08:30"_s);
    EXPECT_EQ(find<QPushButton>(u"alertTo"_s)->text(), u"20:00"_s);
    const bool days[] = {true, false, true, false, true, false, false};
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(chip(u"alertDay_%1"_s.arg(day)), days[day - 1]) << day;

    // The delay no chip offers goes back as it came.
    tick({kHall});
    send(u"alertSave"_s, 1);
    ASSERT_EQ(bodies(kHall, kRoute).size(), 1);
    // The body keeps "to" at the form's 20:00, not the reported 24:00, and sends the days back as
    // "135".
    EXPECT_EQ(bodies(kHall, kRoute).first(),
              R"({"enabled":true,"emails":["it@mairie.fr","accueil@mairie.fr"],)"
              R"("group":"Mairie","delayMin":20,"from":"08:30","to":"20:00","days":"135",)"
              R"("copyVitrel":true})");
}

// Each case opens a fresh screen over Hall's report and checks the all-day switch, the window,
// both times, the group and the delay chip. The screen is then deleted before the next case.
TEST_F(LegalAlertsScreenTest, APrefillTakesWhatItCanAndOnlyOnce)
{
    struct Case
    {
        const char *name;
        Json state;
        bool allDay;
        QString from;
        QString to;
        QString group;
    };
    const Case cases[] = {
        {"midnight to midnight is all day",
         {{"enabled", true}, {"from", "00:00"}, {"to", "00:00"}},
         true,
         u"00:00"_s,
         u"00:00"_s,
         u"Mairie de Valbrune"_s},
        {"midnight to 24:00 is all day",
         {{"enabled", true}, {"from", "00:00"}, {"to", "24:00"}},
         true,
         u"00:00"_s,
         u"20:00"_s,
         u"Mairie de Valbrune"_s},
        {"alerts off fill nothing",
         {{"enabled", false}, {"from", "00:00"}, {"to", "00:00"}, {"group", "Autre"}},
         false,
         u"07:00"_s,
         u"20:00"_s,
         u"Mairie de Valbrune"_s},
        {"enabled must be true itself",
         {{"enabled", "true"}, {"group", "Autre"}},
         false,
         u"07:00"_s,
         u"20:00"_s,
         u"Mairie de Valbrune"_s},
        {"an empty group keeps the site name",
         {{"enabled", true}, {"group", ""}},
         false,
         u"07:00"_s,
         u"20:00"_s,
         u"Mairie de Valbrune"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        players[kHall].setLegalAlerts(c.state);
        open();
        EXPECT_EQ(find<SwitchRow>(u"alertAllDay"_s)->isOn(), c.allDay);
        // The from/to window is hidden exactly when all day is on.
        EXPECT_EQ(find<QWidget>(u"alertWindow"_s)->isHidden(), c.allDay);
        EXPECT_EQ(find<QPushButton>(u"alertFrom"_s)->text(), c.from);
        EXPECT_EQ(find<QPushButton>(u"alertTo"_s)->text(), c.to);
        EXPECT_EQ(find<QLineEdit>(u"alertGroup"_s)->text(), c.group);
        // None of the reports carries a delay, so the 15-minute chip stays selected in every case.
        EXPECT_TRUE(chip(u"alertDelay_15"_s));
        // Deleting the screen and running queued events leaves nothing of this case behind for the
        // next open.
        delete pushed.data();
        test::runQueuedEvents();
    }

    // Once filled, a later report changes only its row.
    players[kHall].setLegalAlerts(Json{{"enabled", true}, {"emails", {"a@x.fr"}}});
    open();
    players[kHall].setLegalAlerts(Json{{"enabled", true}, {"emails", {"b@x.fr"}}});
    // Refresh button 0 belongs to Hall, the kiosk that is row 0 in the request log.
    find<QToolButton>(u"kioskRefresh_0"_s)->click();
    settle();
    // This report has no last-success time, and the row then reads "premier signe de vie en
    // cours".
    EXPECT_EQ(line(kHall), u"Alertes vers b@x.fr · premier signe de vie en cours"_s);
    EXPECT_EQ(find<QPlainTextEdit>(u"alertAddresses"_s)->toPlainText(), u"a@x.fr"_s);
}

TEST_F(LegalAlertsScreenTest, ASendPostsOneBodyToEachTickedKioskInTurnThenReadsThemAgain)
{
    open();
    // The kiosks are ticked out of list order. The log below shows the posts still go 0, 2, 4.
    tick({kNoRoutes, kSlow, kHall});
    // Commas, semicolons and newlines all separate addresses, so this text gives three addresses
    // in the body.
    typeAddresses(u"it@mairie.fr,accueil@mairie.fr;\nmaire@mairie.fr"_s);
    // The group is sent trimmed of its spaces.
    find<QLineEdit>(u"alertGroup"_s)->setText(u"  Mairie de Valbrune  "_s);
    find<ChoiceChip>(u"alertDelay_30"_s)->click();
    // All seven days start selected, so clicking 6 and 7 deselects them and leaves "12345".
    find<ChoiceChip>(u"alertDay_6"_s)->click();
    find<ChoiceChip>(u"alertDay_7"_s)->click();
    // Copy starts off (the all-day test sends false), so one click turns it on.
    find<SwitchRow>(u"alertCopy"_s)->toggle()->click();
    // Clearing the log makes send(…, 3) wait for exactly this send's six lines.
    log.clear();
    send(u"alertSave"_s, 3);

    const QByteArray body =
        R"({"enabled":true,"emails":["it@mairie.fr","accueil@mairie.fr","maire@mairie.fr"],)"
        R"("group":"Mairie de Valbrune","delayMin":30,"from":"07:00","to":"20:00",)"
        R"("days":"12345","copyVitrel":true})";
    // Each ticked kiosk gets the same single body, the one that answers 404 included.
    for (int row : {kHall, kNoRoutes, kSlow})
        EXPECT_EQ(bodies(row, kRoute), QList<QByteArray>{body}) << row;
    // One kiosk after another in list order, then each read again in the same order.
    EXPECT_EQ(log,
              QStringList({u"0 POST /legal/alert-settings"_s, u"2 POST /legal/alert-settings"_s,
                           u"4 POST /legal/alert-settings"_s, u"0 GET /info"_s, u"2 GET /info"_s,
                           u"4 GET /info"_s}));
    EXPECT_EQ(message(kHall), u"Alertes enregistrées dans la borne"_s);
    EXPECT_TRUE(messageIsGreen(kHall));
    EXPECT_EQ(message(kNoRoutes),
              u"Le Player de cet écran est trop ancien pour cette fonction : mettez-le à jour."_s);
    EXPECT_FALSE(messageIsGreen(kNoRoutes));
    EXPECT_EQ(message(kSlow), u"Alertes enregistrées dans la borne"_s);
    // The old kiosk was not ticked, so it gets neither a post nor a message.
    EXPECT_EQ(message(kOld), u"<none>"_s);
    // The refresh shows what the kiosk keeps now; the messages stay.
    EXPECT_EQ(line(kHall), u"Alertes vers it@mairie.fr, accueil@mairie.fr, maire@mairie.fr · "
                           u"premier signe de vie en cours"_s);

    // Turning off sends the same form, unchecked, with "enabled" false.
    players[kHall].clearRequests();
    // Turning alerts off takes an empty address list, which a save refuses (see the "no address"
    // refusal); the body carries "emails":[].
    typeAddresses(QString());
    send(u"alertOff"_s, 3);
    EXPECT_EQ(bodies(kHall, kRoute),
              QList<QByteArray>{R"({"enabled":false,"emails":[],"group":"Mairie de Valbrune",)"
                                R"("delayMin":30,"from":"07:00","to":"20:00","days":"12345",)"
                                R"("copyVitrel":true})"});
    EXPECT_EQ(message(kHall), u"Alertes coupées"_s);
}

// The watched window's times are typed in the picker as they read, and sent as typed.
TEST_F(LegalAlertsScreenTest, TimesTypedInThePickerAreTheOnesSent)
{
    open();
    tick({kHall});
    typeAddresses(u"it@mairie.fr"_s);
    const struct
    {
        QString button;
        QString before;
        QString keys;
        QString shown;
    } typed[] = {{u"alertFrom"_s, u"07:00"_s, u"08\t30\n"_s, u"08:30"_s},
                 {u"alertTo"_s, u"20:00"_s, u"19\t5\n"_s, u"19:05"_s}};
    for (const auto &t : typed) {
        SCOPED_TRACE(t.button.toStdString());
        EXPECT_EQ(find<QPushButton>(t.button)->text(), t.before);
        // The handler is registered before the press, because the press opens the picker dialog.
        // The keys give the hour, a Tab, the minutes and Enter.
        test::whenDialogNamed(u"timePickerDialog"_s,
                              [&t](OverlayDialog *d) { test::typeKeys(d, t.keys); });
        press(t.button);
        // The button changes only after the dialog closes, hence the wait. A single typed "5" is
        // shown as "05".
        ASSERT_EVENTUALLY_EQ(find<QPushButton>(t.button)->text(), t.shown, 5000);
    }
    send(u"alertSave"_s, 1);
    ASSERT_EQ(bodies(kHall, kRoute).size(), 1);
    EXPECT_TRUE(bodies(kHall, kRoute).first().contains(R"("from":"08:30","to":"19:05")"))
        << bodies(kHall, kRoute).first().toStdString();
}

TEST_F(LegalAlertsScreenTest, AllDaySendsTheWholeWeekWhateverTheHiddenControlsHold)
{
    open();
    tick({kHall});
    typeAddresses(u"it@mairie.fr"_s);
    // Clicking every day chip deselects all seven. The all-day body must still hold all seven.
    for (int day = 1; day <= 7; ++day)
        find<ChoiceChip>(u"alertDay_%1"_s.arg(day))->click();
    find<SwitchRow>(u"alertAllDay"_s)->toggle()->click();
    EXPECT_TRUE(find<QWidget>(u"alertWindow"_s)->isHidden());
    send(u"alertSave"_s, 1);
    // With all day on, the window is sent as 00:00 to 24:00 and the days as "1234567", whatever
    // the hidden pickers and chips hold. The delay stays at its default of 15 and copy at false.
    EXPECT_EQ(bodies(kHall, kRoute),
              QList<QByteArray>{R"({"enabled":true,"emails":["it@mairie.fr"],)"
                                R"("group":"Mairie de Valbrune","delayMin":15,"from":"00:00",)"
                                R"("to":"24:00","days":"1234567","copyVitrel":false})"});
}

TEST_F(LegalAlertsScreenTest, RefusalsSendNothing)
{
    struct Case
    {
        const char *name;
        std::vector<int> ticked;
        QString addresses;
        bool noDays;
        QString button;
        QString snack;
    };
    // The "nothing ticked" cases also lack addresses (and, in the first case, days), so that
    // refusal is checked ahead of the others. A fourth address is refused, as is a domain without
    // a dot; an address text of separators alone counts as no address.
    const Case cases[] = {
        {"nothing ticked comes first",
         {},
         u""_s,
         true,
         u"alertSave"_s,
         u"Cochez au moins une borne joignable."_s},
        {"nothing ticked, alerts off",
         {},
         u""_s,
         false,
         u"alertOff"_s,
         u"Cochez au moins une borne joignable."_s},
        {"no address",
         {kHall},
         u" ,; "_s,
         true,
         u"alertSave"_s,
         u"Saisissez au moins une adresse d'alerte."_s},
        {"a fourth address",
         {kHall},
         u"a@x.fr, b@x.fr; c@x.fr\nd@x.fr"_s,
         false,
         u"alertSave"_s,
         u"3 adresses d'alerte au plus."_s},
        {"a domain without a dot",
         {kHall},
         u"a@x.fr, it@mairie"_s,
         true,
         u"alertSave"_s,
         u"Adresse invalide : it@mairie"_s},
        {"no day",
         {kHall},
         u"a@x.fr"_s,
         true,
         u"alertSave"_s,
         u"Choisissez au moins un jour de surveillance."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        for (int row : c.ticked)
            tick({row});
        typeAddresses(c.addresses);
        // Clicking all seven default-selected day chips leaves no day selected.
        if (c.noDays) {
            for (int day = 1; day <= 7; ++day)
                find<ChoiceChip>(u"alertDay_%1"_s.arg(day))->click();
        }
        press(c.button);
        test::runQueuedEvents();
        EXPECT_EQ(lastSnack(), c.snack);
        EXPECT_FALSE(screen()->isBusy());
        // A refusal must leave the screen idle with no post sent to any player.
        EXPECT_EQ(posts(), 0);
        delete pushed.data();
        test::runQueuedEvents();
    }
}

TEST_F(LegalAlertsScreenTest, WithoutAnyPlayerTheListSaysSo)
{
    // This replaces the device list SetUp stored, before the screen is opened.
    storeDevices({});
    open();
    EXPECT_EQ(label(u"kioskNone"_s),
              u"Aucun écran enregistré : ajoutez d'abord la borne dans l'onglet « Écrans »."_s);
    // With no kiosk listed, both buttons give the same refusal as with nothing ticked.
    for (const QString &button : {u"alertSave"_s, u"alertOff"_s}) {
        press(button);
        test::runQueuedEvents();
        EXPECT_EQ(lastSnack(), u"Cochez au moins une borne joignable."_s);
    }
}

TEST_F(LegalAlertsScreenTest, AScreenClosedDuringASendStillReachesTheOtherKiosksAndDrawsNothing)
{
    open();
    tick({kSlow, kHall, kNoRoutes});
    typeAddresses(u"it@mairie.fr"_s);
    FakeReply slow = FakeReply::json({{"legalAlerts", {{"enabled", true}}}});
    slow.delayMs = 150;
    // Hall, first in list order, is slowed too, so its post is still pending when the screen is
    // popped.
    players[kHall].setReply("POST", kRoute, slow);
    log.clear();
    press(u"alertSave"_s);
    ASSERT_TRUE(players[kHall].waitForRequestCount(2)); // the first read, then the post
    // The screen is popped while Hall's post is pending. Slow, last in the list, must still
    // receive its post afterwards.
    stack->pop(pushed.data());
    ASSERT_EVENTUALLY(bodies(kSlow, kRoute).size() == 1, 10000);
    // Every player is waited on until idle so no late reply arrives after the checks below.
    for (test::FakePlayer &player : players)
        ASSERT_TRUE(player.waitUntilIdle());
    test::runQueuedEvents();
    // The screen has been deleted. The log holds the three posts only, with no GET /info, so no
    // refresh followed the close.
    EXPECT_TRUE(pushed.isNull());
    EXPECT_EQ(log,
              QStringList({u"0 POST /legal/alert-settings"_s, u"2 POST /legal/alert-settings"_s,
                           u"4 POST /legal/alert-settings"_s}));
}

TEST_F(LegalAlertsScreenTest, OpenPushesTheScreenWithTheSiteNameAndEndsWhenLeft)
{
    bool ended = false;
    auto opening = [&]() -> QCoro::Task<> {
        // The site name passed here is what the group field must show.
        co_await LegalAlertsScreen::open(stack->top(), *services, u"Saint-Exemple"_s);
        ended = true;
    };
    // running holds the task until it ends; ended turns true only once the pushed screen is
    // popped.
    auto running = opening();
    // pushed is set from the stack top so that find() and pop() below address the screen the task
    // pushed.
    pushed = stack->top();
    settle();
    EXPECT_EQ(find<QLineEdit>(u"alertGroup"_s)->text(), u"Saint-Exemple"_s);
    EXPECT_FALSE(ended);
    stack->pop(pushed.data());
    ASSERT_EVENTUALLY(ended, 5000);
}

TEST_F(LegalAlertsScreenTest, AfterASendTheFocusStaysOnItsButtonAndTheOutcomeIsInView)
{
    // A short window, so the kiosk message can fall outside the visible area; inView checks it was
    // brought into view.
    window.resize(900, 420);
    open();
    tick({kHall});
    typeAddresses(u"informatique@valbrune.fr"_s);
    const int before = static_cast<int>(log.size());
    pressWithFocus(u"alertSave"_s);
    ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
    // A single ticked kiosk adds two lines: its POST and its GET /info.
    ASSERT_EVENTUALLY(log.size() >= before + 2, 10000);
    settle();
    EXPECT_EQ(window.focusWidget(), find<QPushButton>(u"alertSave"_s));
    EXPECT_EQ(message(kHall), u"Alertes enregistrées dans la borne"_s);
    EXPECT_TRUE(inView(find<QLabel>(u"kioskMessage_0"_s)));
}

TEST_F(LegalAlertsScreenTest, AKioskReportingAHundredThousandAddressesIsShownInPart)
{
    Json many = Json::array();
    for (int i = 0; i < 100'000; ++i)
        many.push_back("informatique" + std::to_string(i) + "@valbrune.fr");
    // The form and the row must stay bounded: the addresses shown end in ", …" within 400
    // characters, the group is cut to 120 characters ending in "…", and the row line stays within
    // 300 characters.
    players[kHall].setLegalAlerts(Json{{"enabled", true},
                                       {"emails", many},
                                       {"group", std::string(1'000'000, 'g')},
                                       {"lastResult", std::string(1'000'000, 'r')}});
    open();
    const QString addresses = find<QPlainTextEdit>(u"alertAddresses"_s)->toPlainText();
    EXPECT_TRUE(addresses.startsWith(u"informatique0@valbrune.fr, informatique1@valbrune.fr"_s));
    EXPECT_TRUE(addresses.endsWith(u", …"_s));
    EXPECT_LE(addresses.size(), 400);
    const QString group = find<QLineEdit>(u"alertGroup"_s)->text();
    EXPECT_EQ(group.size(), 120);
    EXPECT_TRUE(group.endsWith(u"…"_s));
    EXPECT_LE(line(kHall).size(), 300);
    EXPECT_TRUE(line(kHall).endsWith(u"…"_s));
}

} // namespace
} // namespace vp
