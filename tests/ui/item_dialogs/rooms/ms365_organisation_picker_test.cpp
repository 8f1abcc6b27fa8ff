// The Microsoft 365 organisation panel hosted alone, on a fixed clock and the fake maker's
// service: automatic choice and its reports, linking, polling, the code, unlinking and the
// refreshes at opening.
#include "services/accounts/connection_store.h"
#include "services/accounts/ms365_api.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_clipboard.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_services.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/ms365_organisations.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vp::test::awaitTask;
using vp::test::connected;
using vp::test::FakeClipboard;
using vp::test::FakeMakerService;
using vp::test::FakeSecretStore;
using vp::test::FakeUrlOpener;
using vp::test::FakeWebHost;
using vp::test::FixedClock;
using vp::test::MemoryPreferences;
using vp::test::org;
using vp::test::WebReply;
using Phase = vp::Ms365OrganisationPicker::Phase;

namespace vp {
namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0));

class Ms365PickerTest : public ::testing::Test
{
  protected:
    using Reports = QList<std::optional<QString>>;

    // Tests that need another status answer call reply again on the same path, and that later
    // reply takes over from this default, as several tests below rely on.
    void SetUp() override
    {
        // Without a script the service answers "waiting" to every status request.
        service.reply("/ms365/status", WebReply::json({{"state", "waiting"}}));
    }

    // A panel polls while it waits, and its client outlives it until the answer is in: the
    // last status asked for may still be on its way when a test ends. Let it land before the
    // fake service goes, so that no request is left waiting forever.
    void TearDown() override
    {
        // The host is dropped first, which deletes the picker with it, so no further poll can
        // start while the fake service drains what is still in flight.
        host.reset();
        // Once the service has answered, nothing is left running: the clients read their answers
        // on this thread and end their requests when they go.
        EXPECT_TRUE(service.host().waitUntilIdle());
    }

    // Awaiting the task puts the organisation in the store before any panel opens, so the panel's
    // first read of the store sees it.
    void keep(const Ms365Connection &organisation)
    {
        awaitTask(Ms365Api::keep(store, organisation));
    }
    // The record always uses connection id p1 with secret ps, the names pendingGone and the
    // code-step tests expect; the default link is https, the only kind the panel reopens.
    void storePending(const QDateTime &started, QString link = u"https://login.example/c"_s)
    {
        awaitTask(Ms365Api::savePending(
            store, Ms365Pending{Ms365Connection{u"p1"_s, u"ps"_s}, std::move(link), started}));
    }
    // Reads the kept organisations back from the store, so tests check what was written rather
    // than what the panel shows.
    QList<Ms365Connection> saved() { return awaitTask(Ms365Api::saved(store)); }
    // The panel opened on a stored link, at the code step with `code` typed.
    Ms365OrganisationPicker *openAtTheCodeStep(const QString &code)
    {
        // Started at kNow, the link is far from its expiry, so the panel resumes waiting on it
        // rather than dropping it.
        storePending(kNow);
        Ms365OrganisationPicker *picker = open(std::nullopt, u""_s);
        // The waiting phase only comes once the stored record has been read, which happens after
        // construction, so the test waits for it before looking for the code button.
        if (!waitFor([&] { return picker->phase() == Phase::waiting; })) {
            ADD_FAILURE() << "the stored link is not waited for";
            return picker;
        }
        // The click switches to the code step at once, so the code field can be filled straight
        // after without waiting.
        button(picker, u"J’ai le code"_s)->click();
        picker->findChild<QLineEdit *>(u"ms365Code"_s)->setText(code);
        return picker;
    }
    // The stored pending record is gone, its protected entry included.
    bool pendingGone()
    {
        // The secret entry is named from the pending key and the id p1 that storePending always
        // uses.
        const QString entry =
            ConnectionStore::entryName(QLatin1String(Ms365Api::pendingKey), u"p1"_s);
        // Both halves must be gone: the preference string and the protected entry in the fake
        // secret store.
        return !preferences.getString(QLatin1String(Ms365Api::pendingKey)) &&
               !secrets.entries.contains(entry);
    }

