// The publish sheet on the fake maker's service (its multipart bodies read as a stream), the fake
// store and browser, a fixed clock and a short pause between the job queries: the step it opens
// on for what is linked, the form, what each press of "Publier" sends or refuses, the refused
// uploads, the follow-up of the jobs with its limit, and the result lines.
#include "app_services.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/eventually.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_services.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/kit/screen_stack.h"
#include "ui/social/meta_publish_sheet.h"
#include "ui/social/social_accounts_screen.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vp::test::awaitTask;
using vp::test::WebReply;
using Step = vp::MetaPublishSheet::Step;

namespace vp {
namespace {

// Two Pages for the tests: the first has the Instagram handle "mairie", shown as "@mairie". The
// second has none, and the sheet shows its Instagram box unticked and disabled.
const MetaPage kMairie{u"P1"_s, u"Mairie"_s, u"mairie"_s, true};
const MetaPage kMediatheque{u"P2"_s, u"Médiathèque"_s, {}, false};

// Builds the body the fake answers on /meta/status: state "connected", `page` as the only listed
// Page, and that Page as the selected one. For example, statusWithPage(kMairie, 1048576) also
// carries "maxUpload": 1048576.
Json statusWithPage(const MetaPage &page, std::optional<double> maxUpload = {})
{
    Json body = {{"state", "connected"},
                 {"pages", Json::array({{{"id", page.id.toStdString()},
                                         {"name", page.name.toStdString()},
                                         {"instagram", page.instagram.toStdString()}}})},
                 {"page", page.id.toStdString()}};
    // Without a limit the key is left out altogether rather than set to null, which the limit
    // test's "no limit reported" case relies on.
    if (maxUpload) body["maxUpload"] = *maxUpload;
    return body;
}

// Each test gets fake services, the fake maker service, a shown screen stack, a temporary folder
// for media files, and a guarded pointer to the open sheet. The destructor closes whatever is
// still open and waits for the fake host and the secret store to go idle, so no request or secret
// call runs on after the test.
class PublishSheetTest : public ::testing::Test
{
  public:
    PublishSheetTest()
    {
        // Every maker client the sheet creates from these services talks to the fake service
        // instead of a real site.
        services->makerClients = MakerClients::withOptions(service.options());
        stack.resize(800, 900);
        // A blank base screen, so open() has a current widget to lay the sheet over.
        stack.push(new QWidget);
        stack.show();
    }
    ~PublishSheetTest() override
    {
        // The QPointer is null if the sheet was already destroyed, so a sheet the test closed
        // itself is not rejected twice.
        if (sheet) sheet->reject();
        vp::test::runQueuedEvents();
        // The wait is an EXPECT, not an ASSERT, because a destructor cannot return early; a
        // timeout after 5000 ms is recorded and teardown goes on.
        EXPECT_TRUE(vp::test::runUntilSettled(
            [this] {
                return service.host().openConnectionCount() == 0 &&
                       vp::test::fakeSecrets(*services).waiting() == 0;
            },
            5000));
    }

    // A file of `bytes` bytes in the test's folder, and the item that shows it.
    PlaylistItem media(PlaylistItemType type, const QString &name, qint64 bytes = 2000)
    {
        // The file holds `bytes` copies of 'x', so its size is exactly `bytes`: the limit cases
        // pick 1048576 against 1048577. The item's id is the file name.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        file.close();
        PlaylistItem item;
        item.id = name;
        item.type = type;
        item.localFilePath = path;
        return item;
    }

    // The sheet needs both sides of a link: the saved connection (id "m1", secret "ms", which
    // later appear as the first two upload fields) and a status answer from the service naming the
    // Page.
    void linkPage(const MetaPage &page, std::optional<double> maxUpload = {})
    {
        awaitTask(MetaApi::save(services->connectionStore, MetaConnection{u"m1"_s, u"ms"_s, page}));
        service.reply("/meta/status", WebReply::json(statusWithPage(page, maxUpload)));
    }
    // Saves a TikTok link "t1"/"ts" under `name`. An empty name is shown as « Compte TikTok ». A
    // status other than "connected", such as {"canUpload", false}, makes the sheet treat TikTok as
    // not linked.
    void linkTikTok(const QString &name = u"Mairie TT"_s, Json status = {{"state", "connected"}})
    {
        awaitTask(TikTokApi::save(services->connectionStore,
                                  TikTokConnection{u"t1"_s, u"ts"_s, name, true, true}));
        service.reply("/tiktok/status", WebReply::json(status));
    }

    // The pause between job queries is cut to 1 ms, so the follow-up tests run many passes without
    // real waiting.
    MetaPublishSheet::Options options()
    {
        MetaPublishSheet::Options options = MetaPublishSheet::optionsFrom(*services);
        options.followPause = 1ms;
        return options;
    }

    // Opens the sheet for `items` and waits until the links are read.
    void open(QList<PlaylistItem> items)
    {
        // The programme is always named "Essai"; only its items vary.
        SavedPlaylist playlist;
        playlist.name = u"Essai"_s;
        playlist.items = std::move(items);
        // Reset before each opening, so a test looping over cases waits for this sheet's end and
        // not an earlier one's.
        closed = false;
        // The coroutine shows the sheet and stays suspended until the sheet ends, then sets
        // `closed`. `runner` keeps the task alive, and emplace drops the previous case's finished
        // task.
        runner.emplace([](PublishSheetTest *test, SavedPlaylist programme) -> QCoro::Task<> {
            co_await showMetaPublishSheet(test->stack.currentWidget(), std::move(programme),
                                          test->options());
            test->closed = true;
        }(this, std::move(playlist)));
        // The sheet must already be the topmost overlay when the coroutine first suspends, so it
        // is looked up straight after starting the task.
        sheet = qobject_cast<MetaPublishSheet *>(OverlayDialog::topmost());
        ASSERT_TRUE(sheet);
        // Waits up to 5000 ms for the sheet to leave its loading step, that is, for the saved
        // links and the status answers to be read.
        ASSERT_EVENTUALLY(sheet->step() != Step::loading, 5000);
    }

