// The programmes tab against the fake services and a fake player on loopback: the cards, the
// actions on one programme as a user runs them, the send and its offer, export and import.

#include "ui/programmes/programmes_tab.h"

#include "models/programme_summary.h"
#include "services/accounts/connection_store.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/social_offer.h"
#include "services/accounts/tiktok_api.h"
#include "services/storage/program_transfer.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/fake_secret_store.h"
#include "support/fixed_clock.h"
#include "support/item_builders.h"
#include "support/memory_preferences.h"
#include "support/overlay_driving.h"
#include "support/player_screen_test.h"
#include "support/qstring_printers.h"
#include "support/recording_dialogs.h"
#include "support/stored_programmes.h"
#include "ui/items/item_thumbnail.h"
#include "ui/kit/list_row.h"
#include "ui/programmes/preview_strip.h"
#include "ui/programmes/programme_card.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace vp {
namespace {

using test::whenDialogNamed;

// Builds a stored programme with itemCount text items with ids "t0", "t1", … and 5 s each. Zero
// items gives an empty programme.
SavedPlaylist programmeOf(const QString &id, const QString &name, int itemCount,
                          const QDateTime &updatedAt)
{
    SavedPlaylist playlist;
    playlist.localId = id;
    playlist.name = name;
    playlist.updatedAt = updatedAt;
    for (int i = 0; i < itemCount; ++i) {
        playlist.items << test::itemOfKind(PlaylistItemType::text, [i](PlaylistItem &item) {
            item.id = QStringLiteral("t%1").arg(i);
            item.text = QStringLiteral("Texte %1").arg(i);
            item.durationSec = 5;
        });
    }
    return playlist;
}

// The item's id is its file name. The path is stored as given, even when no file exists there.
PlaylistItem mediaItem(PlaylistItemType type, const QString &path)
{
    return test::itemOfKind(type, [path](PlaylistItem &item) {
        item.id = QFileInfo(path).fileName();
        item.localFilePath = path;
        item.durationSec = 5;
    });
}

// Writes 64 'x' bytes by default. A file that cannot be opened fails the test and returns only
// from this helper.
void writeFile(const QString &path, const QByteArray &bytes = QByteArray(64, 'x'))
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ProgrammeCardTest, TextsAndPreviewStrip)
{
    // The card reads the date through this fixed clock. Dates are shown as dd/MM/yyyy HH:mm, e.g.
    // "05/01/2024 09:07".
    test::FixedClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
    struct Case
    {
        const char *name;
        int items;
        bool round;
        QString title;
        QString subtitle;
        int thumbnails;
        QString more;
    };
    const QDateTime date(QDate(2024, 1, 5), QTime(9, 7));
    // An empty name shows "Programme sans nom", and a round screen adds "Écran rond" in front. The
    // strip shows at most 8 thumbnails and "+N" for the rest (9 gives +1, 11 gives +3). With no
    // items there is no strip.
    const QList<Case> cases = {
        {"Vitrine", 0, false, QStringLiteral("Vitrine"),
         QStringLiteral("0 élément(s) · modifié le 05/01/2024 09:07"), 0, QString()},
        {"", 8, false, QStringLiteral("Programme sans nom"),
         QStringLiteral("8 élément(s) · modifié le 05/01/2024 09:07"), 8, QString()},
        {"Accueil", 9, true, QStringLiteral("Accueil"),
         QStringLiteral("Écran rond · 9 élément(s) · modifié le 05/01/2024 09:07"), 8,
         QStringLiteral("+1")},
        {"Menu", 11, false, QStringLiteral("Menu"),
         QStringLiteral("11 élément(s) · modifié le 05/01/2024 09:07"), 8, QStringLiteral("+3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items);
        SavedPlaylist playlist =
            programmeOf(QStringLiteral("id"), QString::fromUtf8(c.name), c.items, date);
        playlist.roundScreen = c.round;
        ProgrammeCard card(ProgrammeSummary::of(playlist), clock);
        EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("programmeTitle"))->text(), c.title);
        EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("programmeSubtitle"))->text(),
                  c.subtitle);
        auto *strip = card.findChild<PreviewStrip *>(QStringLiteral("previewStrip"));
        EXPECT_EQ(strip != nullptr, c.items > 0);
        const QList<ThumbnailDrawing> thumbnails =
            strip ? strip->drawings() : QList<ThumbnailDrawing>();
        EXPECT_EQ(thumbnails.size(), c.thumbnails);
        for (const ThumbnailDrawing &thumbnail : thumbnails) {
            // Thumbnails are never clipped to a circle, even for a round screen.
            EXPECT_NE(thumbnail.clip, ThumbnailDrawing::Clip::circle);
        }
        EXPECT_EQ(strip ? strip->moreText() : QString(), c.more);
    }
}

