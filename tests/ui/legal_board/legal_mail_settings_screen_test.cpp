// The kiosk mail screen driven as a user would, against five fake players: the rows and the form
// a configured kiosk fills, the presets and the security switch, the field rules, the exact body
// each ticked kiosk receives (the password only as typed, and only when typed), the clear and the
// test e-mail with their refusals, and a screen closed while it saves.
#include "support/kiosk_screen_fixture.h"
#include "support/scoped_time_zone.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/segmented_choice.h"
#include "ui/legal_board/legal_mail_settings_screen.h"
#include "utils/french_spaces.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

using test::FakeReply;

// Route of the save, which the clear also posts to, and route of the test e-mail, as the fake
// players record and answer them.
const QString kSettings = u"/legal/mail-settings"_s;
const QString kTest = u"/legal/mail-test"_s;

// Drives the real screen through the shared kiosk fixture; SetUp gives three players distinct mail
// states, and the helpers below find widgets by object name and press only enabled buttons.
class LegalMailSettingsScreenTest : public test::KioskScreenTest
{
  protected:
    void SetUp() override
    {
        KioskScreenTest::SetUp();
        // The hall kiosk starts configured with a stored password, and the form loads its values
        // on opening; its pending count of 3 shows in its row as "3 en attente". Its username
        // equals its sender, so the login field opens blank.
        players[kHall].setLegalMail(Json{{"configured", true},
                                         {"hasPassword", true},
                                         {"host", "smtp.mairie.fr"},
                                         {"port", 465},
                                         {"security", "ssl"},
                                         {"fromAddress", "borne@mairie.fr"},
                                         {"username", "borne@mairie.fr"},
                                         {"fromName", "Mairie"},
                                         {"replyTo", ""},
                                         {"pending", 3}});
        players[kNoRoutes].setLegalMail(Json{{"configured", false}, {"hasPassword", false}});
        // Answering 404 to both POST routes makes this player look too old for the feature, which
        // gives the "trop ancien" messages in the save and test checks.
        players[kNoRoutes].setReply("POST", kSettings, FakeReply::raw("", 404));
        players[kNoRoutes].setReply("POST", kTest, FakeReply::raw("", 404));
        // This player is not configured, and its save answer is delayed by 150 ms so a save is
        // still running when a test needs it. The answer carries no sender, which gives the bare
        // "Réglée : " row later.
        players[kSlow].setLegalMail(Json{{"configured", false}});
        FakeReply slow = FakeReply::json({{"legalMail", {{"configured", true}}}});
        slow.delayMs = 150;
        players[kSlow].setReply("POST", kSettings, slow);
    }

    // The screen reads each player while it opens, so each test stores its devices before calling
    // this.
    LegalMailSettingsScreen *open()
    {
        auto *screen = new LegalMailSettingsScreen(*services);
        push(screen);
        return screen;
    }
    // Reads back through the fixture's guarded pointer, which turns null once the screen is popped
    // and deleted.
    LegalMailSettingsScreen *screen() const
    {
        return static_cast<LegalMailSettingsScreen *>(pushed.data());
    }

    QLineEdit *field(const QString &name) const { return find<QLineEdit>(name); }
    // The message under a field, or "<none>".
    QString error(const QString &name) const
    {
        // The label is named after its field plus "Error"; a label that exists but is hidden
        // counts as no message.
        auto *shown = find<QLabel>(name + u"Error"_s);
        return shown && !shown->isHidden() ? shown->text() : u"<none>"_s;
    }
    void fill(const QString &host, const QString &port, const QString &sender,
              const QString &replyTo = QString())
    {
        field(u"mailHost"_s)->setText(host);
        field(u"mailPort"_s)->setText(port);
        field(u"mailSender"_s)->setText(sender);
        field(u"mailReplyTo"_s)->setText(replyTo);
    }
    void press(const QString &name)
    {
        // A missing or disabled button fails the test under the button's name instead of being
        // clicked anyway.
        auto *button = find<QPushButton>(name);
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        button->click();
    }
    // Presses a button that sends, and waits until what it started is over.
    void run(const QString &name)
    {
        press(name);
        // The busy flag drops once every ticked kiosk has answered. settle() then lets the queued
        // row and snack updates land before anything is checked.
        ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
        settle();
    }
    // The current segment of the security switch, as its value string such as "ssl" or "starttls".
    QString security() const { return find<SegmentedChoice>(u"mailSecurity"_s)->value(); }
    void chooseSecurity(const QString &objectName) { find<QToolButton>(objectName)->click(); }
};