    // findChildren searches the whole tree. A name used on several steps thus resolves to the copy
    // visible within the sheet, and a hidden widget counts as absent. Returns null once the sheet
    // is gone.
    template <typename T = QWidget> T *shown(const QString &name) const
    {
        if (!sheet) return nullptr;
        for (T *child : sheet->findChildren<T *>(name)) {
            if (child->isVisibleTo(sheet)) return child;
        }
        return nullptr;
    }
    // An empty string means the label is not shown (or shows nothing), which the tests use as
    // "absent".
    QString text(const QString &name) const
    {
        auto *label = shown<QLabel>(name);
        return label ? label->text() : QString();
    }
    // Renders a tick box as one comparable line, for example "[x] Instagram @mairie" when ticked
    // and enabled, or "[ ] TikTok « Mairie TT » (brouillon) (off)" when unticked and disabled;
    // empty when not shown.
    QString box(const QString &name) const
    {
        auto *check = shown<QCheckBox>(name);
        if (!check) return {};
        return (check->isChecked() ? u"[x] "_s : u"[ ] "_s) + check->text() +
               (check->isEnabled() ? QString() : u" (off)"_s);
    }
    // QAbstractButton covers push buttons, tick boxes and the thumbnails alike. A missing widget
    // fails with its name in the message.
    void click(const QString &name)
    {
        auto *button = shown<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
    }
    // Presses "Publier" and waits for the sheet to leave the sending step.
    void publishAndWait(Step until = Step::result)
    {
        click(u"publishButton"_s);
        // Step::form already holds before the press, so the hidden sending indicator is required
        // as well. The 10 s allows for both uploads and the job queries.
        ASSERT_EVENTUALLY(sheet->step() == until && !shown<QWidget>(u"publishSending"_s), 10000);
    }
    // Walks the requests newest first, so a path called several times yields its last call. Each
    // multipart part becomes (name, text), or (name, "file:" + file name) for a file part, in sent
    // order. The expectations thus also check field order. Returns an empty list when the path was
    // never called.
    QList<QPair<QString, QString>> fieldsOf(const QString &path)
    {
        for (qsizetype i = service.host().requests().size() - 1; i >= 0; --i) {
            const test::WebRequest &request = service.host().requests().at(i);
            if (request.path.endsWith(path)) {
                QList<QPair<QString, QString>> fields;
                for (const test::FakePart &part : request.parts) {
                    fields.append({part.name, part.fileName.isEmpty()
                                                  ? QString::fromUtf8(part.content)
                                                  : u"file:"_s + part.fileName});
                }
                return fields;
            }
        }
        return {};
    }
    // Where the tick box `name` is drawn in the window: the row is wider than what answers a
    // click.
    QPoint placeOf(const QString &name) const
    {
        QWidget *box = shown<QCheckBox>(name);
        return box ? box->mapTo(stack.window(), QPoint(8, box->height() / 2)) : QPoint();
    }
    // The same once the sheet has stopped moving (it slides in when opened).
    QPoint settledPlaceOf(const QString &name) const
    {
        // Starting at (-1, -1) means the first reading never counts as unchanged. The point must
        // then read the same on 10 consecutive polls within 5 s. On timeout the failure is
        // recorded and the last reading is still returned.
        QPoint last(-1, -1);
        int unchanged = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QPoint now = placeOf(name);
                unchanged = now == last ? unchanged + 1 : 0;
                last = now;
                return unchanged >= 10;
            },
            5000));
        return last;
    }
    // Counts every request whose path ends with `path`; the bool adds 0 or 1.
    int callsTo(const QString &path)
    {
        int count = 0;
        for (const test::WebRequest &request : service.host().requests())
            count += request.path.endsWith(path);
        return count;
    }

    // Held by value, so one fake service and one set of fake services serve every case of a test.
    std::unique_ptr<AppServices> services = test::fakeServices();
    test::FakeMakerService service;
    ScreenStack stack;
    QTemporaryDir dir;
    // Becomes null on its own once the sheet is deleted, which closingDuringTheFollowUpEndsIt
    // waits for.
    QPointer<MetaPublishSheet> sheet;
    bool closed = false;
    std::optional<QCoro::Task<>> runner;
};

