// The social accounts screen pushed over a window's screens, with its Page and TikTok cards, on
// the fake maker's service, the fake browser and store, and a fixed clock: what each card shows
// in each phase, which buttons are usable, the code field, the Page chooser, the disconnect
// dialogs, and a screen closed while a link waits.
#include "app_services.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_services.h"
#include "support/fake_url_opener.h"
#include "support/modal_answer.h"
#include "support/numbered.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/screen_stack.h"
#include "ui/shell/dialog_registry.h"
#include "ui/social/meta_account_card.h"
#include "ui/social/social_accounts_screen.h"
#include "ui/social/tiktok_account_card.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vp::test::awaitTask;
using vp::test::WebReply;
using Phase = vp::AccountLinking::Phase;

namespace vp {
namespace {

// Answer to a link start: the connection id and secret the card keeps, and the page the fake
// browser is asked to open (the TikTok test expects exactly one page opened after Connect).
const Json kStartReply = {
    {"connection", "c1"}, {"secret", "s1"}, {"authorizeUrl", "https://login.example/go"}};

// Each test gets a fake maker service, a dialog registry filled by the screen, and a stack with a
// blank base screen, so the social screen has something to be pushed over and popped back to.
class SocialScreenTest : public ::testing::Test
{
  protected:
    SocialScreenTest()
    {
        // Points the app's maker clients at the fake service, so every card request is recorded
        // there and answered with the replies set per route.
        services->makerClients = MakerClients::withOptions(service.options());
        // Both status routes answer "waiting" unless a test sets another reply before opening the
        // screen, so a refresh never meets an unset route.
        service.reply("/meta/status", WebReply::json({{"state", "waiting"}}));
        service.reply("/tiktok/status", WebReply::json({{"state", "waiting"}}));
        stack.resize(800, 900);
        stack.push(new QWidget);
        stack.show();
        // Fills dialogs.socialAccounts, which open() awaits and the first test checks with
        // isFilled.
        SocialAccountsScreen::serve(dialogs, *services);
    }
    ~SocialScreenTest() override
    {
        // Pops the top screen and runs queued events so deferred deletions happen, then requires
        // that no connection or secret-store call is still running, so no work from one test leaks
        // into the next.
        stack.pop();
        vp::test::runQueuedEvents();
        EXPECT_TRUE(settle());
    }

    bool settle()
    {
        // Settled means the fake host has no open connection and the fake secret store has no call
        // waiting; after 5000 ms it gives up and returns false, which callers turn into a test
        // failure.
        return vp::test::runUntilSettled(
            [this] {
                return service.host().openConnectionCount() == 0 &&
                       vp::test::fakeSecrets(*services).waiting() == 0;
            },
            5000);
    }

    // Pushes the screen as the programmes tab does, and waits until its cards are read and
    // their `requests` refreshes answered.
    SocialAccountsScreen *open(int requests = 0)
    {
        // Counting from here makes `requests` mean new requests only: with 3 already recorded and
        // requests = 1, it waits for the fourth.
        const int before = service.requestCount();
        closed = false;
        // The coroutine lives in `runner` so it outlasts this call; it sets `closed` only when the
        // screen's task ends after a pop, and a second open replaces the previous task.
        runner.emplace([](SocialScreenTest *test) -> QCoro::Task<> {
            co_await test->dialogs.socialAccounts(test->stack.currentWidget());
            test->closed = true;
        }(this));
        // The cast needs the screen to be on top as soon as the coroutine first suspends; if it is
        // not, this yields null and the check below fails.
        auto *screen = qobject_cast<SocialAccountsScreen *>(stack.top());
        EXPECT_TRUE(screen);
        EXPECT_TRUE(service.host().waitForRequestCount(before + requests));
        EXPECT_TRUE(settle());
        return screen;
    }