    // Each call builds a fresh host holding one picker, fed by the fixture's fakes; callbacks
    // append to changes, unlinked and events so tests can check both the values and their order.
    Ms365OrganisationPicker *open(std::optional<QString> initial, QString address,
                                  std::optional<QString> baseUrl = {})
    {
        Ms365OrganisationPicker::Options options;
        options.store = &store;
        options.clock = &clock;
        options.browser = &browser;
        options.clipboard = &clipboard;
        MakerServiceOptions maker = service.options();
        // A test may point the client elsewhere, such as at a closed port, to make every request
        // fail as if offline.
        if (baseUrl) maker.baseUrl = *baseUrl;
        options.makeClient = MakerClients::withOptions(maker).ms365;
        // A 20 ms fast poll lets the polling tests see several ticks within the wait timeout.
        options.fastPoll = 20ms;
        // Read from the field at opening, so a test that needs the slow poll shorter must set
        // slowPoll before calling open.
        options.slowPoll = slowPoll;
        // Assigning a new host deletes the previous one and the picker inside it, so a test can
        // open a second panel without resetting first.
        host = std::make_unique<QWidget>();
        host->resize(640, 480);
        auto *layout = new QVBoxLayout(host.get());
        auto *picker = new Ms365OrganisationPicker(
            options,
            {std::move(initial), std::move(address),
             [this](std::optional<Ms365Connection> chosen) {
                 // A chosen organisation is recorded by its id alone; no choice is recorded as
                 // nullopt.
                 changes.append(chosen ? std::optional(chosen->id) : std::nullopt);
                 // events keeps the order of both callbacks together, which the unlink tests
                 // compare as a list.
                 events << u"changed"_s;
             },
             [this](QString id) {
                 // The unlinked callback receives only the id of the organisation that was
                 // removed.
                 unlinked << id;
                 events << u"unlinked"_s;
             }},
            host.get());
        layout->addWidget(picker);
        host->show();
        return picker;
    }

    // The count is cumulative over every request the fake host has seen in this test, so tests
    // compare against a count taken earlier rather than against zero.
    int calls(const QString &path)
    {
        int count = 0;
        for (const auto &request : service.host().requests()) {
            if (request.path.endsWith(path)) ++count;
        }
        return count;
    }
    Json bodyOf(const QString &path)
    {
        for (const auto &request : service.host().requests()) {
            // Only the first matching request is read; a body that does not parse gives an empty
            // Json, so a missing field then fails the comparison.
            if (request.path.endsWith(path)) return json::parse(request.body).value_or(Json());
        }
        return Json();
    }
    static QStringList texts(QWidget *picker)
    {
        QStringList list;
        // isVisibleTo judges visibility relative to the picker, so labels of hidden steps are left
        // out even if the host window itself is hidden.
        for (QLabel *label : picker->findChildren<QLabel *>()) {
            if (label->isVisibleTo(picker)) list << label->text();
        }
        return list;
    }
    // Text must match a whole visible label exactly; a partial match needs texts and contains
    // instead.
    static bool shows(QWidget *picker, const QString &text) { return texts(picker).contains(text); }
    static QPushButton *button(QWidget *picker, const QString &label)
    {
        // Hidden buttons are skipped, so a null result means no such button is on the current
        // step; EXPECT_TRUE and EXPECT_FALSE on the result test presence and absence.
        for (QPushButton *b : picker->findChildren<QPushButton *>()) {
            if (b->text() == label && b->isVisibleTo(picker)) return b;
        }
        return nullptr;
    }
    bool waitFor(const std::function<bool()> &condition)
    {
        // qWaitFor keeps processing events until the condition holds, or gives up after 5000 ms
        // and returns false.
        return QTest::qWaitFor(condition, 5000);
    }

    FakeMakerService service;
    MemoryPreferences preferences;
    FakeSecretStore secrets;
    // Declared after the preferences and secrets it wraps, so both exist before it is constructed.
    ConnectionStore store{preferences, secrets};
    // Time only moves when a test calls clock.set, which is how the poll-slowing and expiry tests
    // cross their limits.
    FixedClock clock{kNow};
    FakeUrlOpener browser;
    FakeClipboard clipboard;
    // The usual slow interval; only the expiry test shortens it.
    std::chrono::milliseconds slowPoll = 10s;
    std::unique_ptr<QWidget> host;
    Reports changes;
    QStringList unlinked;
    QStringList events;
};