// Table-driven. Each case clears both links, applies its own, opens with a photo and/or a video,
// and collects the visible texts in a fixed order: the three prompts, the three boxes, the TikTok
// subtitle, the button and the visibility note. The collected list must equal `shown` exactly, so
// anything extra on screen fails too.
TEST_F(PublishSheetTest, opensOnWhatIsLinked)
{
    struct Case
    {
        const char *name;
        std::function<void(PublishSheetTest &)> link;
        bool withPhoto;
        bool withVideo;
        QStringList shown;
    };
    const QList<Case> cases = {
        {"nothing linked",
         [](PublishSheetTest &) {},
         true,
         true,
         {u"Reliez d’abord la Page Facebook de votre établissement (et son Instagram) ou votre "
          "compte TikTok dans « Réseaux sociaux »."_s}},
        {"photos only and TikTok alone",
         [](PublishSheetTest &t) { t.linkTikTok(); },
         true,
         false,
         {u"Ce programme ne contient pas de vidéo à envoyer vers TikTok."_s}},
        {"nothing publishable with a Page",
         [](PublishSheetTest &t) { t.linkPage(kMairie); },
         false,
         false,
         {u"Ce programme ne contient ni photo ni vidéo à publier."_s}},
        {"a Page with Instagram",
         [](PublishSheetTest &t) { t.linkPage(kMairie); },
         true,
         true,
         {u"Choisissez la photo ou la vidéo :"_s, u"[x] Page Facebook « Mairie »"_s,
          u"[x] Instagram @mairie"_s, u"Publier"_s,
          u"Sur Facebook et Instagram, la publication est visible tout de suite par vos "
          "abonnés."_s}},
        {"a Page without Instagram and TikTok",
         [](PublishSheetTest &t) {
             // The photo comes first and is chosen, so the TikTok box is disabled and subtitled
             // "Vidéos seulement.". The empty name is shown as « Compte TikTok ».
             t.linkPage(kMediatheque);
             t.linkTikTok(QString());
         },
         true,
         true,
         {u"Choisissez la photo ou la vidéo :"_s, u"[x] Page Facebook « Médiathèque »"_s,
          u"[ ] Instagram (aucun compte relié à cette Page) (off)"_s,
          u"[ ] TikTok « Compte TikTok » (brouillon) (off)"_s, u"Vidéos seulement."_s, u"Publier"_s,
          u"Sur Facebook et Instagram, la publication est visible tout de suite par vos "
          "abonnés."_s}},
        {"TikTok alone offers the videos",
         [](PublishSheetTest &t) { t.linkTikTok(); },
         true,
         true,
         {u"Choisissez la vidéo :"_s, u"[x] TikTok « Mairie TT » (brouillon)"_s,
          u"La vidéo arrive dans vos notifications TikTok : vous y ajoutez le texte et vous la "
          "publiez vous-même."_s,
          u"Envoyer vers TikTok"_s}},
        {"a link the service says is over",
         [](PublishSheetTest &t) {
             // The Page is saved, but the service answers "revoked", so the sheet opens as if
             // nothing were linked.
             t.linkPage(kMairie);
             t.service.reply("/meta/status", WebReply::json({{"state", "revoked"}}));
         },
         true,
         true,
         {u"Reliez d’abord la Page Facebook de votre établissement (et son Instagram) ou votre "
          "compte TikTok dans « Réseaux sociaux »."_s}},
        {"TikTok without the right to upload",
         [](PublishSheetTest &t) {
             // The status carries canUpload false and no "connected" state, and TikTok is the only
             // link, so the sheet says nothing is linked.
             t.linkTikTok(u"x"_s, {{"canUpload", false}});
         },
         true,
         true,
         {u"Reliez d’abord la Page Facebook de votre établissement (et son Instagram) ou votre "
          "compte TikTok dans « Réseaux sociaux »."_s}},
    };
    // Both saved links are cleared at the top of each case, so one case's link never shows in the
    // next. Replies set on the fake service stay until replaced.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        awaitTask(MetaApi::save(services->connectionStore, std::nullopt));
        awaitTask(TikTokApi::save(services->connectionStore, std::nullopt));
        c.link(*this);
        QList<PlaylistItem> items;
        if (c.withPhoto) items << media(PlaylistItemType::image, u"a.jpg"_s);
        if (c.withVideo) items << media(PlaylistItemType::video, u"b.mp4"_s);
        open(items);
        QStringList seen;
        for (const QString &name :
             {u"publishNotConnectedText"_s, u"publishNothing"_s, u"publishChooseText"_s}) {
            if (!text(name).isEmpty()) seen << text(name);
        }
        for (const QString &name :
             {u"publishFacebook"_s, u"publishInstagram"_s, u"publishTikTok"_s}) {
            if (!box(name).isEmpty()) seen << box(name);
        }
        if (!text(u"publishTikTokSubtitle"_s).isEmpty()) seen << text(u"publishTikTokSubtitle"_s);
        if (auto *button = shown<QPushButton>(u"publishButton"_s)) seen << button->text();
        if (!text(u"publishVisibilityNote"_s).isEmpty()) seen << text(u"publishVisibilityNote"_s);
        EXPECT_EQ(seen, c.shown);
        // Once read, the keyboard is in what was drawn, not left on the sheet itself, unless
        // nothing drawn takes it.
        const QList<QWidget *> parts = sheet->findChildren<QWidget *>();
        // Checks focus only when some visible, enabled widget accepts Tab focus (the focusPolicy
        // bit test). The focused widget must then lie strictly inside the sheet.
        if (std::any_of(parts.begin(), parts.end(), [this](QWidget *part) {
                return part->isVisibleTo(sheet) && part->isEnabled() &&
                       (part->focusPolicy() & Qt::TabFocus);
            })) {
            QWidget *focus = sheet->focusWidget();
            EXPECT_TRUE(focus && focus != sheet && sheet->isAncestorOf(focus));
        }
        // Each case waits for its sheet to end, so the next open() finds its own sheet as the
        // topmost overlay.
        sheet->reject();
        ASSERT_EVENTUALLY(closed, 5000);
    }
    // The link found over was erased.
    EXPECT_EQ(awaitTask(MetaApi::saved(services->connectionStore)), std::nullopt);
}