    // What is shown now: a card's previous body may still wait for its deletion.
    template <typename T> static T *shownChild(QWidget *card, const QString &name)
    {
        // findChildren returns every descendant with the name, the old body's as well as the new
        // one's; only a visible one counts, and when none is visible the result is nullptr, which
        // text() turns into an empty string.
        for (T *child : card->findChildren<T *>(name)) {
            if (child->isVisible()) return child;
        }
        return nullptr;
    }
    QString text(QWidget *card, const QString &name)
    {
        auto *label = shownChild<QLabel>(card, name);
        return label ? label->text() : QString();
    }
    QPushButton *button(QWidget *card, const QString &name)
    {
        return shownChild<QPushButton>(card, name);
    }
    // The texts a card shows, in order.
    QStringList shown(QWidget *card)
    {
        QStringList texts;
        for (QLabel *label : card->findChildren<QLabel *>()) {
            // Labels of two characters or fewer are dropped, which leaves out the header mark
            // whose text is a single glyph; the order is the one findChildren returns.
            if (label->isVisible() && !label->text().isEmpty() && label->text().size() > 2)
                texts << label->text();
        }
        return texts;
    }
    QStringList posted()
    {
        QStringList calls;
        for (const vp::test::WebRequest &request : service.host().requests()) {
            // Each call becomes the path without the client prefix, a space, then the body as
            // sent, e.g. the "/meta/select {...}" line compared in the Page test.
            calls << request.path.mid(QString::fromLatin1(MakerServiceHttp::pathPrefix).size()) +
                         u" "_s + QString::fromUtf8(request.body);
        }
        return calls;
    }

    vp::test::FakeMakerService service;
    std::unique_ptr<AppServices> services = vp::test::fakeServices();
    DialogRegistry dialogs;
    ScreenStack stack;
    bool closed = false;
    // Holds the task started by open(); empty until the first open.
    std::optional<QCoro::Task<>> runner;
};

TEST_F(SocialScreenTest, theScreenShowsBothCardsAndEndsWhenClosed)
{
    EXPECT_TRUE(dialogs.socialAccounts.isFilled());
    // No refresh is expected, since nothing is saved for either card.
    SocialAccountsScreen *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(text(screen, u"socialIntro"_s).startsWith(u"Reliez la Page Facebook"_s));
    EXPECT_EQ(text(screen->metaCard(), u"metaTitle"_s), u"Facebook et Instagram"_s);
    EXPECT_EQ(text(screen->tiktokCard(), u"tiktokTitle"_s), u"TikTok"_s);
    EXPECT_TRUE(shown(screen->metaCard()).contains(u"Non connecté."_s));
    EXPECT_TRUE(button(screen->metaCard(), u"metaConnect"_s)->isEnabled());
    EXPECT_EQ(button(screen->tiktokCard(), u"tiktokConnect"_s)->text(), u"Connecter TikTok"_s);
    EXPECT_FALSE(closed);
    // Popping ends the awaited socialAccounts task, which is what sets `closed`.
    stack.pop(screen);
    EXPECT_TRUE(QTest::qWaitFor([this] { return closed; }, 5000));
}

TEST_F(SocialScreenTest, aLinkGoesFromTheBrowserToTheCodeToTheAccount)
{
    // Only start gets a reply here; status keeps the fixture's "waiting".
    service.reply("/tiktok/start", WebReply::json(kStartReply));
    SocialAccountsScreen *screen = open();
    TikTokAccountCard *card = screen->tiktokCard();
    button(card, u"tiktokConnect"_s)->click();
    // The click starts a request whose answer comes later, so the phase is polled for rather than
    // read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->linking().phase() == Phase::waiting; }, 5000));
    EXPECT_EQ(text(card, u"tiktokWaiting"_s),
              u"Terminez la connexion dans le navigateur (page de TikTok), puis revenez ici."_s);
    EXPECT_TRUE(button(card, u"tiktokCancel"_s)->isEnabled());
    EXPECT_EQ(vp::test::fakeBrowser(*services).opened.size(), 1);

    service.reply("/tiktok/status", WebReply::json({{"state", "confirm"}}));
    // checkPending is awaited directly instead of waiting for the poll timer, so the phase is
    // confirm as soon as it returns.
    awaitTask(card->linking().checkPending());
    ASSERT_EQ(card->linking().phase(), Phase::confirm);
    QLineEdit *code = card->codeField();
    EXPECT_TRUE(code->isVisible());
    // Seven characters leave room for six digits and one space, as in "123 456" below.
    EXPECT_EQ(code->maxLength(), 7);
    EXPECT_TRUE(code->inputMethodHints() & Qt::ImhDigitsOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->window()->focusWidget() == code; }, 5000));