TEST_F(Ms365PickerTest, newItemTakesTheMatchingOrganisationAndFollowsTheAddress)
{
    keep(org("o1", "mairie.example"));
    keep(org("o2", "ville.example"));
    // The capital M in the address still matches o1's mairie.example domain, so the domain is
    // compared without regard to case.
    Ms365OrganisationPicker *picker = open(std::nullopt, u"salle@Mairie.example"_s);
    // Reported after the first frame, not while the panel is built.
    EXPECT_TRUE(changes.isEmpty());
    ASSERT_TRUE(waitFor([&] { return changes.size() == 1; }));
    EXPECT_EQ(changes.first(), u"o1"_s);
    EXPECT_TRUE(picker->resting());
    // The test waits for the one status request the opening makes, so later counts and reports are
    // not mixed with it.
    ASSERT_TRUE(waitFor([&] { return calls(u"/ms365/status"_s) == 1; }));

    picker->setAddress(u"salle@ville.example"_s);
    ASSERT_TRUE(waitFor([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes.last(), u"o2"_s);
    picker->setAddress(u"salle@ailleurs.example"_s);
    ASSERT_TRUE(waitFor([&] { return changes.size() == 3; }));
    EXPECT_EQ(changes.last(), std::nullopt);
    // An address without "@" picks nothing and warns of nothing.
    picker->setAddress(u"salle"_s);
    // Runs whatever the address change queued, so a report would have arrived by now if one had
    // been made.
    vp::test::runQueuedEvents();
    EXPECT_EQ(changes.size(), 3);

    // After a choice in the list, the address no longer moves it; the warning names the domains.
    auto *list = picker->findChild<QComboBox *>(u"ms365Organisations"_s);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->placeholderText(), u"Choisir l’organisation"_s);
    // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so the
    // test emits it by hand to stand for a choice in the list; index 1 is o2.
    list->setCurrentIndex(1);
    emit list->activated(1);
    // The choice from the list is reported at once, without waiting for events.
    EXPECT_EQ(changes.last(), u"o2"_s);
    picker->setAddress(u"salle@mairie.example"_s);
    vp::test::runQueuedEvents();
    // The address points at o1's domain, yet the choice stays o2 because a choice from the list is
    // no longer moved by the address.
    EXPECT_EQ(changes.last(), u"o2"_s);
    EXPECT_TRUE(shows(picker, u"Attention : l’adresse n’est pas dans un domaine de cette "
                              "organisation (ville.example)."_s));
    EXPECT_TRUE(button(picker, u"Relier une autre organisation"_s));
    EXPECT_TRUE(button(picker, u"Délier"_s));
}

TEST_F(Ms365PickerTest, oneReadyOrganisationShowsAsChosen)
{
    keep(org("o1", "mairie.example"));
    Ms365OrganisationPicker *picker = open(std::nullopt, u"salle@mairie.example"_s);
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    EXPECT_TRUE(shows(picker, u"✔ Org o1 (mairie.example)"_s));
}

TEST_F(Ms365PickerTest, organisationFromElsewhereIsKeptAsItIs)
{
    keep(org("o1", "mairie.example"));
    // "autre" is not among the kept organisations, so the panel has nothing to show for it but
    // must not replace it.
    Ms365OrganisationPicker *picker = open(u"autre"_s, u"salle@mairie.example"_s);
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    // Waiting for the service to go idle means any report the opening refresh could trigger has
    // arrived before the check for no changes.
    ASSERT_TRUE(service.host().waitUntilIdle());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(picker->chosen(), std::nullopt);
    EXPECT_TRUE(
        shows(picker, u"Organisation reliée depuis un autre appareil : gardée telle quelle."_s));
    auto *list = picker->findChild<QComboBox *>(u"ms365Organisations"_s);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->placeholderText(), u"Ou choisir une organisation reliée ici"_s);
    // No entry is selected, so the placeholder text shows.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(button(picker, u"Relier ici"_s));
    EXPECT_FALSE(button(picker, u"Délier"_s));
}

TEST_F(Ms365PickerTest, noOrganisationOffersToLinkAndNamesTheService)
{
    Ms365OrganisationPicker *picker = open(std::nullopt, u""_s);
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    // The explanatory text names the host of the service the client talks to, here the fake
    // service's own host.
    const QString host = QUrl(service.baseUrl()).host();
    EXPECT_TRUE(texts(picker).join(u"|"_s).contains(u"Le site "_s + host + u" garde"_s));
    EXPECT_TRUE(button(picker, u"Relier Microsoft 365"_s));
}