// With the preferences or the keyring failing, the sheet opens on the not-linked step, shows the
// store's message under it and offers the accounts button. It sends nothing, and the saved links
// survive.
TEST_F(PublishSheetTest, aStoreThatCannotBeReadIsSaidUnderTheLinkStep)
{
    struct Case
    {
        const char *name;
        std::function<void(PublishSheetTest &)> fail;
        std::function<void(PublishSheetTest &)> mend;
        QString message;
    };
    const QList<Case> cases = {
        {"preferences",
         [](PublishSheetTest &t) {
             test::fakePreferences(*t.services).failure = u"Disque plein"_s;
         },
         [](PublishSheetTest &t) { test::fakePreferences(*t.services).failure.reset(); },
         u"Disque plein"_s},
        {"keyring",
         [](PublishSheetTest &t) {
             test::fakeSecrets(*t.services).failure = u"Trousseau verrouillé"_s;
         },
         [](PublishSheetTest &t) { test::fakeSecrets(*t.services).failure.reset(); },
         u"Trousseau verrouillé"_s},
    };
    // Linked once, while the stores still work. Each case then makes one store fail only around
    // its own opening.
    linkPage(kMairie);
    linkTikTok();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.fail(*this);
        open({media(PlaylistItemType::image, u"a.jpg"_s)});
        EXPECT_EQ(sheet->step(), Step::notConnected);
        EXPECT_EQ(text(u"publishNotConnectedText"_s),
                  u"Reliez d’abord la Page Facebook de votre établissement (et son Instagram) ou "
                  "votre compte TikTok dans « Réseaux sociaux »."_s);
        EXPECT_EQ(text(u"publishError"_s), c.message);
        EXPECT_TRUE(shown<QPushButton>(u"publishOpenAccounts"_s));
        // requestCount counts requests received, not replies set, so 0 means not even a status
        // query went out.
        EXPECT_EQ(service.requestCount(), 0);
        sheet->reject();
        ASSERT_EVENTUALLY(closed, 5000);
        // Restored before reading the links back, so the check reads through a working store.
        c.mend(*this);
        // The links are left as they were.
        EXPECT_TRUE(awaitTask(MetaApi::saved(services->connectionStore)));
        EXPECT_TRUE(awaitTask(TikTokApi::saved(services->connectionStore)));
    }
}

// Thumbnail 1 is the photo, the second item. Choosing it unticks and disables a TikTok box that
// was ticked for the video, and the upload then carries only the Meta fields.
TEST_F(PublishSheetTest, choosingAPhotoAfterTickingTikTokLeavesTikTokOut)
{
    linkPage(kMairie);
    linkTikTok();
    open({media(PlaylistItemType::video, u"b.mp4"_s), media(PlaylistItemType::image, u"a.jpg"_s)});
    click(u"publishTikTok"_s);
    EXPECT_EQ(box(u"publishTikTok"_s), u"[x] TikTok « Mairie TT » (brouillon)"_s);
    // Picking the photo clears the earlier TikTok tick, not just greys it, as the "[ ]" shows.
    click(u"publishThumb_1"_s);
    EXPECT_EQ(box(u"publishTikTok"_s), u"[ ] TikTok « Mairie TT » (brouillon) (off)"_s);
    click(u"publishFacebook"_s);
    click(u"publishInstagram"_s);
    // With both Meta boxes unticked, the button and the note follow the TikTok wording even though
    // the TikTok box is disabled. The press below is then refused.
    EXPECT_EQ(shown<QPushButton>(u"publishButton"_s)->text(), u"Envoyer vers TikTok"_s);
    EXPECT_TRUE(text(u"publishVisibilityNote"_s).isEmpty());
    // A photo with every Meta box unticked has nowhere to go.
    click(u"publishButton"_s);
    EXPECT_EQ(text(u"publishError"_s), u"Cochez au moins une destination."_s);
    // Neither endpoint is called on the refused press.
    EXPECT_EQ(callsTo(u"/meta/publish"_s) + callsTo(u"/tiktok/upload"_s), 0);

    click(u"publishInstagram"_s);
    // Set after the refused press and before the real one. Facebook is reported "skip" because it
    // was left unticked, matching the "facebook" field 0 sent below.
    service.reply("/meta/publish", WebReply::json({{"facebook", {{"state", "skip"}}},
                                                   {"instagram", {{"state", "done"}}},
                                                   {"done", true}}));
    ASSERT_NO_FATAL_FAILURE(publishAndWait());
    EXPECT_EQ(fieldsOf(u"/meta/publish"_s),
              (QList<QPair<QString, QString>>{{u"connection"_s, u"m1"_s},
                                              {u"secret"_s, u"ms"_s},
                                              {u"facebook"_s, u"0"_s},
                                              {u"instagram"_s, u"1"_s},
                                              {u"caption"_s, u""_s},
                                              {u"file"_s, u"file:a.jpg"_s}}));
    EXPECT_EQ(callsTo(u"/tiktok/upload"_s), 0);
}

// The sheet stands on the window's bottom edge: the boxes stay under the pointer while the note
// under the button comes and goes, so two clicks at one place hit the same box.
TEST_F(PublishSheetTest, theBoxesKeepTheirPlaceWhileTheNoteComesAndGoes)
{
    // TikTok is linked but only a video is offered, so all three boxes are shown and the
    // visibility note starts out visible.
    linkPage(kMairie);
    linkTikTok();
    open({media(PlaylistItemType::video, u"b.mp4"_s)});
    // Clicks the box and then runs queued events, so the layout reacts before the position is read
    // again.
    auto tick = [&](const QString &name) {
        QCheckBox *box = shown<QCheckBox>(name);
        ASSERT_TRUE(box);
        box->click();
        vp::test::runQueuedEvents();
    };
    auto settledTikTok = [this] { return settledPlaceOf(u"publishTikTok"_s); };
    // The reference position is read only after the opening slide has finished.
    const QPoint tiktok = settledTikTok();
    ASSERT_EQ(text(u"publishVisibilityNote"_s),
              u"Sur Facebook et Instagram, la publication est visible tout de suite par vos "
              "abonnés."_s);
    // Unticking both Meta destinations removes the note. The TikTok box must still settle at the
    // same point, and again once Facebook is ticked back.
    tick(u"publishInstagram"_s);
    tick(u"publishFacebook"_s);
    EXPECT_TRUE(text(u"publishVisibilityNote"_s).isEmpty());
    EXPECT_EQ(settledTikTok(), tiktok);
    tick(u"publishFacebook"_s);
    EXPECT_FALSE(text(u"publishVisibilityNote"_s).isEmpty());
    EXPECT_EQ(settledTikTok(), tiktok);
}