    // A code too short: said, nothing sent, the text kept.
    code->setText(u"12 34"_s);
    const int before = service.requestCount();
    // "12 34" holds four digits, so the card refuses it itself: the message appears and the
    // request count does not move.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(text(card, u"tiktokError"_s), u"Le code a 6 chiffres."_s);
    EXPECT_EQ(code->text(), u"12 34"_s);
    EXPECT_EQ(service.requestCount(), before);

    // While the code is checked the buttons wait.
    WebReply accepted = WebReply::json({});
    // The 100 ms delay keeps the confirm request in flight long enough to see both buttons
    // disabled.
    accepted.delayMs = 100;
    service.reply("/tiktok/confirm", accepted);
    service.reply("/tiktok/status", WebReply::json({{"state", "connected"}, {"name", ""}}));
    code->setText(u"123 456"_s);
    button(card, u"tiktokValidate"_s)->click();
    // Read right after the click, while the delayed confirm has not yet been answered.
    EXPECT_FALSE(button(card, u"tiktokValidate"_s)->isEnabled());
    EXPECT_FALSE(button(card, u"tiktokCancel"_s)->isEnabled());
    EXPECT_TRUE(text(card, u"tiktokError"_s).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->linking().phase() == Phase::connected; }, 5000));
    EXPECT_TRUE(settle());
    EXPECT_EQ(text(card, u"tiktokAccount"_s), u"Compte TikTok : Compte TikTok"_s);
    EXPECT_EQ(text(card, u"tiktokRights"_s),
              u"Vidéos sur vos écrans et envoi en brouillon autorisés."_s);
    // The code field is emptied once the link is connected.
    EXPECT_TRUE(code->text().isEmpty());
}

TEST(TikTokAccountCardText, theRightsLineFollowsTheTwoRights)
{
    const QString reconnect = u"déconnectez puis reconnectez TikTok"_s;
    EXPECT_EQ(TikTokAccountCard::capabilityText(true, true),
              u"Vidéos sur vos écrans et envoi en brouillon autorisés."_s);
    // When the first right is missing the sentence is the same for both values of the second,
    // which the loop checks.
    for (const bool upload : {true, false}) {
        EXPECT_EQ(TikTokAccountCard::capabilityText(false, upload),
                  u"Envoi en brouillon autorisé. Affichage de vos vidéos non autorisé : pour "
                  "l’ajouter, déconnectez puis reconnectez TikTok."_s);
    }
    // Only the start is compared; the text may go on after the reconnect advice.
    EXPECT_TRUE(TikTokAccountCard::capabilityText(true, false)
                    .startsWith(u"Vidéos sur vos écrans autorisées. Envoi vers TikTok non "
                                "autorisé : pour l’ajouter, "_s +
                                reconnect));
}