TEST_F(LegalMailSettingsScreenTest, RowsAndTheFormFilledByTheFirstConfiguredKiosk)
{
    // The time zone is pinned so any time shown in a row does not depend on the machine running
    // the test.
    const test::ScopedTimeZone paris("Europe/Paris");
    storeDevices(devices);
    open();
    const QString lines[] = {
        u"Réglée : borne@mairie.fr · 3 en attente"_s,
        u"Player trop ancien : mettez-le à jour"_s,
        u"Envoi par e-mail non réglé"_s,
        u"Injoignable (borne éteinte ou autre réseau)"_s,
        u"Envoi par e-mail non réglé"_s,
    };
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(line(row), lines[row]) << row;
    EXPECT_EQ(field(u"mailHost"_s)->text(), u"smtp.mairie.fr"_s);
    EXPECT_EQ(field(u"mailPort"_s)->text(), u"465"_s);
    EXPECT_EQ(security(), u"ssl"_s);
    EXPECT_EQ(field(u"mailSender"_s)->text(), u"borne@mairie.fr"_s);
    // The login equal to the sender is shown blank; the password is never filled.
    EXPECT_EQ(field(u"mailUser"_s)->text(), QString());
    EXPECT_EQ(field(u"mailPassword"_s)->text(), QString());
    EXPECT_EQ(field(u"mailName"_s)->text(), u"Mairie"_s);
    EXPECT_EQ(field(u"mailPassword"_s)->echoMode(), QLineEdit::Password);
    // The action inside the password field switches the echo mode, so the typed password can be
    // checked.
    field(u"mailPassword"_s)->findChild<QAction *>(u"mailShowPassword"_s)->trigger();
    EXPECT_EQ(field(u"mailPassword"_s)->echoMode(), QLineEdit::Normal);
}

TEST_F(LegalMailSettingsScreenTest, PresetsAndTheSecuritySwitch)
{
    // With no devices the form keeps its defaults: port 587 with STARTTLS.
    storeDevices({});
    open();
    EXPECT_EQ(field(u"mailPort"_s)->text(), u"587"_s);
    EXPECT_EQ(security(), u"starttls"_s);
    const auto note = [this] {
        auto *shown = find<QLabel>(u"mailPresetNote"_s);
        return shown->isHidden() ? u"<none>"_s : shown->text();
    };
    find<ChoiceChip>(u"mailPreset_1"_s)->click(); // Gmail / Google Workspace
    EXPECT_EQ(field(u"mailHost"_s)->text(), u"smtp.gmail.com"_s);
    EXPECT_EQ(field(u"mailPort"_s)->text(), u"465"_s);
    EXPECT_EQ(security(), u"ssl"_s);
    EXPECT_TRUE(note().startsWith(u"Utilisez un « mot de passe d'application »"_s));
    find<ChoiceChip>(u"mailPreset_2"_s)->click(); // OVH
    EXPECT_EQ(note(), u"<none>"_s);
    find<ChoiceChip>(u"mailPreset_0"_s)->click(); // Microsoft 365
    EXPECT_EQ(field(u"mailPort"_s)->text(), u"587"_s);
    EXPECT_EQ(security(), u"starttls"_s);
    EXPECT_TRUE(note().startsWith(u"L'envoi SMTP authentifié"_s));

    // The switch swaps only the two standard ports: 587 becomes 465 when SSL is chosen and 465
    // becomes 587 when STARTTLS is chosen, while a custom port such as 2525 is kept either way.
    const struct
    {
        QString port;
        QString segment;
        QString after;
    } switches[] = {
        {u"587"_s, u"mailSecuritySsl"_s, u"465"_s},
        {u"465"_s, u"mailSecurityStarttls"_s, u"587"_s},
        {u"2525"_s, u"mailSecuritySsl"_s, u"2525"_s},
        {u"2525"_s, u"mailSecurityStarttls"_s, u"2525"_s},
    };
    for (const auto &c : switches) {
        SCOPED_TRACE((c.port + u' ' + c.segment).toStdString());
        field(u"mailPort"_s)->setText(c.port);
        chooseSecurity(c.segment);
        EXPECT_EQ(field(u"mailPort"_s)->text(), c.after);
    }
    // The note stays with a switch.
    EXPECT_TRUE(note().startsWith(u"L'envoi SMTP authentifié"_s));
}