TEST_F(Ms365PickerTest, linkingOpensTheBrowserAndACodeFinishesIt)
{
    Ms365OrganisationPicker *picker = open(std::nullopt, u"salle@mairie.example"_s);
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    // The start answer gives the pending connection id and secret, which become the organisation's
    // id and secret once the code is confirmed.
    service.reply("/ms365/start", WebReply::json({{"connection", "p1"},
                                                  {"secret", "ps"},
                                                  {"authorizeUrl", "https://login.example/c"}}));
    button(picker, u"Relier Microsoft 365"_s)->click();
    ASSERT_TRUE(waitFor([&] { return picker->phase() == Phase::waiting; }));
    EXPECT_EQ(browser.opened, QList{QUrl(u"https://login.example/c"_s)});
    // While waiting the panel polls at the fast interval.
    EXPECT_EQ(picker->pollInterval(), std::optional(std::chrono::milliseconds(20ms)));
    const std::optional<Ms365Pending> pending = awaitTask(Ms365Api::pending(store));
    ASSERT_TRUE(pending);
    // The pending record is stamped with the fixed clock's time; later expiry and poll-slowing are
    // measured from it.
    EXPECT_EQ(pending->started, kNow);

    button(picker, u"Copier le lien"_s)->click();
    EXPECT_EQ(clipboard.copied, QStringList{u"https://login.example/c"_s});
    // After copying, the button's label changes to say the link was copied.
    EXPECT_TRUE(button(picker, u"Lien copié"_s));

    // not_admin only fills the hint; the phase stays waiting and polling goes on.
    service.reply("/ms365/status", WebReply::json({{"state", "not_admin"}}));
    ASSERT_TRUE(waitFor([&] { return !picker->hint().isEmpty(); }));
    EXPECT_TRUE(picker->hint().startsWith(u"Ce compte n’est pas administrateur"_s));

    service.reply("/ms365/status", WebReply::json({{"state", "confirm"}}));
    ASSERT_TRUE(waitFor([&] { return picker->phase() == Phase::confirm; }));
    // On the code step the panel stops polling, shown by no interval.
    EXPECT_EQ(picker->pollInterval(), std::nullopt);

    // "Retour" goes back to waiting for good: a "confirm" state no longer switches by itself.
    button(picker, u"Retour"_s)->click();
    // The status reply still says confirm, so two more status requests after Retour prove polling
    // came back and that those answers no longer switch the step by themselves.
    const int before = calls(u"/ms365/status"_s);
    ASSERT_TRUE(waitFor([&] { return calls(u"/ms365/status"_s) >= before + 2; }));
    EXPECT_EQ(picker->phase(), Phase::waiting);
    button(picker, u"J’ai le code"_s)->click();
    EXPECT_EQ(picker->phase(), Phase::confirm);

    auto *code = picker->findChild<QLineEdit *>(u"ms365Code"_s);
    ASSERT_TRUE(code);
    // Seven characters leave room for six digits and one separator, as in "123-456".
    EXPECT_EQ(code->maxLength(), 7);
    QTest::keyClicks(code, u"12345"_s);
    button(picker, u"Valider"_s)->click();
    // Five digits are refused before any request is sent.
    EXPECT_EQ(picker->error(), u"Le code a 6 chiffres."_s);
    EXPECT_EQ(calls(u"/ms365/confirm"_s), 0);

    // At most 7 characters are taken: "12-34 56" loses its last digit.
    code->clear();
    QTest::keyClicks(code, u"12-34 56"_s);
    // The field cuts the eight typed characters to seven, leaving only five digits, so the same
    // error comes back.
    EXPECT_EQ(code->text(), u"12-34 5"_s);
    button(picker, u"Valider"_s)->click();
    EXPECT_EQ(picker->error(), u"Le code a 6 chiffres."_s);

    code->clear();
    QTest::keyClicks(code, u"123-456"_s);
    service.reply("/ms365/confirm", WebReply::json(Json::object()));
    // The domain comes back in mixed case, and the check below shows it is stored lowercased.
    service.reply("/ms365/status", WebReply::json(connected("K7", "Mairie.Example")));
    // Cleared so the only report left is the one from confirming.
    changes.clear();
    button(picker, u"Valider"_s)->click();
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    ASSERT_EQ(calls(u"/ms365/confirm"_s), 1);
    // The code sent to the service keeps only the six digits, without the separator.
    EXPECT_EQ(bodyOf(u"/ms365/confirm"_s).value("code", ""), "123456");
    // The new organisation takes the pending connection id p1.
    EXPECT_EQ(changes, Reports{u"p1"_s});
    EXPECT_EQ(picker->chosen()->screenKey, u"K7"_s);
    EXPECT_EQ(picker->chosen()->domains, QStringList{u"mairie.example"_s});
    EXPECT_EQ(saved().size(), 1);
    EXPECT_TRUE(pendingGone());
}