TEST_F(SocialScreenTest, thePageCardShowsThePageAndLetsAnotherBeChosen)
{
    // The saved Page is A with Instagram; the status lists A and B (B has no Instagram) and names
    // A as chosen, so the card opens connected on Mairie.
    const MetaPage mairie{u"A"_s, u"Mairie"_s, u"mairie"_s, true};
    awaitTask(MetaApi::save(services->connectionStore, MetaConnection{u"k1"_s, u"ks"_s, mairie}));
    service.reply(
        "/meta/status",
        WebReply::json(
            {{"pages", Json::array({{{"id", "A"}, {"name", "Mairie"}, {"instagram", "mairie"}},
                                    {{"id", "B"}, {"name", "Musée"}}})},
             {"page", "A"}}));
    service.reply("/meta/select", WebReply::json({}));
    // One refresh is awaited because a connection is saved.
    SocialAccountsScreen *screen = open(1);
    MetaAccountCard *card = screen->metaCard();
    ASSERT_EQ(card->linking().phase(), Phase::connected);
    EXPECT_EQ(text(card, u"metaPageName"_s), u"Page Facebook : Mairie"_s);
    EXPECT_EQ(text(card, u"metaInstagram"_s), u"Instagram : @mairie"_s);

    QPushButton *change = button(card, u"metaChangePage"_s);
    ASSERT_TRUE(change && change->isVisible());
    // whenDialogNamed arms a timer that runs the lambda when the named dialog opens; the QPointer
    // lets waitUntilAnswered see that it has run.
    const QPointer<QTimer> answer =
        vp::test::whenDialogNamed(u"metaPageChooser"_s, [](OverlayDialog *dialog) {
            // Entries are numbered from zero, so metaPage_1 is the second Page, Musée.
            auto *second = dialog->findChild<QPushButton *>(u"metaPage_1"_s);
            ASSERT_TRUE(second);
            QStringList texts;
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (!label->text().isEmpty()) texts << label->text();
            }
            // Each entry gives three labels in order: a "flag" label, the Page name, then its
            // Instagram line or the sentence saying there is none.
            EXPECT_EQ(texts, (QStringList{u"Sur quelle Page publier ?"_s, u"flag"_s, u"Mairie"_s,
                                          u"Instagram : @mairie"_s, u"flag"_s, u"Musée"_s,
                                          u"Pas d’Instagram relié à cette Page"_s}));
            second->click();
        });
    change->click();
    ASSERT_TRUE(vp::test::waitUntilAnswered(answer));
    EXPECT_TRUE(settle());
    // The choice is sent with the saved connection and secret and the new Page id.
    EXPECT_EQ(posted().last(), uR"(/meta/select {"connection":"k1","secret":"ks","page":"B"})"_s);
    EXPECT_EQ(text(card, u"metaPageName"_s), u"Page Facebook : Musée"_s);
    // The card uses a longer no-Instagram sentence than the chooser's.
    EXPECT_EQ(
        text(card, u"metaInstagram"_s),
        u"Pas de compte Instagram relié à cette Page (publication sur Facebook seulement)."_s);
}