TEST_F(LegalMailSettingsScreenTest, FieldRulesRunOnSaveOnly)
{
    // With no devices, the fields pass or fail on their own, and a fully valid form then stops at
    // the empty selection.
    storeDevices({});
    open();
    struct Case
    {
        QString host, port, sender, replyTo;
        QString hostError, portError, senderError, replyError;
    };
    const QString none = u"<none>"_s;
    // Trimming decides several cases: a host of one space is empty, a sender with spaces around it
    // is accepted and a reply-to of spaces counts as absent, while a port of one space is invalid.
    // Port 0 and 65536 are out of range, and 65535 is accepted.
    const Case cases[] = {
        {u" "_s, u"0"_s, u""_s, u"x"_s, u"À remplir"_s, u"Invalide"_s, u"À remplir"_s,
         u"Adresse e-mail invalide"_s},
        {u"smtp.x.fr"_s, u"65536"_s, u"borne@mairie"_s, u""_s, none, u"Invalide"_s,
         u"Adresse e-mail invalide"_s, none},
        {u"smtp.x.fr"_s, u" "_s, u"borne@x.fr"_s, u"  "_s, none, u"Invalide"_s, none, none},
        {u"smtp.x.fr"_s, u"65535"_s, u" borne@x.fr "_s, u"a@x.fr"_s, none, none, none, none},
    };
    // Invalid values are typed before any save to show that typing alone brings up no message.
    fill(u""_s, u"0"_s, u""_s);
    EXPECT_EQ(error(u"mailHost"_s), none); // nothing before a save
    for (const Case &c : cases) {
        SCOPED_TRACE((c.host + u'|' + c.port + u'|' + c.sender).toStdString());
        fill(c.host, c.port, c.sender, c.replyTo);
        press(u"mailSave"_s);
        // Lets the queued validation and snack updates run before the labels are read.
        test::runQueuedEvents();
        EXPECT_EQ(error(u"mailHost"_s), c.hostError);
        EXPECT_EQ(error(u"mailPort"_s), c.portError);
        EXPECT_EQ(error(u"mailSender"_s), c.senderError);
        EXPECT_EQ(error(u"mailReplyTo"_s), c.replyError);
    }
    // Valid fields and no player: the selection is what is missing.
    EXPECT_EQ(label(u"kioskNone"_s),
              u"Aucun écran enregistré : ajoutez d'abord la borne dans l'onglet « Écrans »."_s);
    // The last case passes every field rule, so the refusal moves on to the kiosk selection.
    EXPECT_EQ(lastSnack(), u"Cochez au moins une borne joignable."_s);
}