TEST_F(Ms365PickerTest, storedLinkIsReopenedOnlyWhileItIsHttps)
{
    const QString failure =
        u"Impossible d’ouvrir le navigateur : copiez le lien et ouvrez-le vous-même."_s;
    // A file URL is stored as the link to show that only https links are opened.
    storePending(kNow, u"file:///etc/passwd"_s);
    Ms365OrganisationPicker *picker = open(std::nullopt, u""_s);
    ASSERT_TRUE(waitFor([&] { return picker->phase() == Phase::waiting; }));
    button(picker, u"Rouvrir le lien"_s)->click();
    // The file URL is never handed to the opener, and the panel shows the same failure text as
    // when the browser refuses.
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_EQ(picker->error(), failure);
    // The first panel is closed before a new pending record is stored and a second panel opened.
    host.reset();

    storePending(kNow);
    // With the opener refusing, the https link is handed over but the panel still reports the
    // failure.
    browser.accepts = false;
    picker = open(std::nullopt, u""_s);
    ASSERT_TRUE(waitFor([&] { return picker->phase() == Phase::waiting; }));
    button(picker, u"Rouvrir le lien"_s)->click();
    EXPECT_EQ(browser.opened, QList{QUrl(u"https://login.example/c"_s)});
    EXPECT_EQ(picker->error(), failure);
}

TEST_F(Ms365PickerTest, confirmedCodeWithoutScreenKeyIsKeptForTheNextOpening)
{
    Ms365OrganisationPicker *picker = openAtTheCodeStep(u"123456"_s);
    service.reply("/ms365/confirm", WebReply::json(Json::object()));
    // The connected state carries no screen key, so the organisation is kept with only its id and
    // secret, and the panel asks for the window to be reopened.
    service.reply("/ms365/status", WebReply::json({{"state", "connected"}}));
    button(picker, u"Valider"_s)->click();
    ASSERT_TRUE(waitFor([&] { return saved().size() == 1; }));
    EXPECT_EQ(picker->error(), u"Organisation reliée, mais le site n’a pas répondu : fermez et "
                               "rouvrez cette fenêtre."_s);
    EXPECT_EQ(saved().first(), (Ms365Connection{u"p1"_s, u"ps"_s}));
    ASSERT_TRUE(waitFor([&] { return pendingGone(); }));
}

TEST_F(Ms365PickerTest, tooManyTriesEndsTheWait)
{
    Ms365OrganisationPicker *picker = openAtTheCodeStep(u"111111"_s);
    // A bad code with tries left keeps the code step and shows an error.
    service.reply("/ms365/confirm", WebReply::json({{"error", "bad_code"}, {"left", 2}}, 400));
    button(picker, u"Valider"_s)->click();
    ASSERT_TRUE(waitFor([&] { return picker->error().has_value(); }));
    EXPECT_EQ(picker->phase(), Phase::confirm);

    // An unknown connection after a confirm is read as too many tries: the wait ends, a disconnect
    // is sent and the pending record is dropped.
    service.reply("/ms365/confirm", WebReply::json({{"error", "unknown_connection"}}, 403));
    button(picker, u"Valider"_s)->click();
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    EXPECT_EQ(picker->error(), u"Trop d’essais : recommencez la connexion."_s);
    ASSERT_TRUE(waitFor([&] { return calls(u"/ms365/disconnect"_s) == 1; }));
    ASSERT_TRUE(waitFor([&] { return pendingGone(); }));
}

TEST_F(Ms365PickerTest, reopeningResumesWaitingAndSlowsAfterTenMinutes)
{
    // The link started 300 s ago, still within the first ten minutes, so polling starts fast.
    storePending(kNow.addSecs(-300));
    Ms365OrganisationPicker *picker = open(std::nullopt, u""_s);
    ASSERT_TRUE(waitFor([&] { return picker->phase() == Phase::waiting; }));
    // One check at once, then the fast poll.
    ASSERT_TRUE(waitFor([&] { return calls(u"/ms365/status"_s) >= 1; }));
    EXPECT_EQ(picker->pollInterval(), std::optional(std::chrono::milliseconds(20ms)));
    // Three or more requests show the fast poll repeating.
    ASSERT_TRUE(waitFor([&] { return calls(u"/ms365/status"_s) >= 3; }));

    // Now 601 s have passed since the start, past ten minutes (600 s), so the next tick switches
    // to the 10 s slow poll.
    clock.set(kNow.addSecs(301));
    ASSERT_TRUE(waitFor([&] { return picker->pollInterval() == std::chrono::milliseconds(10s); }));
    // The tick that crossed the limit checked nothing, and no other tick comes for now: once
    // what was on its way has landed, the panel asks nothing more.
    ASSERT_TRUE(service.host().waitUntilIdle());
    // Waiting for idle twice with the count unchanged between shows no request went out in the
    // meantime.
    const int settled = calls(u"/ms365/status"_s);
    ASSERT_TRUE(service.host().waitUntilIdle());
    EXPECT_EQ(calls(u"/ms365/status"_s), settled);
}