// Picking the video puts TikTok's note on a second line: no box moves, so a click at
// Instagram's place still reaches Instagram.
TEST_F(PublishSheetTest, pickingTheVideoMovesNoBox)
{
    // The photo comes first and starts out chosen, so TikTok shows the short "Vidéos seulement."
    // subtitle; picking the video swaps in the longer note.
    linkPage(kMairie);
    linkTikTok();
    open({media(PlaylistItemType::image, u"a.jpg"_s), media(PlaylistItemType::video, u"b.mp4"_s)});
    const QPoint instagram = settledPlaceOf(u"publishInstagram"_s);
    // Read right after Instagram has settled, so this needs no wait of its own.
    const QPoint tiktok = placeOf(u"publishTikTok"_s);
    EXPECT_EQ(text(u"publishTikTokSubtitle"_s), u"Vidéos seulement."_s);
    click(u"publishThumb_1"_s);
    vp::test::runQueuedEvents();
    EXPECT_TRUE(text(u"publishTikTokSubtitle"_s).startsWith(u"La vidéo arrive"_s));
    EXPECT_EQ(settledPlaceOf(u"publishInstagram"_s), instagram);
    EXPECT_EQ(placeOf(u"publishTikTok"_s), tiktok);
}

// What the service and the accounts send is shown without the characters that turn a text around
// or hide part of it.
TEST_F(PublishSheetTest, outsideTextsAreShownWithoutInvisibleControls)
{
    // The Page name carries a right-to-left override, the Instagram handle a zero-width space, and
    // the TikTok name a pair of directional isolates. All of them must be dropped from the shown
    // texts.
    linkPage(MetaPage{u"P1"_s, u"Mairie\u202Egpj.exe"_s, u"mai\u200Brie"_s, true});
    linkTikTok(u"Ville\u2066TT\u2069"_s);
    // The error detail mixes a right-to-left override with a BEL control. Both go, and the result
    // line reads "Pas publié : refus de la Page".
    service.reply(
        "/meta/publish",
        WebReply::json(
            {{"facebook",
              {{"state", "error"}, {"error", "other"}, {"detail", "refus\u202e\x07 de la Page"}}},
             {"instagram", {{"state", "skip"}}},
             {"done", true}}));
    open({media(PlaylistItemType::image, u"a.jpg"_s)});
    EXPECT_EQ(box(u"publishFacebook"_s), u"[x] Page Facebook « Mairiegpj.exe »"_s);
    EXPECT_EQ(box(u"publishInstagram"_s), u"[x] Instagram @mairie"_s);
    // Off because the only item is a photo.
    EXPECT_EQ(box(u"publishTikTok"_s), u"[ ] TikTok « VilleTT » (brouillon) (off)"_s);
    ASSERT_NO_FATAL_FAILURE(publishAndWait());
    EXPECT_EQ(text(u"publishResultText_facebook"_s), u"Pas publié : refus de la Page"_s);
}