TEST_F(LegalMailSettingsScreenTest, ASavePostsTheSameBodyToEachTickedKioskAndShowsItsAnswer)
{
    storeDevices(devices);
    open();
    // Ticked in an order unlike the rows, so the log below shows which order the posts follow.
    tick({kSlow, kNoRoutes, kHall});
    // Spaces around the host and name, a blank login and a padded password show which values the
    // body trims.
    field(u"mailHost"_s)->setText(u" smtp.mairie.fr "_s);
    field(u"mailPort"_s)->setText(u"2525"_s);
    field(u"mailUser"_s)->setText(u"  "_s);
    field(u"mailPassword"_s)->setText(u"  mot de passe  "_s);
    field(u"mailName"_s)->setText(u" Mairie de Valbrune "_s);
    log.clear();
    run(u"mailSave"_s);

    // The body trims the host and name, sends the port as a number and keeps the security loaded
    // from the hall. It fills the blank username with the sender address and sends the password
    // exactly as typed, spaces included.
    const QByteArray body =
        R"({"host":"smtp.mairie.fr","port":2525,"security":"ssl","fromAddress":"borne@mairie.fr",)"
        R"("username":"borne@mairie.fr","password":"  mot de passe  ",)"
        R"("fromName":"Mairie de Valbrune","replyTo":""})";
    for (int row : {kHall, kNoRoutes, kSlow})
        EXPECT_EQ(bodies(row, kSettings), QList<QByteArray>{body}) << row;
    // In list order, and no read follows: the rows show the answers.
    EXPECT_EQ(log, QStringList({u"0 POST /legal/mail-settings"_s, u"2 POST /legal/mail-settings"_s,
                                u"4 POST /legal/mail-settings"_s}));
    // Each row shows its own answer: green success for the hall, the too-old text for the 404
    // player. The hall row is rebuilt from the answered settings, so the pending count is gone.
    EXPECT_EQ(message(kHall), u"Réglages enregistrés dans la borne"_s);
    EXPECT_TRUE(messageIsGreen(kHall));
    EXPECT_EQ(line(kHall), u"Réglée : borne@mairie.fr"_s);
    EXPECT_EQ(message(kNoRoutes),
              u"Le Player de cet écran est trop ancien pour cette fonction : mettez-le à jour."_s);
    EXPECT_FALSE(messageIsGreen(kNoRoutes));
    EXPECT_EQ(line(kNoRoutes), u"Envoi par e-mail non réglé"_s);
    // The slow player's answer carries no sender, so its row has nothing after the colon.
    EXPECT_EQ(line(kSlow), u"Réglée : "_s);
    // The password is gone from the screen once sent.
    EXPECT_EQ(field(u"mailPassword"_s)->text(), QString());

    // Without a password the kiosks keep theirs: the key is left out.
    players[kHall].clearRequests();
    // Only the hall's recorded requests were cleared, and the check below reads only the hall's
    // bodies.
    tick({kNoRoutes, kSlow});
    field(u"mailUser"_s)->setText(u" compte "_s);
    run(u"mailSave"_s);
    // The previous send emptied the password field; the login typed with spaces around it is sent
    // trimmed.
    EXPECT_EQ(bodies(kHall, kSettings),
              QList<QByteArray>{R"({"host":"smtp.mairie.fr","port":2525,"security":"ssl",)"
                                R"("fromAddress":"borne@mairie.fr","username":"compte",)"
                                R"("fromName":"Mairie de Valbrune","replyTo":""})"});
}

TEST_F(LegalMailSettingsScreenTest, APasswordMissingOnAKioskStopsTheSaveBeforeAnythingIsSent)
{
    // Clearing the name shows what an unnamed kiosk is called in the refusal.
    devices[kSlow].name.clear();
    storeDevices(devices);
    open();
    tick({kHall, kNoRoutes, kSlow});
    log.clear();
    press(u"mailSave"_s);
    test::runQueuedEvents();
    // A player without a name is named as its row names it.
    EXPECT_EQ(lastSnack(), u"Mot de passe à saisir : Salle, Écran sans nom n'en a pas encore."_s);
    // The password check runs before any request, so none of the three ticked kiosks received a
    // POST.
    EXPECT_EQ(posts(), 0);
    EXPECT_FALSE(screen()->isBusy());
}

TEST_F(LegalMailSettingsScreenTest, ClearNeedsAConfiguredKioskAndAConfirmation)
{
    storeDevices(devices);
    open();
    // The 404 player is not configured, so clearing with only it ticked is refused before any
    // dialog appears.
    tick({kNoRoutes});
    press(u"mailClear"_s);
    test::runQueuedEvents();
    EXPECT_EQ(lastSnack(), u"Cochez une borne réglée."_s);

    tick({kHall});
    // Cancel first, then confirm; the single clear body below shows that only the confirmed pass
    // posted.
    for (const QString &answer : {u"Annuler"_s, u"Effacer"_s}) {
        SCOPED_TRACE(answer.toStdString());
        QString title;
        QString text;
        // Registers a handler for the next modal: it copies the title and text, then clicks the
        // button whose label matches this pass's answer.
        test::whenModalOpens([&](QWidget *dialog) {
            title = dialog->findChild<QLabel *>(u"alertTitle"_s)->text();
            text = dialog->findChild<QLabel *>(u"alertText"_s)->text();
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == answer) button->click();
            }
        });
        press(u"mailClear"_s);
        // The dialog must close whichever answer was chosen before the screen's busy state is
        // awaited.
        ASSERT_TRUE(test::waitForNoDialog());
        ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
        settle();
        // Expected texts go through the same non-breaking space rule used for French punctuation.
        EXPECT_EQ(title, withNonBreakingSpaces(u"Effacer les réglages ?"_s));
        EXPECT_EQ(text, withNonBreakingSpaces(u"Les bornes Hall ne proposeront plus l'envoi par "
                                              u"e-mail tant que de nouveaux réglages ne leur "
                                              u"seront pas envoyés."_s));
    }
    // One clear body for the hall across both passes, and none for the unconfigured player, since
    // a clear goes only to configured kiosks.
    EXPECT_EQ(bodies(kHall, kSettings), QList<QByteArray>{R"({"clear":true})"});
    EXPECT_EQ(bodies(kNoRoutes, kSettings), QList<QByteArray>());
    EXPECT_EQ(message(kHall), u"Réglages effacés"_s);
    EXPECT_EQ(line(kHall), u"Envoi par e-mail non réglé"_s);
}