TEST_F(SocialScreenTest, aDisconnectIsAskedFirstAndAFailedOneKeepsTheLine)
{
    struct Case
    {
        const char *card;
        const char *title;
        QString hostSentence;
    };
    awaitTask(
        MetaApi::save(services->connectionStore,
                      MetaConnection{u"k1"_s, u"ks"_s, MetaPage{u"A"_s, u"Mairie"_s, {}, false}}));
    awaitTask(TikTokApi::save(services->connectionStore,
                              TikTokConnection{u"t1"_s, u"ts"_s, u"Ville"_s, true, true}));
    // Both status refreshes fail with 503; the cards still start from the saved connections, which
    // is why the Meta card is checked as connected below.
    service.reply("/meta/status", WebReply::json({}, 503));
    service.reply("/tiktok/status", WebReply::json({}, 503));
    // The Meta disconnect fails and the TikTok one succeeds, so one test covers both outcomes.
    service.reply("/meta/disconnect", WebReply::json({}, 500));
    service.reply("/tiktok/disconnect", WebReply::json({}, 200));
    // Two refreshes are awaited, one per saved connection.
    SocialAccountsScreen *screen = open(2);

    // The host the confirmation names as the place the connection is erased from.
    const QString host = u"127.0.0.1"_s;
    vp::test::Alert asked;
    // Each call arms a new watcher for the next modal, which records its title, text and buttons
    // and then presses Déconnecter; it must be armed before the click that opens the modal.
    auto answerYes = [&asked] {
        return vp::test::whenModalOpens([&asked](QWidget *dialog) {
            asked = vp::test::readAlert(qobject_cast<OverlayDialog *>(dialog));
            vp::test::pressButton(dialog, u"Déconnecter"_s);
        });
    };

    QPointer<QTimer> answer = answerYes();
    button(screen->metaCard(), u"metaDisconnect"_s)->click();
    ASSERT_TRUE(vp::test::waitUntilAnswered(answer));
    EXPECT_EQ(asked.title, u"Déconnecter Facebook et Instagram ?"_s);
    EXPECT_TRUE(asked.text.contains(u"la connexion est effacée de "_s + host +
                                    u". Vos publications déjà en ligne restent en place."_s));
    EXPECT_EQ(asked.buttons, (QStringList{u"Annuler"_s, u"Déconnecter"_s}));
    EXPECT_TRUE(settle());
    // The service failed to withdraw the access: the link stays, and so does its secret.
    EXPECT_EQ(screen->metaCard()->linking().phase(), Phase::connected);
    QLabel *error = SocialScreenTest::shownChild<QLabel>(screen->metaCard(), u"metaError"_s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(),
              u"Le site n’a pas pu faire la déconnexion (erreur 500) : réessayez."_s);
    // The error line is drawn in the theme's error colour.
    EXPECT_TRUE(error->styleSheet().contains(appColorScheme().error.name()));
    // The secret is still stored after the failed disconnect.
    EXPECT_TRUE(awaitTask(MetaApi::saved(services->connectionStore)).has_value());

    answer = answerYes();
    button(screen->tiktokCard(), u"tiktokDisconnect"_s)->click();
    ASSERT_TRUE(vp::test::waitUntilAnswered(answer));
    EXPECT_EQ(asked.title, u"Déconnecter TikTok ?"_s);
    EXPECT_TRUE(asked.text.contains(u"effacée de "_s + host +
                                    u". Vos vidéos déjà en ligne restent en place."_s));
    EXPECT_TRUE(settle());
    EXPECT_EQ(screen->tiktokCard()->linking().phase(), Phase::disconnected);
    // After a successful disconnect nothing stays saved for TikTok.
    EXPECT_FALSE(awaitTask(TikTokApi::saved(services->connectionStore)));
}

TEST_F(SocialScreenTest, aScreenClosedDuringTheWaitIsTakenUpAgainAtTheNextOpening)
{
    // A pending connection without a Page is a link started but not finished, so the card opens
    // waiting and polls.
    awaitTask(MetaApi::savePending(services->connectionStore,
                                   MetaConnection{u"c1"_s, u"s1"_s, std::nullopt}));
    SocialAccountsScreen *screen = open();
    MetaAccountCard *card = screen->metaCard();
    ASSERT_EQ(card->linking().phase(), Phase::waiting);
    EXPECT_EQ(card->linking().pollInterval(), std::chrono::milliseconds(3s));

    WebReply connected = WebReply::json({{"state", "connected"}});
    // The 50 ms delay makes the answer arrive after the screen has been popped.
    connected.delayMs = 50;
    service.reply("/meta/status", connected);
    // Not awaited: the request is still in flight when the screen is popped.
    card->linking().checkPending();
    // The count is absolute; this is the first request, since opening with a pending link awaited
    // none.
    ASSERT_TRUE(service.host().waitForRequestCount(1));
    stack.pop(screen);
    EXPECT_TRUE(QTest::qWaitFor([this] { return closed; }, 5000));
    EXPECT_TRUE(settle());
    // The answer came to a closed screen: nothing was saved, the link still waits.
    EXPECT_FALSE(awaitTask(MetaApi::saved(services->connectionStore)));
    EXPECT_TRUE(awaitTask(MetaApi::pending(services->connectionStore)));

    // The pending connection survived, so a new screen takes the wait up again.
    SocialAccountsScreen *again = open();
    EXPECT_EQ(again->metaCard()->linking().phase(), Phase::waiting);
    EXPECT_EQ(text(again->metaCard(), u"metaWaiting"_s),
              u"Terminez la connexion dans le navigateur (page de Facebook), puis revenez ici."_s);
}