TEST(SocialOfferTest, PublishableItemsAndOffer)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("a.JPG"));
    const QString video = dir.filePath(QStringLiteral("b.mp4"));
    const QString gone = dir.filePath(QStringLiteral("gone.png"));
    const QString odd = dir.filePath(QStringLiteral("c.gif"));
    const QString hidden = dir.filePath(QStringLiteral(".png"));
    // gone.png is never written, so its item points to a missing file.
    for (const QString &path : {photo, video, odd, hidden})
        writeFile(path);

    SavedPlaylist playlist;
    // Expected: the missing file, the gif, the file named only ".png" and the text item are left
    // out, even though the text item points to a real photo. "a.JPG" with its capital extension
    // and the mp4 are kept.
    playlist.items = {
        mediaItem(PlaylistItemType::image, gone), mediaItem(PlaylistItemType::image, photo),
        mediaItem(PlaylistItemType::image, odd),  mediaItem(PlaylistItemType::image, hidden),
        mediaItem(PlaylistItemType::text, photo), mediaItem(PlaylistItemType::video, video)};
    QStringList paths;
    for (const PlaylistItem &item : SocialOffer::publishableItems(playlist))
        paths << *item.localFilePath;
    EXPECT_EQ(paths, (QStringList{photo, video}));

    const QList<PlaylistItem> photos = {mediaItem(PlaylistItemType::image, photo)};
    const QList<PlaylistItem> withVideo = {mediaItem(PlaylistItemType::image, photo),
                                           mediaItem(PlaylistItemType::video, video)};
    // Both Meta connections differ only in their optional third field: absent, or a page named
    // "Page".
    const MetaConnection noPage{QStringLiteral("m"), QStringLiteral("s"), std::nullopt};
    const MetaConnection withPage{QStringLiteral("m"), QStringLiteral("s"),
                                  MetaPage{QStringLiteral("p"), QStringLiteral("Page"), {}}};
    TikTokConnection tiktok{QStringLiteral("t"), QStringLiteral("s")};
    TikTokConnection noUpload = tiktok;
    noUpload.canUpload = false;
    struct Case
    {
        const char *label;
        std::optional<MetaConnection> meta;
        std::optional<TikTokConnection> tiktok;
        QList<PlaylistItem> publishable;
        bool offered;
    };
    // Offered only in two cases: Meta with a Page and something publishable, or TikTok able to
    // upload with a video among the items. TikTok with photos alone, or with uploading turned off,
    // is not enough.
    const QList<Case> cases = {
        {"nothing linked", std::nullopt, std::nullopt, withVideo, false},
        {"Meta without a Page", noPage, std::nullopt, withVideo, false},
        {"Meta with a Page, photos", withPage, std::nullopt, photos, true},
        {"Meta with a Page, nothing publishable", withPage, tiktok, {}, false},
        {"TikTok only, photos", std::nullopt, tiktok, photos, false},
        {"TikTok only, a video", std::nullopt, tiktok, withVideo, true},
        {"TikTok without upload", noPage, noUpload, withVideo, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SocialOffer::offered(c.meta, c.tiktok, c.publishable), c.offered) << c.label;
    }
}

class ProgrammesTabTest : public test::PlayerScreenTest
{
  protected:
    // clockNow is the fake clock's time. Programmes written by the tab get this time as their
    // updatedAt.
    void SetUp() override
    {
        PlayerScreenTest::SetUp();
        clockNow = test::fakeClock(*services).now();
    }

    void storeProgrammes(const QList<SavedPlaylist> &programmes)
    {
        test::awaitTask(services->store.savePlaylists(programmes));
    }

    ProgrammesTab *openTab()
    {
        // The offer close delay is shortened to 50 ms so a snack bar with an offer closes itself
        // quickly. The tab is returned once its first load has ended, or after 5 s with a failed
        // expectation.
        auto *tab = new ProgrammesTab(*services, dialogs);
        tab->setOfferCloseDelay(std::chrono::milliseconds(50));
        pushed = tab;
        stack->push(tab);
        EXPECT_TRUE(QTest::qWaitFor([tab] { return !tab->isLoading(); }, 5000));
        return tab;
    }

    // Reads straight from the store, apart from what the tab has loaded.
    QList<SavedPlaylist> stored()
    {
        return test::awaitTask(test::storedProgrammes(services->store));
    }

    std::optional<SavedPlaylist> storedById(const QString &id)
    {
        for (const SavedPlaylist &playlist : stored()) {
            if (playlist.localId == id) return playlist;
        }
        return std::nullopt;
    }

    static void chooseFaces(OverlayDialog *dialog, const char *key)
    {
        // Face rows are named "faceOption" plus the key, e.g. "faceOptionAB" for both faces.
        QTest::mouseClick(
            dialog->findChild<ListRow *>(QStringLiteral("faceOption") + QLatin1String(key)),
            Qt::LeftButton);
    }

    QDateTime clockNow;
};

TEST_F(ProgrammesTabTest, ListsMostRecentFirstOrSaysThereIsNone)
{
    ProgrammesTab *empty = openTab();
    auto *text = empty->findChild<QLabel *>(QStringLiteral("programmesEmpty"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(),
              QStringLiteral("Aucun programme enregistré.\nAppuyez sur + pour en créer un, ou "
                             "importez un programme exporté depuis un autre appareil (icône en "
                             "haut)."));
    // The empty tab is deleted by hand so that the next openTab() loads the programmes stored
    // below.
    delete empty;

    // Days, minutes and microseconds apart; two changed at the same time keep their stored order.
    const QDateTime base(QDate(2025, 1, 1), QTime(8, 0));
    SavedPlaylist later = programmeOf(QStringLiteral("f"), QStringLiteral("Plus tard"), 0, base);
    // Seven at the smaller unit, which the test's note gives as microseconds, puts "Plus tard"
    // just above the two programmes saved at base.
    later.updatedAt = PreciseDateTime(base, 7);
    storeProgrammes(
        {programmeOf(QStringLiteral("a"), QStringLiteral("Ancien"), 1, base.addDays(-1)),
         programmeOf(QStringLiteral("b"), QStringLiteral("Récent"), 1, base.addDays(3)),
         programmeOf(QStringLiteral("c"), QStringLiteral("Milieu"), 1, base.addSecs(60)),
         programmeOf(QStringLiteral("d"), QStringLiteral("Même heure 1"), 1, base), later,
         programmeOf(QStringLiteral("e"), QStringLiteral("Même heure 2"), 1, base)});
    ProgrammesTab *tab = openTab();
    QStringList names;
    for (const ProgrammeSummary &programme : tab->programmes())
        names << programme.name;
    // Order: most recently changed first. "Même heure 1" and "Même heure 2" share a time and stay
    // in the order they were stored.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Récent"), QStringLiteral("Milieu"),
                                  QStringLiteral("Plus tard"), QStringLiteral("Même heure 1"),
                                  QStringLiteral("Même heure 2"), QStringLiteral("Ancien")}));
    // Posted meta-calls are delivered so the cards built after loading exist before they are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(tab->findChildren<ProgrammeCard *>().size(), 6);
    // Without the publishing part, its button is not offered.
    EXPECT_FALSE(tab->findChild<QWidget *>(QStringLiteral("socialAccountsButton"))->isVisible());
}