TEST_F(Ms365PickerTest, aSlowStatusAnswerIsNeverAskedTwice)
{
    service.reply("/ms365/status", [] {
        WebReply slow = WebReply::json({{"state", "waiting"}});
        // Each status answer takes 300 ms, longer than many 20 ms ticks.
        slow.delayMs = 300;
        return slow;
    }());
    storePending(kNow);
    Ms365OrganisationPicker *picker = open(std::nullopt, u""_s);
    // Many 20 ms ticks pass while the answer is on its way: none asks again before it is in.
    std::optional<int> askedWhenAnswered;
    QObject watch;
    QObject::connect(&service.host(), &FakeWebHost::requestAnswered, &watch, [&] {
        // Only the count at the first answer is kept; later answers leave it alone.
        if (!askedWhenAnswered) askedWhenAnswered = calls(u"/ms365/status"_s);
    });
    ASSERT_TRUE(waitFor([&] { return askedWhenAnswered.has_value(); }));
    // Exactly one request had been made by the time the first answer arrived, so no tick asked
    // again while it was in flight.
    EXPECT_EQ(*askedWhenAnswered, 1);
    EXPECT_EQ(picker->phase(), Phase::waiting);
}

TEST_F(Ms365PickerTest, expiredLinksAreDroppedOrEnded)
{
    // A link started 48 hours ago is dropped at opening without an error.
    storePending(kNow.addSecs(-48 * 3600));
    Ms365OrganisationPicker *picker = open(std::nullopt, u""_s);
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    EXPECT_EQ(picker->error(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return pendingGone(); }));

    // A link that runs out while the panel waits ends with its text.
    storePending(kNow.addSecs(-47 * 3600));
    // A link started 47 hours ago is past its first ten minutes and so polls slowly; shortening
    // the slow interval lets the tick that finds the expiry come soon.
    slowPoll = 30ms;
    picker = open(std::nullopt, u""_s);
    ASSERT_TRUE(waitFor([&] { return picker->phase() == Phase::waiting; }));
    // The start is now 48 hours and one second back, past the limit, so the next tick ends the
    // wait with the expiry text.
    clock.set(kNow.addSecs(3600 + 1));
    ASSERT_TRUE(waitFor([&] { return picker->resting(); }));
    EXPECT_EQ(picker->error(), u"Lien de connexion expiré (48 heures) : recommencez."_s);
    ASSERT_TRUE(waitFor([&] { return pendingGone(); }));
}

TEST_F(Ms365PickerTest, refreshesAtOpeningLoseNoneOfTheirChanges)
{
    keep(org("o1", "mairie.example"));
    // o2 and o3 are kept with an empty third argument, unlike o1.
    keep(org("o2", "ville.example", ""));
    keep(org("o3", "port.example", ""));
    service.reply("/ms365/status", WebReply::json(connected("K2", "ville.example")));
    Ms365OrganisationPicker *picker = open(u"o1"_s, u"salle@mairie.example"_s);
    // Three status requests, one for each kept organisation, run from the opening.
    ASSERT_TRUE(waitFor([&] { return calls(u"/ms365/status"_s) == 3; }));
    // Every answer carries K2, so all three organisations ending with K2 shows that no refresh's
    // write to the store overwrote another's.
    ASSERT_TRUE(waitFor([&] {
        const QList<Ms365Connection> list = saved();
        return list.size() == 3 && std::all_of(list.begin(), list.end(), [](const auto &o) {
                   return o.screenKey == u"K2"_s;
               });
    }));
    // The refreshes do not move the choice off o1.
    EXPECT_EQ(picker->chosen()->id, u"o1"_s);
}