TEST_F(LegalMailSettingsScreenTest, ATestGoesFromEachConfiguredKioskThenEachIsReadAgain)
{
    // Both other players are set as configured so that all three ticked rows take part; the 404
    // player then fails on its own.
    players[kNoRoutes].setLegalMail(Json{{"configured", true}, {"hasPassword", true}});
    players[kSlow].setLegalMail(Json{{"configured", true}, {"hasPassword", true}});
    FakeReply slow = FakeReply::json({{"status", "ok"}});
    slow.delayMs = 150;
    players[kSlow].setReply("POST", kTest, slow);
    storeDevices(devices);
    open();
    // Two refusals in order, first for the missing address and then for no configured kiosk
    // ticked; neither sends anything.
    press(u"mailTest"_s);
    test::runQueuedEvents();
    EXPECT_EQ(lastSnack(), u"Saisissez l'adresse qui doit recevoir l'e-mail de test."_s);
    // The address is typed with spaces and sent trimmed, as the bodies below show.
    field(u"mailTestAddress"_s)->setText(u" elu@mairie.fr "_s);
    press(u"mailTest"_s);
    test::runQueuedEvents();
    EXPECT_EQ(lastSnack(), u"Cochez une borne déjà réglée (enregistrez d'abord les réglages)."_s);
    EXPECT_EQ(posts(), 0);

    tick({kHall, kNoRoutes, kSlow});
    log.clear();
    press(u"mailTest"_s);
    // Once the slow player has two recorded requests, its delayed test answer is still pending, so
    // its row shows the in-progress text.
    ASSERT_TRUE(players[kSlow].waitForRequestCount(2));
    EXPECT_EQ(message(kSlow), u"Envoi du test…"_s);
    ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
    // Six entries are expected: the three tests in row order, then a GET /info from each player
    // once every test has answered.
    ASSERT_EVENTUALLY(log.size() == 6, 10000);
    settle();
    for (int row : {kHall, kNoRoutes, kSlow})
        EXPECT_EQ(bodies(row, kTest), QList<QByteArray>{R"({"to":"elu@mairie.fr"})"}) << row;
    EXPECT_EQ(log, QStringList({u"0 POST /legal/mail-test"_s, u"2 POST /legal/mail-test"_s,
                                u"4 POST /legal/mail-test"_s, u"0 GET /info"_s, u"2 GET /info"_s,
                                u"4 GET /info"_s}));
    EXPECT_EQ(message(kHall), u"E-mail de test envoyé : vérifiez la boîte elu@mairie.fr"_s);
    EXPECT_TRUE(messageIsGreen(kHall));
    // A failed test keeps the kiosk's own error text after the failure prefix.
    EXPECT_EQ(message(kNoRoutes), u"Test en échec : Le Player de cet écran est trop ancien pour "
                                  u"cette fonction : mettez-le à jour."_s);
    EXPECT_FALSE(messageIsGreen(kNoRoutes));
}

TEST_F(LegalMailSettingsScreenTest, AScreenClosedDuringASaveStillReachesTheOtherKiosks)
{
    storeDevices(devices);
    open();
    tick({kHall, kNoRoutes, kSlow});
    field(u"mailPassword"_s)->setText(u"secret"_s);
    FakeReply slow = FakeReply::json({{"legalMail", {{"configured", true}}}});
    slow.delayMs = 150;
    // Delaying the hall's answer keeps the save running while the screen is popped.
    players[kHall].setReply("POST", kSettings, slow);
    log.clear();
    press(u"mailSave"_s);
    // Waits until the hall has two recorded requests, so the save is in flight when the screen is
    // popped.
    ASSERT_TRUE(players[kHall].waitForRequestCount(2));
    stack->pop(pushed.data());
    // The last kiosk still receives its body after the screen is gone.
    ASSERT_EVENTUALLY(bodies(kSlow, kSettings).size() == 1, 10000);
    // Every player finishes before the log is read, so a late request cannot be missed.
    for (test::FakePlayer &player : players)
        ASSERT_TRUE(player.waitUntilIdle());
    test::runQueuedEvents();
    // The null guarded pointer shows that the popped screen was deleted.
    EXPECT_TRUE(pushed.isNull());
    EXPECT_EQ(log, QStringList({u"0 POST /legal/mail-settings"_s, u"2 POST /legal/mail-settings"_s,
                                u"4 POST /legal/mail-settings"_s}));
}