// The list is read away from the window; one that cannot be read still says why, and the
// stored text stays as it was.
TEST_F(ProgrammesTabTest, AnUnreadableListIsSaidAndKept)
{
    const QString damaged = QStringLiteral("[{\"localId\": 5}]");
    test::fakePreferences(*services).setString(LocalStore::playlistsKey, damaged);
    test::Alert alert;
    test::whenAlertOpens(alert, std::nullopt);
    ProgrammesTab *tab = openTab();
    EXPECT_TRUE(tab->programmes().isEmpty());
    EXPECT_TRUE(tab->findChild<QLabel *>(QStringLiteral("programmesEmpty"))->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&alert] { return !alert.title.isEmpty(); }, 5000));
    EXPECT_EQ(alert.title, QStringLiteral("Lecture impossible"));
    EXPECT_TRUE(
        alert.text.startsWith(QStringLiteral("Les programmes enregistrés ne peuvent pas être lus")))
        << alert.text.toStdString();
    EXPECT_EQ(test::fakePreferences(*services).getString(LocalStore::playlistsKey), damaged);
}

TEST_F(ProgrammesTabTest, ALongListMakesTheCardsInViewInOrderAndClicksReachTheirProgramme)
{
    // Cards with and without a preview strip, so that rows differ in height; "p7" is the 8th
    // most recent.
    QList<SavedPlaylist> many;
    // Every third programme has no items, and so no preview strip. updatedAt goes down as i goes
    // up, so "pN" stands at rank N.
    for (int i = 0; i < 300; ++i) {
        many << programmeOf(QStringLiteral("p%1").arg(i), QStringLiteral("Programme %1").arg(i),
                            i % 3 == 0 ? 0 : 2, clockNow.addSecs(-i));
    }
    storeProgrammes(many);
    ProgrammesTab *tab = openTab();
    auto *scroll = tab->findChild<QScrollArea *>(QStringLiteral("programmeList"));
    ASSERT_NE(scroll, nullptr);

    // The cards made are the programmes at their places, top to bottom, none overlapping.
    const auto madeInOrder = [&] {
        // Cards scheduled for deletion after a scroll are destroyed first, so that only live cards
        // are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<ProgrammeCard *> cards = tab->findChildren<ProgrammeCard *>();
        std::sort(cards.begin(), cards.end(),
                  [](ProgrammeCard *a, ProgrammeCard *b) { return a->y() < b->y(); });
        const auto rankOf = [](ProgrammeCard *card) {
            // The rank is the number after the "p" in the id, e.g. "p42" gives 42.
            return card->programme().localId.mid(1).toInt();
        };
        for (qsizetype i = 1; i < cards.size(); ++i) {
            EXPECT_EQ(rankOf(cards[i]), rankOf(cards[i - 1]) + 1);
            EXPECT_LT(cards[i - 1]->geometry().bottom(), cards[i]->y());
        }
        return cards;
    };
    QList<ProgrammeCard *> cards = madeInOrder();
    ASSERT_FALSE(cards.isEmpty());
    // Far fewer cards than the 300 programmes: only those near the view are made.
    EXPECT_LT(cards.size(), 60) << "only the cards near the view";
    EXPECT_EQ(cards.first()->programme().localId, QStringLiteral("p0"));

    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    cards = madeInOrder();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_LT(cards.size(), 60);
    ProgrammeCard *last = cards.last();
    EXPECT_EQ(last->programme().localId, QStringLiteral("p299"));
    // The bottom card is p299 and has a visible part, so the view reached the end of the list.
    EXPECT_TRUE(last->visibleRegion().boundingRect().height() > 0) << "in view";

    QString opened;
    // Clicking the card must open the actions sheet. The handler notes it and rejects the sheet.
    whenDialogNamed(QStringLiteral("programmeActionsSheet"), [&opened](OverlayDialog *d) {
        opened = QStringLiteral("shown");
        d->reject();
    });
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, 5000));
}