TEST_F(Ms365PickerTest, withdrawnConsentKeepsTheChoiceAndGoneOrganisationsAreReported)
{
    keep(org("o1", "mairie.example"));
    Json body = connected("K1", "mairie.example");
    // The answer says connected but with consent withdrawn, which gives an error while keeping the
    // choice.
    body["consent"] = false;
    service.reply("/ms365/status", WebReply::json(body));
    Ms365OrganisationPicker *picker = open(u"o1"_s, u"salle@mairie.example"_s);
    ASSERT_TRUE(waitFor([&] { return picker->error().has_value(); }));
    EXPECT_EQ(picker->error(), u"L’administrateur Microsoft 365 de « Mairie (mairie.example) » a "
                               "retiré l’autorisation de Vitrel Pannex : les écrans n’ont plus "
                               "l’agenda. Reliez l’organisation de nouveau."_s);
    EXPECT_EQ(picker->chosen()->id, u"o1"_s);
    host.reset();

    changes.clear();
    events.clear();
    // An unknown connection answer to the refresh means the organisation is gone from the service.
    service.reply("/ms365/status", WebReply::json({{"error", "unknown_connection"}}, 403));
    picker = open(u"o1"_s, u"salle@mairie.example"_s);
    ASSERT_TRUE(waitFor([&] { return !unlinked.isEmpty(); }));
    ASSERT_TRUE(service.host().waitUntilIdle());
    EXPECT_EQ(unlinked, QStringList{u"o1"_s});
    EXPECT_EQ(picker->error(), u"L’organisation « Mairie (mairie.example) » n’est plus reliée : "
                               "reliez-la de nouveau."_s);
    // The first report comes from the opening; then the unlink is reported before the choice falls
    // to nothing.
    EXPECT_EQ(events, (QStringList{u"changed"_s, u"unlinked"_s, u"changed"_s}));
    EXPECT_EQ(changes.last(), std::nullopt);
    // The unlinked organisation is also removed from the store.
    EXPECT_TRUE(saved().isEmpty());
}

TEST_F(Ms365PickerTest, aPanelClosedButNotYetDeletedIsNotRedrawn)
{
    keep(org("o1", "mairie.example"));
    service.reply("/ms365/status", WebReply::json({{"error", "unknown_connection"}}, 403));
    Ms365OrganisationPicker *picker = open(u"o1"_s, u"salle@mairie.example"_s);
    // What the panel shows: the widgets it holds, the shown body among them. A redraw puts a new
    // body in the place of the old one.
    const auto shown = [picker] {
        QList<QWidget *> parts;
        for (QWidget *part : picker->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!part->isHidden()) parts.append(part);
        }
        return parts;
    };
    QList<QWidget *> shownWhenClosed;
    // The window closes while the refresh's question is at the service.
    QObject::connect(&service.host(), &FakeWebHost::requestReceived, host.get(), [&] {
        host->hide();
        shownWhenClosed = shown();
    });
    ASSERT_TRUE(service.host().waitForRequestCount(1));
    ASSERT_TRUE(service.host().waitUntilIdle());
    // Only one request reached the service, and it was answered.
    EXPECT_EQ(service.host().answeredCount(), 1);
    // Runs the handling of that answer before the comparisons.
    test::runQueuedEvents();
    EXPECT_FALSE(shownWhenClosed.isEmpty());
    // The same widgets are shown, so the answer did not redraw the hidden panel.
    EXPECT_EQ(shown(), shownWhenClosed);
    EXPECT_EQ(picker->error(), std::nullopt);
    EXPECT_TRUE(unlinked.isEmpty());
    // The unknown-connection answer left the organisation in the store, since the panel was closed
    // when it came.
    EXPECT_EQ(saved(), QList{org("o1", "mairie.example")});
}