TEST_F(LegalMailSettingsScreenTest, LineBreaksInTheOneLineFieldsAreRefusedAndNothingIsSent)
{
    storeDevices(devices);
    open();
    tick({kHall});
    // Each one-line field gets a line break followed by extra text, and all three must be refused.
    field(u"mailHost"_s)->setText(u"smtp.valbrune.fr\r\nRCPT TO:<tous@valbrune.fr>"_s);
    field(u"mailUser"_s)->setText(u"borne\nMAIL FROM:<x@y.fr>"_s);
    field(u"mailName"_s)->setText(u"Mairie\r\nBcc: tous@valbrune.fr"_s);
    log.clear();
    press(u"mailSave"_s);
    test::runQueuedEvents();
    const QString refused = u"Sans retour à la ligne ni caractère de contrôle"_s;
    for (const QString &name : {u"mailHost"_s, u"mailUser"_s, u"mailName"_s})
        EXPECT_EQ(error(name), refused) << name.toStdString();
    // The sender field was left as loaded, so it shows no message.
    EXPECT_EQ(error(u"mailSender"_s), u"<none>"_s);
    // Settling before counting posts shows that no send starts later either.
    settle();
    EXPECT_EQ(posts(), 0);
}

TEST_F(LegalMailSettingsScreenTest, AfterASendTheFocusStaysOnItsButtonAndTheOutcomeIsInView)
{
    // Short enough for the buttons and the rows not to be in view together.
    window.resize(900, 420);
    storeDevices(devices);
    open();
    tick({kHall});
    // Presses with keyboard focus on the button, so the check below can tell whether focus moved
    // while the send ran.
    pressWithFocus(u"mailSave"_s);
    ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
    settle();
    EXPECT_EQ(window.focusWidget(), find<QPushButton>(u"mailSave"_s));
    EXPECT_EQ(message(kHall), u"Réglages enregistrés dans la borne"_s);
    // The hall's row message must be scrolled into view, even though this window height cannot
    // show the rows and the buttons together.
    EXPECT_TRUE(inView(find<QLabel>(u"kioskMessage_0"_s)));

    field(u"mailTestAddress"_s)->setText(u"moi@valbrune.fr"_s);
    pressWithFocus(u"mailTest"_s);
    ASSERT_EVENTUALLY(!screen()->isBusy(), 10000);
    settle();
    EXPECT_EQ(window.focusWidget(), find<QPushButton>(u"mailTest"_s));
    EXPECT_TRUE(inView(find<QLabel>(u"kioskMessage_0"_s)));
}

TEST_F(LegalMailSettingsScreenTest, AKioskReportingMegabytesFillsTheFormWithABoundedPart)
{
    // A million-character value in every text field and in the last error; each must be shortened
    // before it reaches the form.
    const std::string huge(1'000'000, 'x');
    players[kHall].setLegalMail(Json{{"configured", true},
                                     {"host", huge},
                                     {"fromAddress", huge},
                                     {"username", std::string(1'000'000, 'y')},
                                     {"fromName", huge},
                                     {"replyTo", huge},
                                     {"lastError", huge},
                                     {"lastErrorAt", "2026-03-03T08:05:00Z"}});
    storeDevices(devices);
    open();
    for (const QString &name :
         {u"mailHost"_s, u"mailSender"_s, u"mailUser"_s, u"mailName"_s, u"mailReplyTo"_s}) {
        SCOPED_TRACE(name.toStdString());
        // Each field holds at most 256 characters and ends with an ellipsis that marks the cut.
        EXPECT_LE(field(name)->text().size(), 256);
        EXPECT_TRUE(field(name)->text().endsWith(u"…"_s));
    }
    // The row line is bounded as well, to at most 300 characters with an ellipsis.
    EXPECT_LE(line(kHall).size(), 300);
    EXPECT_TRUE(line(kHall).endsWith(u"…"_s));
}

} // namespace
} // namespace vp