TEST_F(ProgrammesTabTest, RenameOnlyForANewNonEmptyName)
{
    const QDateTime old(QDate(2025, 1, 1), QTime(8, 0));
    storeProgrammes({programmeOf(QStringLiteral("a"), QStringLiteral("Vitrine"), 1, old),
                     programmeOf(QStringLiteral("b"), QStringLiteral("Autre"), 1, old.addDays(1))});
    ProgrammesTab *tab = openTab();
    const SavedPlaylist vitrine = *storedById(QStringLiteral("a"));

    struct Case
    {
        QString typed;
        QString button;
        QString expectedName;
        bool changed;
    };
    // A name that is the same, blank, or cancelled leaves both the name and updatedAt alone. A new
    // name is trimmed, saved, and stamped with clockNow.
    const QList<Case> cases = {
        {QStringLiteral("Vitrine"), QStringLiteral("Enregistrer"), QStringLiteral("Vitrine"),
         false},
        {QStringLiteral("   "), QStringLiteral("Enregistrer"), QStringLiteral("Vitrine"), false},
        {QStringLiteral("Soldes"), QStringLiteral("Annuler"), QStringLiteral("Vitrine"), false},
        {QStringLiteral("  Soldes d'été "), QStringLiteral("Enregistrer"),
         QStringLiteral("Soldes d'été"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        whenDialogNamed(QStringLiteral("renameProgrammeDialog"), [&c](OverlayDialog *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("programmeNameField"));
            // Each time, the field starts with the stored name, which is still "Vitrine" until the
            // last case.
            EXPECT_EQ(field->text(), QStringLiteral("Vitrine"));
            field->setText(c.typed);
            test::pressButton(dialog, c.button);
        });
        test::awaitTask(tab->rename(ProgrammeSummary::of(vitrine)));
        const SavedPlaylist after = *storedById(QStringLiteral("a"));
        EXPECT_EQ(after.name, c.expectedName);
        EXPECT_EQ(after.updatedAt == PreciseDateTime(clockNow), c.changed);
    }
    // After the rename, "a" is stamped with clockNow, which is newer than b's old + 1 day, so it
    // is listed first.
    EXPECT_EQ(tab->programmes().first().localId, QStringLiteral("a")) << "moved to the top";
}

TEST_F(ProgrammesTabTest, DuplicateMakesAFreshCopyAndDeleteAsksFirst)
{
    QTemporaryDir dir;
    // The empty name shows in the messages as "«  »" with two spaces and as " (copie)" in the
    // copy.
    SavedPlaylist source = programmeOf(QStringLiteral("a"), QString(), 2, clockNow.addDays(-1));
    source.items[0].batchGroupId = QStringLiteral("lot");
    source.items[1].batchGroupId = QStringLiteral("lot");
    source.theme = QStringLiteral("blanc");
    source.loop = false;
    source.roundScreen = true;
    source.lastSentToDeviceId = QStringLiteral("p0");
    source.lastSentVersion = QStringLiteral("v1");
    storeProgrammes({source});
    ProgrammesTab *tab = openTab();

    test::awaitTask(tab->duplicate(ProgrammeSummary::of(source)));
    // The snack bar quotes the source's name, still empty, not the copy's.
    EXPECT_EQ(lastSnack(), QStringLiteral("«  » dupliqué.")) << "the name as it was";
    ASSERT_EQ(stored().size(), 2);
    SavedPlaylist copy;
    for (const SavedPlaylist &playlist : stored()) {
        if (playlist.localId != source.localId) copy = playlist;
    }
    EXPECT_EQ(copy.name, QStringLiteral(" (copie)"));
    // The copy gets a new id of 36 characters. It keeps loop and round screen but returns to the
    // default theme, and it has no last-send record.
    EXPECT_EQ(copy.localId.size(), 36);
    EXPECT_FALSE(copy.loop);
    EXPECT_TRUE(copy.roundScreen);
    EXPECT_EQ(copy.theme, SavedPlaylist().theme);
    EXPECT_FALSE(copy.lastSentToDeviceId);
    EXPECT_FALSE(copy.lastSentVersion);
    ASSERT_EQ(copy.items.size(), 2);
    // Item ids are made fresh and differ from one another. Batch group and text are kept as they
    // were.
    EXPECT_NE(copy.items[0].id, source.items[0].id);
    EXPECT_NE(copy.items[0].id, copy.items[1].id);
    EXPECT_EQ(copy.items[1].batchGroupId, QStringLiteral("lot"));
    EXPECT_EQ(copy.items[1].text, source.items[1].text);

    // The snack bars already there are counted, so that a removal can be shown to add none.
    const int snacks = window.findChildren<SnackBar *>().size();
    for (const bool confirm : {false, true}) {
        whenDialogNamed(QStringLiteral("alertDialog"), [confirm](OverlayDialog *dialog) {
            test::Alert alert = test::readAlert(dialog);
            EXPECT_EQ(alert.title, QStringLiteral("Supprimer ce programme ?"));
            // Non-breaking spaces in the alert are turned into plain spaces before comparing.
            EXPECT_EQ(alert.text.replace(QChar(0xA0), QLatin1Char(' ')),
                      QStringLiteral("«  (copie) » sera supprimé de cette appli (les écrans qui "
                                     "le jouent déjà ne sont pas affectés)."));
            test::pressButton(dialog,
                              confirm ? QStringLiteral("Supprimer") : QStringLiteral("Annuler"));
        });
        test::awaitTask(tab->remove(ProgrammeSummary::of(copy)));
        EXPECT_EQ(stored().size(), confirm ? 1 : 2);
    }
    EXPECT_EQ(tab->programmes().size(), 1);
    EXPECT_EQ(window.findChildren<SnackBar *>().size(), snacks) << "no snack bar for a removal";
}

TEST_F(ProgrammesTabTest, SendsEachFaceAndRecordsOnlyASuccess)
{
    const SavedPlaylist programme =
        programmeOf(QStringLiteral("a"), QStringLiteral("Vitrine"), 1, clockNow.addDays(-2));
    storeProgrammes({programme, programmeOf(QStringLiteral("b"), QStringLiteral("Autre"), 1,
                                            clockNow.addDays(-1))});
    ProgrammesTab *tab = openTab();

    // One face: one upload without a face, the record, the programme on top.
    test::awaitTask(tab->sendTo(ProgrammeSummary::of(programme), device));
    ASSERT_EQ(uploads().size(), 1);
    // With one face, the upload carries no face query at all.
    EXPECT_EQ(uploads().at(0).query, QString());
    SavedPlaylist after = *storedById(QStringLiteral("a"));
    EXPECT_EQ(after.lastSentToDeviceId, device.id);
    EXPECT_TRUE(after.lastSentVersion);
    EXPECT_EQ(after.updatedAt, PreciseDateTime(clockNow));
    // Before the send, b was the newer one. The send stamps "a" with clockNow, which puts it on
    // top.
    EXPECT_EQ(tab->programmes().first().localId, QStringLiteral("a"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Programme envoyé à « Accueil »."));

    // Both faces, B failing: "Réessayer" asks the faces again; "Fermer" then records nothing.
    player.clearRequests();
    // The stored programme is put back as it was before the send, without the record.
    test::awaitTask(services->store.upsertPlaylist(programme));
    setFaceCount(2);
    // Once the face=A upload has finished, every later POST /playlist answers 500, so each face-B
    // upload fails.
    const QMetaObject::Connection failB =
        QObject::connect(&player, &test::FakePlayer::requestFinished, &player, [this](int index) {
            if (player.requests().at(index).query == QLatin1String("face=A")) {
                player.setReply("POST", QStringLiteral("/playlist"),
                                test::FakeReply::json({{"message", "Mémoire pleine"}}, 500));
            }
        });
    int faceQuestions = 0;
    // Each handler registers the next dialog's handler before pressing, so no dialog opens
    // unhandled. The chain: faces A and B, then the failure alert, then "Réessayer", then face B
    // alone, which fails again, then "Fermer".
    whenDialogNamed(QStringLiteral("faceDialog"), [&](OverlayDialog *d) {
        ++faceQuestions;
        chooseFaces(d, "AB");
        whenDialogNamed(QStringLiteral("alertDialog"), [&](OverlayDialog *failure) {
            EXPECT_EQ(test::readAlert(failure).title, QStringLiteral("Échec de l'envoi"));
            whenDialogNamed(QStringLiteral("faceDialog"), [&](OverlayDialog *again) {
                ++faceQuestions;
                chooseFaces(again, "B");
                whenDialogNamed(QStringLiteral("alertDialog"), [](OverlayDialog *last) {
                    test::pressButton(last, QStringLiteral("Fermer"));
                });
            });
            test::pressButton(failure, QStringLiteral("Réessayer"));
        });
    });
    test::awaitTask(tab->sendTo(ProgrammeSummary::of(programme), device));
    EXPECT_EQ(faceQuestions, 2);
    QStringList faces;
    for (const test::FakeRequest &request : uploads())
        faces << request.query;
    // A succeeds once, then B is tried twice, and both B tries fail.
    EXPECT_EQ(faces, (QStringList{QStringLiteral("face=A"), QStringLiteral("face=B"),
                                  QStringLiteral("face=B")}));
    after = *storedById(QStringLiteral("a"));
    EXPECT_FALSE(after.lastSentToDeviceId) << "a failed send writes nothing";
    EXPECT_EQ(after.updatedAt, programme.updatedAt);

    // Both faces taking it: A then B, then the record.
    QObject::disconnect(failB);
    player.clearReplies();
    player.clearRequests();
    whenDialogNamed(QStringLiteral("faceDialog"), [](OverlayDialog *d) { chooseFaces(d, "AB"); });
    test::awaitTask(tab->sendTo(ProgrammeSummary::of(programme), device));
    faces.clear();
    for (const test::FakeRequest &request : uploads())
        faces << request.query;
    EXPECT_EQ(faces, (QStringList{QStringLiteral("face=A"), QStringLiteral("face=B")}));
    EXPECT_EQ(storedById(QStringLiteral("a"))->lastSentToDeviceId, device.id);
}

// The tab keeps only what the cards show: an action that needs the whole programme reads it from
// the store. One deleted meanwhile (by another copy of the program) is said in French, the list is
// read again, and nothing is sent, written or opened; a store that cannot be read says why.
TEST_F(ProgrammesTabTest, ActionsReadTheWholeProgrammeAndSayWhenItIsGone)
{
    SavedPlaylist vitrine =
        programmeOf(QStringLiteral("a"), QStringLiteral("Vitrine"), 12, clockNow.addDays(-1));
    vitrine.theme = QStringLiteral("blanc");
    vitrine.loop = false;
    storeProgrammes({vitrine});
    QList<SavedPlaylist> published;
    // Stands in for the publishing sheet and keeps each programme it is given.
    dialogs.publishSheet = [&published](QWidget *, SavedPlaylist programme) -> QCoro::Task<> {
        published << programme;
        co_return;
    };
    ProgrammesTab *tab = openTab();
    const ProgrammeSummary summary = tab->programmes().first();
    EXPECT_EQ(summary.itemCount, 12);
    // The summary keeps only kPreviewCount previews of the 12 items, so publishing has to read the
    // whole programme from the store.
    EXPECT_EQ(summary.previews.size(), ProgrammeSummary::kPreviewCount);

    test::awaitTask(tab->publish(summary));
    ASSERT_EQ(published.size(), 1);
    // The programme handed over serialises exactly like the one stored.
    EXPECT_EQ(published[0].toJson(services->apiKeys), vitrine.toJson(services->apiKeys));

    test::awaitTask(services->store.removePlaylist(QStringLiteral("a")));
    test::Alert alert;
    // Records the next alert and closes it with "Fermer".
    const auto alertThen = [&alert] { test::whenAlertOpens(alert, QStringLiteral("Fermer")); };
    const struct
    {
        const char *action;
        std::function<QCoro::Task<>()> run;
        std::function<void()> answer;
    } cases[] = {
        {"edit", [&] { return tab->openEditor(summary); }, alertThen},
        {"rename", [&] { return tab->rename(summary); },
         [&] {
             // The alert handler is registered inside the rename dialog, before pressing
             // "Enregistrer". The programme is looked up only once a name has been given.
             whenDialogNamed(QStringLiteral("renameProgrammeDialog"), [&](OverlayDialog *dialog) {
                 dialog->findChild<QLineEdit *>(QStringLiteral("programmeNameField"))
                     ->setText(QStringLiteral("Soldes"));
                 alertThen();
                 test::pressButton(dialog, QStringLiteral("Enregistrer"));
             });
         }},
        {"duplicate", [&] { return tab->duplicate(summary); }, alertThen},
        {"publish", [&] { return tab->publish(summary); }, alertThen},
        {"send", [&] { return tab->sendTo(summary, device); }, alertThen},
        {"export", [&] { return tab->exportProgramme(summary); }, alertThen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        alert = {};
        c.answer();
        test::awaitTask(c.run());
        EXPECT_EQ(alert.title, QStringLiteral("Programme introuvable"));
        EXPECT_EQ(alert.text.replace(QChar(0xA0), QLatin1Char(' ')),
                  QStringLiteral("« Vitrine » n'est plus enregistré sur cet appareil : il a sans "
                                 "doute été supprimé entre-temps."));
        // No editor or other screen has been pushed above the tab.
        EXPECT_EQ(stack->top(), tab) << "no editor";
    }
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(published.size(), 1);
    EXPECT_TRUE(uploads().isEmpty());
    // Export asked the file picker nothing, because the programme was missing before any file was
    // chosen.
    EXPECT_TRUE(test::fakeFiles(*services).requests().isEmpty());
    // Finding the programme gone makes the tab read the list again, and its card disappears.
    EXPECT_TRUE(QTest::qWaitFor([tab] { return tab->programmes().isEmpty(); }, 5000))
        << "the card of the programme gone is taken away";

    const QString damaged = QStringLiteral("[{\"localId\": 5}]");
    test::fakePreferences(*services).setString(LocalStore::playlistsKey, damaged);
    alertThen();
    // The store cannot be parsed, so the action says the list cannot be read, and the stored text
    // is left unchanged.
    test::awaitTask(tab->duplicate(summary));
    EXPECT_EQ(alert.title, QStringLiteral("Lecture impossible"));
    EXPECT_TRUE(
        alert.text.startsWith(QStringLiteral("Les programmes enregistrés ne peuvent pas être lus")))
        << alert.text.toStdString();
    EXPECT_EQ(test::fakePreferences(*services).getString(LocalStore::playlistsKey), damaged);
}

TEST_F(ProgrammesTabTest, ActionsSheetOffersPublishingOnlyOnceItIsThere)
{
    const SavedPlaylist programme =
        programmeOf(QStringLiteral("a"), QStringLiteral("Vitrine"), 1, clockNow);
    storeProgrammes({programme});
    ProgrammesTab *tab = openTab();
    for (const bool filled : {false, true}) {
        if (filled) {
            dialogs.publishSheet = [](QWidget *, SavedPlaylist) -> QCoro::Task<> { co_return; };
        }
        QStringList titles;
        whenDialogNamed(QStringLiteral("programmeActionsSheet"), [&titles](OverlayDialog *d) {
            for (ListRow *row : d->findChildren<ListRow *>())
                titles << row->title();
            d->reject();
        });
        test::awaitTask(tab->openActions(ProgrammeSummary::of(programme)));
        // The publishing row appears only once dialogs.publishSheet is set, between "Envoyer à un
        // écran" and "Exporter dans un fichier".
        QStringList expected = {QStringLiteral("Modifier"), QStringLiteral("Renommer"),
                                QStringLiteral("Dupliquer"), QStringLiteral("Envoyer à un écran")};
        if (filled) expected << QStringLiteral("Publier sur les réseaux sociaux");
        expected << QStringLiteral("Exporter dans un fichier") << QStringLiteral("Supprimer");
        EXPECT_EQ(titles, expected);
    }
}

TEST_F(ProgrammesTabTest, OffersPublishingOnlyWhenALinkedAccountCanTakeSomething)
{
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("clip.mp4"));
    writeFile(video);
    SavedPlaylist programme;
    programme.localId = QStringLiteral("a");
    programme.name = QStringLiteral("Vitrine");
    programme.updatedAt = clockNow.addDays(-1);
    programme.items = {mediaItem(PlaylistItemType::video, video)};
    storeProgrammes({programme});
    QList<SavedPlaylist> published;
    dialogs.publishSheet = [&published](QWidget *, SavedPlaylist sent) -> QCoro::Task<> {
        published << sent;
        co_return;
    };
    // A TikTok connection is linked, and the programme holds one existing video. Together they
    // allow the offer.
    test::awaitTask(services->connectionStore.writeAs<TikTokConnection>(
        QString::fromLatin1(TikTokApi::savedKey),
        TikTokConnection{QStringLiteral("t"), QStringLiteral("secret")}));
    ProgrammesTab *tab = openTab();

    test::awaitTask(tab->sendTo(ProgrammeSummary::of(programme), device));
    // A QPointer, so the wait below still works if the snack bar is deleted rather than hidden.
    QPointer<SnackBar> bar = window.findChildren<SnackBar *>().last();
    EXPECT_EQ(bar->duration(), SnackBar::kDurationWithAction);
    auto *action = bar->findChild<QPushButton *>();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Publier aussi sur les réseaux sociaux"));
    // The tab closes it itself once its time is up.
    EXPECT_TRUE(QTest::qWaitFor([&bar] { return !bar || !bar->isShown(); }, 3000));
    // The offer was never pressed, so nothing was published.
    EXPECT_TRUE(published.isEmpty());

    // A connection that cannot be read means no offer, never a failed send.
    test::fakeSecrets(*services).failure = QStringLiteral("Trousseau verrouillé");
    test::awaitTask(tab->sendTo(ProgrammeSummary::of(programme), device));
    EXPECT_EQ(window.findChildren<SnackBar *>().last()->duration(), SnackBar::kDuration);
    EXPECT_EQ(lastSnack(), QStringLiteral("Programme envoyé à « Accueil »."));
    EXPECT_EQ(storedById(QStringLiteral("a"))->lastSentToDeviceId, device.id);
}

TEST_F(ProgrammesTabTest, ExportThenImportElsewhere)
{
    QTemporaryDir dir;
    const QString photo = services->media.folderPath() + QStringLiteral("/vitrine.jpg");
    QDir().mkpath(services->media.folderPath());
    writeFile(photo, QByteArray(4096, 'p'));
    SavedPlaylist programme;
    programme.localId = QStringLiteral("a");
    programme.name = QStringLiteral("Vitrine");
    programme.updatedAt = clockNow;
    // One photo of 4096 bytes inside the media folder and one item whose file is missing.
    programme.items = {mediaItem(PlaylistItemType::image, photo),
                       mediaItem(PlaylistItemType::image,
                                 services->media.folderPath() + QStringLiteral("/gone.jpg"))};
    storeProgrammes({programme});
    ProgrammesTab *tab = openTab();

    const QString target = dir.filePath(QStringLiteral("sortie.vpprog"));
    test::fakeFiles(*services).answer(target);
    test::awaitTask(tab->exportProgramme(ProgrammeSummary::of(programme)));
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(test::fakeFiles(*services).requests().last().defaultSuffix, QStringLiteral("vpprog"));
    // The export counts the files it carried (1) and the ones it left out because they could not
    // be found (1). The snack bar then stays up for the longer duration.
    EXPECT_EQ(lastSnack(), QStringLiteral("« Vitrine » exporté (1 photo(s)/vidéo(s)) : ") + target +
                               QStringLiteral(" — 1 photo(s)/vidéo(s) introuvable(s) sur cet "
                                              "appareil, non incluse(s)"));
    EXPECT_EQ(window.findChildren<SnackBar *>().last()->duration(), SnackBar::kDurationWithAction);

    // Another computer that holds a programme of the same name.
    std::unique_ptr<AppServices> other = test::fakeServices();
    // A second set of services stands for another computer that already holds a programme named
    // "Vitrine".
    test::awaitTask(other->store.savePlaylists(
        {programmeOf(QStringLiteral("z"), QStringLiteral("Vitrine"), 0, clockNow.addDays(-1))}));
    auto *otherTab = new ProgrammesTab(*other, dialogs);
    stack->push(otherTab);
    ASSERT_TRUE(QTest::qWaitFor([otherTab] { return !otherTab->isLoading(); }, 5000));
    test::fakeFiles(*other).answer(target);
    test::awaitTask(otherTab->importProgramme());
    // The import adds a programme and keeps the one already there. The test takes the first in the
    // list as the imported one.
    ASSERT_EQ(otherTab->programmes().size(), 2);
    const QString importedId = otherTab->programmes().first().localId;
    SavedPlaylist imported;
    for (const SavedPlaylist &playlist : test::awaitTask(test::storedProgrammes(other->store))) {
        if (playlist.localId == importedId) imported = playlist;
    }
    // The name clash adds " (importé)". The id and item ids are new, and the photo is copied into
    // the other media folder with its 4096 bytes.
    EXPECT_EQ(imported.name, QStringLiteral("Vitrine (importé)"));
    EXPECT_NE(imported.localId, programme.localId);
    ASSERT_EQ(imported.items.size(), 2);
    EXPECT_NE(imported.items[0].id, programme.items[0].id);
    ASSERT_TRUE(imported.items[0].localFilePath);
    EXPECT_TRUE(imported.items[0].localFilePath->startsWith(other->media.folderPath()));
    EXPECT_EQ(QFileInfo(*imported.items[0].localFilePath).size(), 4096);
    // Both items are imported, the missing one included, but only one file came with them.
    EXPECT_EQ(lastSnack(), QStringLiteral("« Vitrine (importé) » importé : 2 élément(s), 1 "
                                          "photo(s)/vidéo(s)."));
    delete otherTab;
}

TEST_F(ProgrammesTabTest, ExportAsksBeforeReplacingAndImportSaysWhyAFileIsRefused)
{
    QTemporaryDir dir;
    const SavedPlaylist programme =
        programmeOf(QStringLiteral("a"), QStringLiteral("Vitrine"), 1, clockNow);
    storeProgrammes({programme});
    ProgrammesTab *tab = openTab();

    // The chooser gave back a name without the extension beside an existing programme file.
    const QString existing = dir.filePath(QStringLiteral("sortie.vpprog"));
    writeFile(existing, "ancien");
    // The chosen name lacks the extension. The export adds it, finds the existing file, and asks
    // first; "Annuler" must keep the old content.
    test::fakeFiles(*services).answer(dir.filePath(QStringLiteral("sortie")));
    bool asked = false;
    whenDialogNamed(QStringLiteral("alertDialog"), [&asked](OverlayDialog *dialog) {
        asked = true;
        test::pressButton(dialog, QStringLiteral("Annuler"));
    });
    test::awaitTask(tab->exportProgramme(ProgrammeSummary::of(programme)));
    EXPECT_TRUE(asked);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("ancien"));

    const QString damaged = dir.filePath(QStringLiteral("abime.vpprog"));
    writeFile(damaged, "pas un programme");
    test::fakeFiles(*services).answer(damaged);
    test::Alert alert;
    whenDialogNamed(QStringLiteral("alertDialog"), [&alert](OverlayDialog *dialog) {
        alert = test::readAlert(dialog);
        test::pressButton(dialog, QStringLiteral("Fermer"));
    });
    test::awaitTask(tab->importProgramme());
    ASSERT_TRUE(QTest::qWaitFor([&alert] { return !alert.title.isEmpty(); }, 3000));
    EXPECT_EQ(alert.title, QStringLiteral("Échec de l'import"));
    EXPECT_FALSE(alert.text.isEmpty());
    // The format error's own sentence, nothing around it.
    QString expected;
    // The same file is imported directly to get the format error's own message. The alert must
    // carry exactly that text.
    try {
        test::awaitTask(ProgramTransfer::importFile(services->media, damaged, {}, clockNow));
    } catch (const ProgramFileError &error) {
        expected = error.message();
    }
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(alert.text.replace(QChar(0xA0), QLatin1Char(' ')),
              QString(expected).replace(QChar(0xA0), QLatin1Char(' ')));
    // The refused import stores nothing.
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(ProgrammesTabTest, TheEditorOpensThroughTheRegistryAndTheListIsReadAgainOnceItCloses)
{
    const SavedPlaylist vitrine =
        programmeOf(QStringLiteral("a"), QStringLiteral("Vitrine"), 1, clockNow);
    storeProgrammes({vitrine});
    // Records every entry the tab opens through the dialogs registry.
    test::RecordingDialogs recording(dialogs);
    ProgrammesTab *tab = openTab();
    const struct
    {
        const char *how;
        std::function<void()> open;
        std::optional<QString> programmeId;
    } cases[] = {
        {"the new programme button",
         [tab] { tab->findChild<QPushButton *>(QStringLiteral("newProgrammeButton"))->click(); },
         std::nullopt},
        {"editing one", [tab, vitrine] { tab->openEditor(ProgrammeSummary::of(vitrine)); },
         QStringLiteral("a")},
    };
    // saved starts at the one programme already stored. Each case stores one more, so the list
    // must reach 2, then 3.
    int saved = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        recording.calls.clear();
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack->top() != tab; }, 5000));
        // The new programme button opens "programmeEditor" with no initial id. Editing passes the
        // programme's id, here "a".
        EXPECT_EQ(recording.calls,
                  (QList<test::DialogCall>{{.entry = QStringLiteral("programmeEditor"),
                                            .initialId = c.programmeId.value_or(QString()),
                                            .gotInitial = c.programmeId.has_value(),
                                            .dialogs = &dialogs}}));
        // What the editor saves shows in the list once it is closed.
        ++saved;
        QList<SavedPlaylist> programmes = stored();
        programmes << programmeOf(QString::number(saved), QStringLiteral("Enregistré"), 1,
                                  clockNow.addDays(saved));
        storeProgrammes(programmes);
        // Popping the editor must make the tab read the list again, which brings in the programme
        // stored while the editor was open.
        stack->pop(stack->top());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab->programmes().size() == saved; }, 5000));
    }
}