TEST_F(Ms365PickerTest, unlinkingOfflineKeepsTheOrganisationAndAnyAnswerRemovesIt)
{
    keep(org("o1", "mairie.example"));
    keep(org("o2", "ville.example"));
    // Registers the dialog handler before the click, because the confirmation dialog opens from
    // the click itself.
    const auto unlinkFrom = [&](Ms365OrganisationPicker *picker) {
        test::whenDialogNamed(u"alertDialog"_s, [](OverlayDialog *dialog) {
            const test::Alert alert = test::readAlert(dialog);
            EXPECT_EQ(alert.title, u"Délier cette organisation ?"_s);
            // The dialog keeps guillemets with their words by no-break spaces.
            QString text = alert.text;
            // No-break spaces are turned into plain spaces so the comparison is made on the words
            // alone.
            text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
            EXPECT_TRUE(text.startsWith(
                u"Les écrans qui affichent un agenda de « Org o1 (mairie.example) »"_s))
                << text.toStdString();
            EXPECT_EQ(alert.buttons, (QStringList{u"Annuler"_s, u"Délier"_s}));
            test::pressButton(dialog, u"Délier"_s);
        });
        button(picker, u"Délier"_s)->click();
    };

    Ms365OrganisationPicker *picker =
        open(u"o1"_s, u"salle@ville.example"_s, u"https://127.0.0.1:%1"_s.arg(test::closedPort()));
    ASSERT_TRUE(waitFor([&] { return changes.size() == 1; }));
    // Cleared so that only events from unlinking are counted.
    events.clear();
    unlinkFrom(picker);
    ASSERT_TRUE(waitFor([&] { return picker->error().has_value(); }));
    EXPECT_EQ(picker->error(), u"Pas de connexion Internet : l’organisation n’a pas pu être "
                               "déliée. Réessayez."_s);
    EXPECT_EQ(saved().size(), 2);
    // A failed connection removes nothing and reports nothing.
    EXPECT_TRUE(events.isEmpty());
    host.reset();

    // A 500 error still counts as an answer, and the organisation is removed.
    service.reply("/ms365/disconnect", WebReply::json({{"error", "boom"}}, 500));
    picker = open(u"o1"_s, u"salle@ville.example"_s);
    // changes was not cleared, so two means the first panel's report plus this one's.
    ASSERT_TRUE(waitFor([&] { return changes.size() == 2; }));
    events.clear();
    unlinkFrom(picker);
    ASSERT_TRUE(waitFor([&] { return !unlinked.isEmpty(); }));
    EXPECT_EQ(events, (QStringList{u"unlinked"_s, u"changed"_s}));
    // The choice follows the address again.
    EXPECT_EQ(changes.last(), u"o2"_s);
    EXPECT_EQ(picker->error(), std::nullopt);
    EXPECT_EQ(saved(), QList{org("o2", "ville.example")});
}

TEST_F(Ms365PickerTest, panelClosedWhileTheStoreWaitsStillCompletesTheChange)
{
    // A confirmed code without the site's last answer: the organisation is kept and the pending
    // link dropped, although the panel closed while the keyring held the secret.
    Ms365OrganisationPicker *picker = openAtTheCodeStep(u"123456"_s);
    service.reply("/ms365/confirm", WebReply::json(Json::object()));
    service.reply("/ms365/status", WebReply::json({{"state", "connected"}}));
    // Holding changes keeps the secret store's writes waiting until the test lets them go.
    secrets.holdChanges = true;
    button(picker, u"Valider"_s)->click();
    // One held change means the panel is in the middle of saving when it is closed.
    ASSERT_TRUE(waitFor([&] { return secrets.heldChanges == 1; }));
    // The panel is deleted while the write is held; releasing it afterwards shows the change still
    // finishes without the panel.
    host.reset();
    secrets.holdChanges = false;
    ASSERT_TRUE(waitFor([&] { return pendingGone(); }));
    EXPECT_EQ(saved(), (QList{Ms365Connection{u"p1"_s, u"ps"_s}}));

    // Unlinking: the organisation leaves the store and its secret with it.
    keep(org("o1", "mairie.example"));
    service.reply("/ms365/status", WebReply::json({{"state", "waiting"}}));
    service.reply("/ms365/disconnect", WebReply::json(Json::object()));
    changes.clear();
    // The count is taken before opening so that only this panel's refreshes count.
    const int checked = calls(u"/ms365/status"_s);
    picker = open(u"o1"_s, u"salle@mairie.example"_s);
    // The panel refreshes the chosen organisation and the one kept without its key; their
    // answers are read before the unlinking starts.
    ASSERT_TRUE(
        waitFor([&] { return changes.size() == 1 && calls(u"/ms365/status"_s) > checked; }));
    // Waiting for idle lets the refresh answers be read before unlinking begins.
    ASSERT_TRUE(service.host().waitUntilIdle());
    secrets.holdChanges = true;
    test::whenDialogNamed(u"alertDialog"_s,
                          [](OverlayDialog *dialog) { test::pressButton(dialog, u"Délier"_s); });
    button(picker, u"Délier"_s)->click();
    ASSERT_TRUE(waitFor([&] { return secrets.heldChanges == 1; }));
    host.reset();
    secrets.holdChanges = false;
    // The secret entry for o1 is named from the saved key, not the pending one.
    const QString entry = ConnectionStore::entryName(QLatin1String(Ms365Api::savedKey), u"o1"_s);
    ASSERT_TRUE(waitFor([&] { return !secrets.entries.contains(entry); }));
    EXPECT_EQ(saved(), (QList{Ms365Connection{u"p1"_s, u"ps"_s}}));
    // The panel was gone before the removal finished, so no unlink was reported to it.
    EXPECT_TRUE(unlinked.isEmpty());
}

} // namespace
} // namespace vp