TEST_F(SocialScreenTest, eachCardHeaderDrawsItsMark)
{
    SocialAccountsScreen *screen = open();
    for (QWidget *card : {static_cast<QWidget *>(screen->metaCard()),
                          static_cast<QWidget *>(screen->tiktokCard())}) {
        SCOPED_TRACE(card->objectName().toStdString());
        // The mark's name is the card's object name without its last four characters, followed by
        // "Mark".
        QLabel *mark = card->findChild<QLabel *>(card->objectName().chopped(4) + u"Mark"_s);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->font().family(), materialDesignIconFamily());
        // toUcs4 counts a glyph outside the basic plane (a surrogate pair in UTF-16) as one
        // character.
        const QList<uint> glyph = mark->text().toUcs4();
        ASSERT_EQ(glyph.size(), 1);
        // The icon font must really contain that glyph, or the mark would draw a blank or
        // replacement box.
        EXPECT_TRUE(QRawFont::fromFont(mark->font()).supportsCharacter(char32_t(glyph.first())));
    }
}

// A refused code keeps the keyboard on the card: what is typed next goes into the code field,
// whether the code was sent by Enter or by a click on "Valider".
TEST_F(SocialScreenTest, aRefusedCodeLeavesTheKeyboardInTheCodeField)
{
    struct Case
    {
        const char *name;
        std::function<void(QLineEdit *, QPushButton *)> send;
    };
    // The same refused code is sent once by Enter and once by clicking Valider.
    const QList<Case> cases = {
        {"Enter", [](QLineEdit *code, QPushButton *) { QTest::keyClick(code, Qt::Key_Return); }},
        {"Valider",
         [](QLineEdit *, QPushButton *validate) { QTest::mouseClick(validate, Qt::LeftButton); }},
    };
    awaitTask(MetaApi::savePending(services->connectionStore,
                                   MetaConnection{u"c1"_s, u"s1"_s, std::nullopt}));
    service.reply("/meta/status", WebReply::json({{"state", "confirm"}}));
    // A 400 bad_code refusal; the 50 ms delay keeps the send in flight so focus has time to move
    // before the answer.
    WebReply refused = WebReply::json({{"error", "bad_code"}, {"left", 2}}, 400);
    refused.delayMs = 50;
    service.reply("/meta/confirm", refused);
    SocialAccountsScreen *screen = open();
    MetaAccountCard *card = screen->metaCard();
    awaitTask(card->linking().checkPending());
    ASSERT_EQ(card->linking().phase(), Phase::confirm);
    QLineEdit *code = card->codeField();
    // Entering the confirm phase gives the code field the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == code; }, 5000));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Six digits pass the card's own check, so each case really sends a request.
        code->setText(u"111111"_s);
        const int before = service.requestCount();
        c.send(code, button(card, u"metaValidate"_s));
        ASSERT_TRUE(service.host().waitForRequestCount(before + 1));
        EXPECT_TRUE(settle());
        ASSERT_FALSE(text(card, u"metaError"_s).isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), code);
        code->selectAll();
        // Keys go to whichever widget has focus, not to the field directly, so the text proves the
        // keyboard stayed on the code field.
        QTest::keyClicks(QApplication::focusWidget(), u"222222"_s);
        EXPECT_EQ(code->text(), u"222222"_s);
    }
}