// The keyboard's road through a card and back: Tab to a card, Enter, Enter on « Modifier »,
// Escape. The list read again when the editor closes gives the focus back to the card opened,
// wherever its programme now stands, and scrolls only to show it; a programme gone gives the
// focus to the card in its place.
TEST_F(ProgrammesTabTest, TheKeyboardComesBackToTheCardItOpened)
{
    QList<SavedPlaylist> programmes;
    // updatedAt goes down with i, so the list reads p0 … p299. Half of the programmes have one
    // item and half none, so cards differ in height.
    for (int i = 0; i < 300; ++i) {
        programmes << programmeOf(QStringLiteral("p%1").arg(i),
                                  QStringLiteral("Programme %1").arg(i), i % 2,
                                  clockNow.addSecs(-i));
    }
    storeProgrammes(programmes);
    test::RecordingDialogs recording(dialogs);
    ProgrammesTab *tab = openTab();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QScrollBar *bar =
        tab->findChild<QScrollArea *>(QStringLiteral("programmeList"))->verticalScrollBar();
    // Only visible cards count, so cards kept out of view are skipped.
    const auto cardOf = [tab](const QString &id) -> ProgrammeCard * {
        for (ProgrammeCard *card : tab->findChildren<ProgrammeCard *>()) {
            if (card->isVisible() && card->programme().localId == id) return card;
        }
        return nullptr;
    };
    const auto focusedId = [] {
        auto *card = qobject_cast<ProgrammeCard *>(QApplication::focusWidget());
        return card ? card->programme().localId : QString();
    };
    // Opens the editor by keyboard only. The test waits until the actions sheet is on top and
    // holds the focus, and then presses Return on its focused row. With saves, the programme's
    // updatedAt is set a day ahead before the editor closes.
    const auto edit = [&](const QString &id, bool saves) {
        ProgrammeCard *card = cardOf(id);
        ASSERT_NE(card, nullptr) << qPrintable(id);
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, Qt::Key_Return);
        OverlayDialog *sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            sheet = OverlayDialog::topmost();
            return sheet && sheet->objectName() == QStringLiteral("programmeActionsSheet") &&
                   sheet->isAncestorOf(QApplication::focusWidget());
        }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack->top() != tab; }, 5000));
        if (saves) {
            // The editor saved it: it is now the most recent.
            QList<SavedPlaylist> now = stored();
            for (SavedPlaylist &programme : now) {
                if (programme.localId == id) programme.updatedAt = clockNow.addDays(1);
            }
            storeProgrammes(now);
        }
        // The list is read again once Escape closes the editor. The number of programmes must stay
        // the same.
        const int reads = int(tab->programmes().size());
        QSignalSpy loaded(tab, &ProgrammesTab::loaded);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(loaded.wait(5000));
        test::runQueuedEvents();
        EXPECT_EQ(tab->programmes().size(), reads);
    };

    // Far down the list, left unchanged: the focus and the view stay where they were.
    bar->setValue(bar->maximum() / 2);
    test::runQueuedEvents();
    const QString middle = tab->programmes().at(150).localId;
    ProgrammeCard *card = cardOf(middle);
    ASSERT_NE(card, nullptr);
    const int scrolled = bar->value();
    edit(middle, false);
    EXPECT_EQ(focusedId(), middle);
    EXPECT_EQ(bar->value(), scrolled);

    // Saved by the editor: the card is now at the top, and the list shows it there.
    edit(middle, true);
    EXPECT_EQ(tab->programmes().first().localId, middle);
    EXPECT_EQ(focusedId(), middle);
    // Once saved, the programme is newest. Its card is first and has the focus, and the view is
    // back at the top.
    EXPECT_EQ(bar->value(), 0);

    // Gone from the store meanwhile: the card now first takes the focus.
    const QString next = tab->programmes().at(1).localId;
    test::awaitTask(services->store.removePlaylist(middle));
    test::awaitTask(tab->load());
    test::runQueuedEvents();
    EXPECT_EQ(focusedId(), next);
}

} // namespace
} // namespace vp