// The limit comes from "maxUpload" in the status answers, and the size is checked when "Publier"
// is pressed. 1048576 bytes shows as "1.0 Mo" and 10485760 as "10 Mo". A refused file keeps the
// sheet on the form, shows the message and sends nothing.
TEST_F(PublishSheetTest, theFileIsCheckedAgainstTheReportedLimit)
{
    struct Case
    {
        const char *name;
        std::optional<double> metaLimit;
        std::optional<double> tiktokLimit;
        qint64 bytes;
        QString error; // empty: sent
    };
    // "exactly the limit" uses a fractional 1048576.9, so a 1048576-byte file is not over it. In
    // "Meta's limit first", Meta's 20 000 000 decides, and the 5000-byte file goes out despite
    // TikTok's 1000. With no Meta figure, TikTok's is used.
    const QList<Case> cases = {
        {"no limit reported", std::nullopt, std::nullopt, 3'000'000, {}},
        {"exactly the limit", 1048576.9, std::nullopt, 1048576, {}},
        {"one byte above", 1048576, std::nullopt, 1048577,
         u"Fichier trop lourd pour le site (1.0 Mo ; 1.0 Mo au plus) : choisissez un fichier "
         "plus léger."_s},
        {"TikTok's limit when Meta gives none", std::nullopt, 10485760, 10485761,
         u"Fichier trop lourd pour le site (10 Mo ; 10 Mo au plus) : choisissez un fichier plus "
         "léger."_s},
        {"Meta's limit first", 20'000'000, 1000, 5000, {}},
    };
    // One reply serves every case; done true lets each sent case reach the result step at once.
    service.reply("/meta/publish", WebReply::json({{"done", true}}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        linkPage(kMairie, c.metaLimit);
        Json tiktokStatus = {{"state", "connected"}};
        if (c.tiktokLimit) tiktokStatus["maxUpload"] = *c.tiktokLimit;
        linkTikTok(u"TT"_s, tiktokStatus);
        open({media(PlaylistItemType::image, u"a.jpg"_s, c.bytes)});
        // Calls accumulate across cases, so each case compares against the count before its own
        // press.
        const int before = callsTo(u"/meta/publish"_s);
        if (c.error.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(publishAndWait());
            EXPECT_EQ(callsTo(u"/meta/publish"_s), before + 1);
        } else {
            click(u"publishButton"_s);
            EXPECT_EQ(sheet->step(), Step::form);
            EXPECT_EQ(text(u"publishError"_s), c.error);
            EXPECT_EQ(callsTo(u"/meta/publish"_s), before);
        }
        sheet->reject();
        ASSERT_EVENTUALLY(closed, 5000);
    }
}

TEST_F(PublishSheetTest, aFileGoneSinceTheSheetOpenedIsNotSent)
{
    linkPage(kMairie);
    const PlaylistItem photo = media(PlaylistItemType::image, u"a.jpg"_s);
    open({photo});
    // Removed after opening, so the file's presence is checked again at the press, not only when
    // the sheet was built.
    QFile::remove(*photo.localFilePath);
    click(u"publishButton"_s);
    EXPECT_EQ(text(u"publishError"_s),
              u"Fichier introuvable sur cet appareil : rechoisissez-le dans le programme."_s);
    EXPECT_EQ(callsTo(u"/meta/publish"_s), 0);
}

// Each case sends a 300 000-byte video. `meta` false drops the Meta link, so TikTok alone uploads.
// An upload refused before any destination succeeded returns to the form with a message. Only a
// "revoked" answer erases the saved link of the side that gave it.
TEST_F(PublishSheetTest, aRefusedUploadGoesBackToTheForm)
{
    struct Case
    {
        const char *name;
        bool meta;
        WebReply reply;
        bool offline;
        QString error;
        bool metaKept;
        bool tiktokKept;
    };
    const QString metaLost = u"La réponse du site s’est perdue : la publication a peut-être été "
                             "faite. Vérifiez votre Page et votre Instagram avant de republier."_s;
    const QString tiktokLost = u"La réponse du site s’est perdue : la vidéo est peut-être partie. "
                               "Regardez vos notifications TikTok avant de la renvoyer."_s;
    // The close-before-answer cases come after the whole file, so the message only says the post
    // may have gone. The offline case never connects, so it gets the "no connection" message
    // instead.
    const QList<Case> cases = {
        {"Meta: no answer after the whole file", true, WebReply{.closeBeforeAnswer = true}, false,
         metaLost, true, true},
        {"Meta: 5xx without a code after the whole file", true, WebReply::json(Json::object(), 502),
         false, metaLost, true, true},
        {"Meta: no answer before the file went", true, WebReply{}, true,
         u"Pas de connexion Internet (ou site 127.0.0.1 injoignable)."_s, true, true},
        {"Meta: revoked", true, WebReply::json({{"error", "revoked"}}, 403), false,
         u"Facebook n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux »."_s, false,
         true},
        {"Meta: 5xx with a code", true, WebReply::json({{"error", "storage"}}, 500), false,
         u"Le fichier n’a pas pu être enregistré sur le site : réessayez."_s, true, true},
        {"TikTok alone: no answer after the whole file", false, WebReply{.closeBeforeAnswer = true},
         false, tiktokLost, true, true},
        {"TikTok alone: revoked", false, WebReply::json({{"error", "revoked"}}, 403), false,
         u"TikTok n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux »."_s, true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        linkPage(kMairie);
        linkTikTok();
        // Dropped only after linkPage, so the Meta side is absent for the TikTok-only cases.
        if (!c.meta) awaitTask(MetaApi::save(services->connectionStore, std::nullopt));
        service.reply(c.meta ? "/meta/publish" : "/tiktok/upload", c.reply);
        if (c.offline) {
            // The Meta client of the sheet reaches nobody: its status goes unanswered too, which
            // leaves the saved Page in use.
            MakerServiceOptions offline = service.options();
            offline.baseUrl = u"https://127.0.0.1:%1"_s.arg(test::closedPort());
            services->makerClients.meta = [offline] { return std::make_unique<MetaApi>(offline); };
        }
        // The video makes TikTok available beside Facebook and Instagram.
        open({media(PlaylistItemType::video, u"b.mp4"_s, 300'000)});
        // With TikTok ticked too, the unchanged upload count below shows that a refused Meta
        // upload stops before TikTok's.
        if (c.meta) click(u"publishTikTok"_s);
        const int uploads = callsTo(u"/tiktok/upload"_s);
        ASSERT_NO_FATAL_FAILURE(publishAndWait(Step::form));
        EXPECT_EQ(text(u"publishError"_s), c.error);
        if (c.meta) {
            EXPECT_EQ(callsTo(u"/tiktok/upload"_s), uploads);
        }
        // In TikTok-only cases the Meta link was removed by the test itself, so it is expected
        // present only when the case is a Meta one and keeps it.
        EXPECT_EQ(awaitTask(MetaApi::saved(services->connectionStore)).has_value(),
                  c.metaKept && c.meta);
        EXPECT_EQ(awaitTask(TikTokApi::saved(services->connectionStore)).has_value(), c.tiktokKept);
        sheet->reject();
        ASSERT_EVENTUALLY(closed, 5000);
        // Puts back clients aimed at the fake after the offline case replaced the Meta one.
        services->makerClients = MakerClients::withOptions(service.options());
    }
}

// Both uploads answer "processing" with a job id. The Meta job ends on its first query (done
// true), with Facebook published at a URL and Instagram refused for "ratio". TikTok stays
// processing, and its second query is answered 404, so it ends as it last was.
TEST_F(PublishSheetTest, bothUploadsThenTheJobsUntilDone)
{
    linkPage(kMairie);
    linkTikTok();
    service.reply("/meta/publish", WebReply::json({{"facebook", {{"state", "processing"}}},
                                                   {"instagram", {{"state", "processing"}}},
                                                   {"job", "mj"}}));
    service.reply("/tiktok/upload",
                  WebReply::json({{"tiktok", {{"state", "processing"}}}, {"job", "tj"}}));
    service.reply(
        "/meta/job",
        WebReply::json({{"facebook", {{"state", "done"}, {"url", "https://fb.example/p"}}},
                        {"instagram", {{"state", "error"}, {"error", "ratio"}}},
                        {"done", true}}));
    service.reply("/tiktok/job", WebReply::json({{"tiktok", {{"state", "processing"}}}}));
    open({media(PlaylistItemType::video, u"b.mp4"_s, 300'000)});
    click(u"publishTikTok"_s);
    auto *caption = shown<QPlainTextEdit>(u"publishCaption"_s);
    ASSERT_TRUE(caption);
    // Sent trimmed as "Fête de la musique"; the TikTok upload carries no caption field at all.
    caption->setPlainText(u"  Fête de la musique  "_s);
    // Each status once, with whether the sheet could then be closed: not while a file is still
    // to be sent.
    QStringList statuses;
    QList<bool> closable;
    // Records a status only when it differs from the last one recorded, together with whether the
    // sheet could be closed at that moment.
    QObject::connect(sheet, &MetaPublishSheet::redrawn, sheet, [&] {
        const QString now = text(u"publishStatus"_s);
        if (!now.isEmpty() && (statuses.isEmpty() || statuses.last() != now)) {
            statuses << now;
            closable << sheet->isDismissible();
        }
    });
    // The second TikTok query finds the job no longer known: that side ends as it last was.
    int tiktokJobs = 0;
    // Gives the "/tiktok/job" count of 2 below: after the swapped reply, no third query is made.
    QObject::connect(&service.host(), &test::FakeWebHost::requestReceived, sheet, [&](int i) {
        if (service.host().requests().at(i).path.endsWith(u"/tiktok/job"_s) && ++tiktokJobs == 2)
            service.reply("/tiktok/job", WebReply::json({{"error", "unknown_job"}}, 404));
    });
    ASSERT_NO_FATAL_FAILURE(publishAndWait());

    EXPECT_EQ(fieldsOf(u"/meta/publish"_s),
              (QList<QPair<QString, QString>>{{u"connection"_s, u"m1"_s},
                                              {u"secret"_s, u"ms"_s},
                                              {u"facebook"_s, u"1"_s},
                                              {u"instagram"_s, u"1"_s},
                                              {u"caption"_s, u"Fête de la musique"_s},
                                              {u"file"_s, u"file:b.mp4"_s}}));
    EXPECT_EQ(fieldsOf(u"/tiktok/upload"_s),
              (QList<QPair<QString, QString>>{{u"connection"_s, u"t1"_s},
                                              {u"secret"_s, u"ts"_s},
                                              {u"file"_s, u"file:b.mp4"_s}}));
    EXPECT_EQ(callsTo(u"/meta/job"_s), 1);
    EXPECT_EQ(callsTo(u"/tiktok/job"_s), 2);
    EXPECT_EQ(statuses.first(), u"Envoi du fichier pour Facebook / Instagram…"_s);
    EXPECT_TRUE(statuses.contains(u"Publication en cours…"_s));
    EXPECT_TRUE(statuses.contains(u"Envoi de la vidéo pour TikTok…"_s));
    EXPECT_TRUE(statuses.contains(
        u"Facebook et Instagram préparent la vidéo… Cela peut prendre quelques minutes ; vous "
        "pouvez fermer, la publication continue sur le site."_s));
    EXPECT_EQ(statuses.last(),
              u"TikTok reçoit la vidéo… Vous pouvez fermer, l’envoi continue sur le site."_s);
    // Not dismissible while a file is still being sent, but dismissible at the last status, once
    // only the job follow-up remains.
    EXPECT_FALSE(closable.at(statuses.indexOf(u"Publication en cours…"_s)));
    EXPECT_FALSE(closable.at(statuses.indexOf(u"Envoi de la vidéo pour TikTok…"_s)));
    EXPECT_TRUE(closable.last());

    EXPECT_EQ(text(u"publishResultText_facebook"_s), u"Publié"_s);
    // The "ratio" error gets its fixed wording even for a video.
    EXPECT_EQ(text(u"publishResultText_instagram"_s),
              u"Pas publié : format de photo refusé par Instagram"_s);
    EXPECT_EQ(text(u"publishResultText_tiktok"_s),
              u"Toujours en cours : la vidéo arrivera dans vos notifications TikTok dans "
              "quelques minutes."_s);
    // Only a result that came with a URL gets a button; clicking it hands that URL to the browser.
    EXPECT_FALSE(shown<QPushButton>(u"publishResultSee_instagram"_s));
    click(u"publishResultSee_facebook"_s);
    EXPECT_EQ(test::fakeBrowser(*services).opened, QList<QUrl>{QUrl(u"https://fb.example/p"_s)});
    click(u"publishClose"_s);
    ASSERT_EVENTUALLY(closed, 5000);
}

// Only the Médiathèque Page is linked, which has no Instagram, so Meta publishes to Facebook alone
// and finishes at once. The TikTok upload then fails, and its message becomes TikTok's result line
// instead of sending the sheet back to the form; no job is queried.
TEST_F(PublishSheetTest, aRefusedTikTokUploadAfterMetaBecomesItsResult)
{
    const struct
    {
        WebReply reply;
        QString line;
    } cases[] = {
        {WebReply{.closeBeforeAnswer = true},
         u"La réponse du site s’est perdue : la vidéo est peut-être partie. Regardez vos "
         "notifications TikTok avant de la renvoyer."_s},
        {WebReply::json({{"error", "too_many_attempts"}}, 429),
         u"Trop de demandes : réessayez plus tard (20 envois vers TikTok par jour au plus)."_s},
    };
    for (const auto &c : cases) {
        linkPage(kMediatheque);
        linkTikTok();
        service.reply("/meta/publish",
                      WebReply::json({{"facebook", {{"state", "done"}}}, {"done", true}}));
        service.reply("/tiktok/upload", c.reply);
        open({media(PlaylistItemType::video, u"b.mp4"_s, 300'000)});
        click(u"publishTikTok"_s);
        // Counted before the press, so the unchanged total shows that no job query followed.
        const int jobs = callsTo(u"/meta/job"_s) + callsTo(u"/tiktok/job"_s);
        ASSERT_NO_FATAL_FAILURE(publishAndWait());
        EXPECT_EQ(callsTo(u"/meta/job"_s) + callsTo(u"/tiktok/job"_s), jobs);
        EXPECT_EQ(text(u"publishResultText_facebook"_s), u"Publié"_s);
        // With no Instagram on this Page, no Instagram result row is shown at all.
        EXPECT_FALSE(shown<QWidget>(u"publishResult_instagram"_s));
        EXPECT_EQ(text(u"publishResultText_tiktok"_s), c.line);
        sheet->reject();
        ASSERT_EVENTUALLY(closed, 5000);
    }
}

TEST_F(PublishSheetTest, theFollowUpStopsAfterItsLimit)
{
    // Facebook is done on the first job query, but Instagram stays processing and no "done" comes,
    // so only the time limit ends the follow-up. Instagram then gets the "still preparing" line.
    linkPage(kMairie);
    service.reply("/meta/publish", WebReply::json({{"facebook", {{"state", "processing"}}},
                                                   {"instagram", {{"state", "processing"}}},
                                                   {"job", "mj"}}));
    service.reply("/meta/job", WebReply::json({{"facebook", {{"state", "done"}}},
                                               {"instagram", {{"state", "processing"}}}}));
    open({media(PlaylistItemType::image, u"a.jpg"_s)});
    // Each query moves the clock: the second pass starts at exactly 720 s and still runs, the
    // third would start after it.
    test::FixedClock &clock = test::fakeClock(*services);
    int jobs = 0;
    QObject::connect(&service.host(), &test::FakeWebHost::requestReceived, sheet, [&](int i) {
        if (!service.host().requests().at(i).path.endsWith(u"/meta/job"_s)) return;
        // The first query jumps 720 000 ms, and later ones 1 ms each.
        clock.advanceMSecs(++jobs == 1 ? 720'000 : 1);
    });
    ASSERT_NO_FATAL_FAILURE(publishAndWait());
    // Exactly two queries: the pass starting at 720 s runs, and the one after it does not.
    EXPECT_EQ(callsTo(u"/meta/job"_s), 2);
    EXPECT_EQ(text(u"publishResultText_facebook"_s), u"Publié"_s);
    EXPECT_EQ(text(u"publishResultText_instagram"_s),
              u"Toujours en préparation chez Meta : la publication se fera d’elle-même dans "
              "quelques minutes."_s);
}

TEST_F(PublishSheetTest, closingDuringTheFollowUpEndsIt)
{
    linkPage(kMairie);
    // The job stays processing forever, so only closing can end the follow-up.
    service.reply("/meta/publish", WebReply::json({{"job", "mj"}}));
    service.reply("/meta/job", WebReply::json({{"facebook", {{"state", "processing"}}}}));
    open({media(PlaylistItemType::image, u"a.jpg"_s)});
    click(u"publishButton"_s);
    // Waits until two more requests have reached the fake after the press, before closing.
    ASSERT_TRUE(service.host().waitForRequestCount(service.requestCount() + 2));
    // Every file is sent: the sheet may be closed while the jobs are followed.
    ASSERT_EVENTUALLY(sheet->isDismissible(), 5000);
    sheet->reject();
    // Waits for both the coroutine's end and the sheet's deletion, then for every connection to
    // close.
    ASSERT_EVENTUALLY(closed && !sheet, 5000);
    ASSERT_TRUE(vp::test::runUntilSettled(
        [this] { return service.host().openConnectionCount() == 0; }, 5000));
    const int jobs = callsTo(u"/meta/job"_s);
    // Ten rounds of queued events, and not one more job query is made: the follow-up ended with
    // the sheet.
    vp::test::runQueuedEvents(10);
    EXPECT_EQ(callsTo(u"/meta/job"_s), jobs);
}

TEST_F(PublishSheetTest, linkingFromTheSheetReadsTheLinksAgain)
{
    // Nothing is linked, so the sheet opens on the not-linked step with its accounts button.
    open({media(PlaylistItemType::video, u"b.mp4"_s)});
    EXPECT_EQ(sheet->step(), Step::notConnected);
    // Set before the accounts screen opens, so the re-read finds TikTok connected.
    service.reply("/tiktok/status", WebReply::json({{"state", "connected"}}));
    click(u"publishOpenAccounts"_s);
    ASSERT_EVENTUALLY(qobject_cast<SocialAccountsScreen *>(stack.top()), 5000);
    // Stands in for linking on the accounts screen: the link is saved while that screen is on top.
    awaitTask(TikTokApi::save(services->connectionStore,
                              TikTokConnection{u"t1"_s, u"ts"_s, u"TT"_s, true, true}));
    // Leaving the accounts screen makes the sheet read the links again and move on to the form,
    // with the video-only prompt.
    stack.pop();
    ASSERT_EVENTUALLY(sheet->step() == Step::form, 5000);
    EXPECT_EQ(text(u"publishChooseText"_s), u"Choisissez la vidéo :"_s);
}

} // namespace
} // namespace vp