// The Pages of the status answer in the chooser: only the entries in view are made, each shows
// its two lines whole in a small window, and a list longer than any account's is cut and says so.
TEST_F(SocialScreenTest, thePageChooserShowsLongListsInPartsAndWhole)
{
    struct Case
    {
        int pages;
        QSize window;
        QString cut; // the line that says the list was cut, if any
    };
    // With 10 001 Pages the list goes past the 10 000 limit, and the cut line reports both numbers
    // with a narrow no-break space between thousands.
    const QList<Case> cases = {
        {3, {1280, 720}, {}},
        {3, {1024, 640}, {}},
        {10001,
         {1024, 640},
         u"Seules les 10\u202F000 premières Pages sont proposées (sur 10\u202F001 reçues)."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pages);
        Json pages = Json::array();
        for (int i = 0; i < c.pages; ++i) {
            Json page = {{"id", test::numbered("P", i)}, {"name", test::numbered("Page n° ", i)}};
            // Odd indexes get an Instagram account, so both kinds of second line appear.
            if (i % 2) page["instagram"] = test::numbered("compte", i);
            pages.push_back(page);
        }
        // A saved connection without a Page and a status naming "none" make the screen open the
        // chooser on its own, so no button is clicked.
        awaitTask(MetaApi::save(services->connectionStore,
                                MetaConnection{u"k1"_s, u"ks"_s, std::nullopt}));
        service.reply("/meta/status", WebReply::json({{"pages", pages}, {"page", "none"}}));
        // The window size sets how much room the list has, and so how many entries come into view.
        stack.resize(c.window);
        int made = -1;
        int rows = -1;
        QString cut;
        const QPointer<QTimer> answer =
            vp::test::whenDialogNamed(u"metaPageChooser"_s, [&](OverlayDialog *dialog) {
                // Lets the lazy column lay out and create the entries in view before they are
                // counted.
                QCoreApplication::processEvents();
                const QList<QPushButton *> entries =
                    dialog->findChildren<QPushButton *>(QRegularExpression(u"^metaPage_\\d+$"_s));
                made = int(entries.size());
                // rowCount is the number of rows in the list; `made` is only the buttons actually
                // created.
                rows = static_cast<LazyColumn *>(dialog->findChild<QWidget *>(u"metaPageList"_s))
                           ->rowCount();
                auto *cutLine = dialog->findChild<QLabel *>(u"metaPagesCut"_s);
                cut = cutLine ? cutLine->text() : QString();
                for (QPushButton *entry : entries) {
                    for (QLabel *label : entry->findChildren<QLabel *>()) {
                        // Every label must lie inside its entry and be at least as tall as its
                        // size hint, so neither line is clipped.
                        EXPECT_TRUE(entry->rect().contains(label->geometry()))
                            << entry->objectName().toStdString();
                        EXPECT_GE(label->height(), label->sizeHint().height())
                            << label->text().toStdString();
                    }
                }
                // Rejecting closes the chooser without a choice, which ends the wait below.
                dialog->reject();
            });
        SocialAccountsScreen *screen = open(1);
        ASSERT_TRUE(vp::test::waitUntilAnswered(answer));
        // Rows stop at 10 000 whatever the number of Pages received.
        EXPECT_EQ(rows, std::min(c.pages, 10000));
        EXPECT_GT(made, 0);
        // Fewer than 60 entries are created even for 10 001 rows, which shows entries are only
        // made for rows in view.
        EXPECT_LT(made, 60);
        EXPECT_EQ(cut.toStdString(), c.cut.toStdString());
        // Each case pops its screen and waits for it to end, so the next open() starts fresh.
        stack.pop(screen);
        EXPECT_TRUE(QTest::qWaitFor([this] { return closed; }, 5000));
    }
}

} // namespace
} // namespace vp
