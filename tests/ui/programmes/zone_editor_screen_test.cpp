// The zone layout screen driven as a user would against the in-memory store and a fake player on
// loopback: the templates and their miniatures, the zone sheet, and the layout the player gets.
#include "app_services.h"
#include "models/players/screen_type.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/player_screen_test.h"
#include "support/run_queued_events.h"
#include "support/sent_manifests.h"
#include "support/shown_order.h"
#include "support/stored_programmes.h"
#include "ui/kit/card_row.h"
#include "ui/kit/list_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/programmes/zone_editor_screen.h"
#include "ui/programmes/zone_template_preview.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace vp {
namespace {

using test::FakePlayer;
using test::FakeReply;
using test::FakeRequest;
using test::manifestOf;
using test::pressButton;

// Checks the cell geometry the template miniatures are drawn from: each template's rows, laid in a
// 100 x 56 frame with gaps of 2, must give cells row after row from the top, all cells of a row
// equal. Worked: split_v2 shares 100 minus three gaps, 94, into two widths of 47, so the second
// cell starts at 2 + 47 + 2 = 51; split_h3 shares 56 minus four gaps, 48, into heights of 16 at y
// 2, 20 and 38.
TEST(ZoneTemplatePreviewTest, RowsTopToBottomWithEqualCells)
{
    struct Case
    {
        const char *id;
        // Expected cells, in the order zoneCellRects is expected to return them.
        QList<QRectF> cells;
    };
    // A 100 x 56 frame with gaps of 2.
    const QList<Case> cases = {
        {"single", {{2, 2, 96, 52}}},
        {"split_v2", {{2, 2, 47, 52}, {51, 2, 47, 52}}},
        {"split_h2", {{2, 2, 96, 25}, {2, 29, 96, 25}}},
        {"split_h3", {{2, 2, 96, 16}, {2, 20, 96, 16}, {2, 38, 96, 16}}},
        {"quad", {{2, 2, 47, 25}, {51, 2, 47, 25}, {2, 29, 47, 25}, {51, 29, 47, 25}}},
    };
    for (const Case &c : cases) {
        // Labels each failure with the template id, since every case runs in the same loop.
        SCOPED_TRACE(c.id);
        const ZoneTemplateOption *option = findZoneTemplate(QString::fromLatin1(c.id));
        // Stops at an unknown id before option is dereferenced on the next line.
        ASSERT_NE(option, nullptr);
        const QList<QRectF> cells = zoneCellRects(option->rows, QRectF(0, 0, 100, 56), 2);
        // Sizes are compared first so the index loop below never reads past either list.
        ASSERT_EQ(cells.size(), c.cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Compared within 1e-9 rather than exactly, since cell sizes come from a division that
            // need not be exact.
            EXPECT_NEAR(cells[i].x(), c.cells[i].x(), 1e-9) << i;
            EXPECT_NEAR(cells[i].y(), c.cells[i].y(), 1e-9) << i;
            EXPECT_NEAR(cells[i].width(), c.cells[i].width(), 1e-9) << i;
            EXPECT_NEAR(cells[i].height(), c.cells[i].height(), 1e-9) << i;
        }
    }
    // Rows passed directly: {3} is expected to give three cells of equal width whose last one ends
    // at 98, the frame's right edge less one gap. 100 minus four gaps is 92, which does not divide
    // evenly by 3, so this checks that the split leaves no drift at the far end.
    const QList<QRectF> three = zoneCellRects({3}, QRectF(0, 0, 100, 56), 2);
    ASSERT_EQ(three.size(), 3);
    EXPECT_DOUBLE_EQ(three[0].width(), three[2].width());
    EXPECT_DOUBLE_EQ(three[2].right(), 98);
}

// Builds on PlayerScreenTest's services, device, stack and fake player, adds two programmes, and
// drives the screen through its widgets by object name, as a user's clicks would reach them.
class ZoneEditorScreenTest : public test::PlayerScreenTest
{
  protected:
    // Writes an 8192-byte file into the documents folder so that "Vitrine" holds one image backed
    // by a real local file, which a send must upload as one file part. "b" is left without a name
    // or items, so the sheet shows it as "Programme sans nom / 0 élément(s)". Their localIds "a"
    // and "b" are what the manifest carries and what the deletion test removes.
    void SetUp() override
    {
        PlayerScreenTest::SetUp();
        const QString path = services->documents->path() + QStringLiteral("/photo.jpg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'p'));
        file.close();
        SavedPlaylist vitrine;
        vitrine.localId = QStringLiteral("a");
        vitrine.name = QStringLiteral("Vitrine");
        vitrine.items << PlaylistItem::image({.id = QStringLiteral("p"), .localFilePath = path});
        SavedPlaylist unnamed;
        unnamed.localId = QStringLiteral("b");
        programmes = {vitrine, unnamed};
    }

    // Saves the programmes unless withProgrammes is false, then pushes a new screen and waits up
    // to 5 s for its load to end, so the helpers below see the loaded programme list. screen is a
    // QPointer, so once a send closes the screen it reads null instead of dangling; the send test
    // relies on that.
    ZoneEditorScreen *open(bool withProgrammes = true)
    {
        if (withProgrammes) test::awaitTask(services->store.savePlaylists(programmes));
        screen = new ZoneEditorScreen(*services, device);
        pushed = screen;
        stack->push(screen);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->isLoading(); }, 5000));
        return screen;
    }

    // Zone card titles in the order shownInOrder returns them, one per zone of the chosen
    // template.
    QStringList zoneTitles() const
    {
        QStringList titles;
        for (CardRow *card : test::shownInOrder<CardRow>(screen, QStringLiteral("zoneCard"))) {
            titles << card->title();
        }
        return titles;
    }

    // Joins the labels of every card whose "chosen" property is true, so two chosen cards would
    // show up as joined text rather than one hiding the other; an empty result means none is
    // chosen.
    QString chosenTemplate() const
    {
        QString chosen;
        for (QFrame *card : screen->findChildren<QFrame *>()) {
            if (card->objectName().startsWith(QLatin1String("zoneTemplate_")) &&
                card->property("chosen").toBool()) {
                chosen += card->findChild<QLabel *>(QStringLiteral("zoneTemplateLabel"))->text();
            }
        }
        return chosen;
    }

    // Clicks the miniature named zoneTemplate_<id>, then flushes queued events so that work the
    // click queues has run before the zone cards are read.
    void chooseTemplate(const char *id)
    {
        auto *card =
            screen->findChild<QFrame *>(QStringLiteral("zoneTemplate_") + QString::fromLatin1(id));
        ASSERT_NE(card, nullptr) << id;
        QTest::mouseClick(card, Qt::LeftButton);
        test::runQueuedEvents();
    }

    // Opens the sheet of zone `index` and taps the row titled `title` (none: dismisses it).
    QStringList assign(int index, const QString &title)
    {
        // Returns what the sheet showed: its heading, then each programme row as "title /
        // subtitle", then the empty-store note when there is one.
        QList<CardRow *> cards = test::shownInOrder<CardRow>(screen, QStringLiteral("zoneCard"));
        QStringList rows;
        // A missing zone fails the test but still returns, since ASSERT_* cannot be used in a
        // function that returns a value.
        if (index >= cards.size()) {
            ADD_FAILURE() << "no zone " << index;
            return rows;
        }
        QTest::mouseClick(cards.at(index), Qt::LeftButton);
        // The sheet is expected to be open as soon as the click returns.
        OverlayDialog *sheet = OverlayDialog::topmost();
        if (!sheet) {
            ADD_FAILURE() << "no sheet";
            return rows;
        }
        rows << sheet->findChild<QLabel *>(QStringLiteral("zoneProgrammeTitle"))->text();
        ListRow *chosen = nullptr;
        for (ListRow *row : sheet->findChildren<ListRow *>()) {
            rows << row->title() + QStringLiteral(" / ") + row->subtitle();
            // A title matching no row, such as an empty QString, leaves chosen null, so the sheet
            // is rejected below; that is how tests dismiss it without a change.
            if (row->title() == title) chosen = row;
        }
        if (auto *none = sheet->findChild<QLabel *>(QStringLiteral("zoneProgrammeNone"))) {
            rows << none->text();
        }
        if (chosen) {
            QTest::mouseClick(chosen, Qt::LeftButton);
        } else {
            sheet->reject();
        }
        // Waits for the sheet to be gone so that the next step reads the updated cards.
        test::waitForNoDialog();
        return rows;
    }

    void send() { pressSend(QStringLiteral("zoneSend")); }

    QList<SavedPlaylist> programmes;
    QPointer<ZoneEditorScreen> screen;
};

// A new screen starts on the full-screen template with one empty zone; the six labels fix the
// order of the miniatures, and Send is enabled even when every zone is black.
TEST_F(ZoneEditorScreenTest, OpensOnFullScreenWithOneEmptyZone)
{
    open();
    EXPECT_EQ(chosenTemplate(), QStringLiteral("Plein écran"));
    EXPECT_EQ(zoneTitles(), QStringList{QStringLiteral("Zone vide (écran noir)")});
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("zoneCountHeading"))->text(),
              QStringLiteral("Programme de chaque zone (1)"));
    QStringList labels;
    for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("zoneTemplateLabel"))) {
        labels << label->text();
    }
    EXPECT_EQ(labels, (QStringList{
                          QStringLiteral("Plein écran"), QStringLiteral("2 zones côte à côte"),
                          QStringLiteral("2 zones empilées"), QStringLiteral("3 zones côte à côte"),
                          QStringLiteral("3 zones empilées"), QStringLiteral("4 zones (grille)")}));
    EXPECT_TRUE(screen->findChild<QPushButton *>(QStringLiteral("zoneSend"))->isEnabled());
}

// The sheet offers the empty choice first, then each stored programme with its item count.
// Picking, dismissing and picking the empty choice are traced in turn.
TEST_F(ZoneEditorScreenTest, TheZoneSheetOffersEmptyOrEachProgramme)
{
    open();
    EXPECT_EQ(assign(0, QStringLiteral("Programme sans nom")),
              (QStringList{QStringLiteral("Programme pour la zone 1"),
                           QStringLiteral("Zone vide (écran noir) / "),
                           QStringLiteral("Vitrine / 1 élément(s)"),
                           QStringLiteral("Programme sans nom / 0 élément(s)")}));
    EXPECT_EQ(zoneTitles(), QStringList{QStringLiteral("Programme sans nom")});
    assign(0, QString()); // dismissed: unchanged
    EXPECT_EQ(zoneTitles(), QStringList{QStringLiteral("Programme sans nom")});
    assign(0, QStringLiteral("Zone vide (écran noir)"));
    ASSERT_EQ(screen->zones().size(), 1);
    // An empty zone is kept as an empty optional.
    EXPECT_FALSE(screen->zones().front().has_value());
}

// With nothing saved to the store, only the empty choice and the note pointing to the Programmes
// tab are offered.
TEST_F(ZoneEditorScreenTest, AnEmptyStoreLeavesOnlyEmptyZones)
{
    open(false);
    EXPECT_EQ(assign(0, QString()),
              (QStringList{QStringLiteral("Programme pour la zone 1"),
                           QStringLiteral("Zone vide (écran noir) / "),
                           QStringLiteral("Aucun programme enregistré pour l'instant. Créez-en un "
                                          "depuis l'onglet « Programmes ».")}));
}

// Zones are kept by position across template changes. Worked: quad gets sans nom, Vitrine, sans
// nom, Vitrine; split_h2 keeps the first two; back on quad, zones 3 and 4 come back empty, so the
// zones a smaller template cut off are not remembered.
TEST_F(ZoneEditorScreenTest, ATemplateChangeKeepsZonesByIndex)
{
    open();
    chooseTemplate("quad");
    EXPECT_EQ(chosenTemplate(), QStringLiteral("4 zones (grille)"));
    for (int i = 0; i < 4; ++i) {
        assign(i, i % 2 ? QStringLiteral("Vitrine") : QStringLiteral("Programme sans nom"));
    }
    chooseTemplate("split_h2");
    EXPECT_EQ(zoneTitles(),
              (QStringList{QStringLiteral("Programme sans nom"), QStringLiteral("Vitrine")}));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("zoneCountHeading"))->text(),
              QStringLiteral("Programme de chaque zone (2)"));
    chooseTemplate("quad");
    EXPECT_EQ(zoneTitles(),
              (QStringList{QStringLiteral("Programme sans nom"), QStringLiteral("Vitrine"),
                           QStringLiteral("Zone vide (écran noir)"),
                           QStringLiteral("Zone vide (écran noir)")}));
    chooseTemplate("quad"); // the same again changes nothing
    EXPECT_EQ(zoneTitles().size(), 4);
}

// Each case opens a new screen on split_v3, fills its zones and sends. An empty zone is sent with
// an id built from its index, zone-<i>-vide; a programme used in two zones is sent under its
// localId in both but its file only once, hence wantFiles 1. The screen then closes, leaving one
// screen on the stack.
TEST_F(ZoneEditorScreenTest, SendsTheLayoutThenClosesWithItsSnackBar)
{
    struct Case
    {
        const char *name;
        const char *templateId;
        QStringList zones; // programme names, empty for an empty zone
        std::vector<std::string> wantIds;
        int wantFiles;
    };
    const QList<Case> cases = {
        {"every zone empty",
         "split_v3",
         {{}, {}, {}},
         {"zone-0-vide", "zone-1-vide", "zone-2-vide"},
         0},
        {"one programme in two zones, one empty",
         "split_v3",
         {QStringLiteral("Vitrine"), {}, QStringLiteral("Vitrine")},
         {"a", "zone-1-vide", "a"},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier requests so uploads() holds only this case's upload.
        player.clearRequests();
        open();
        chooseTemplate(c.templateId);
        for (int i = 0; i < c.zones.size(); ++i) {
            if (!c.zones.at(i).isEmpty()) assign(i, c.zones.at(i));
        }
        send();
        // screen is a QPointer: it reads null once the screen is deleted.
        EXPECT_TRUE(screen.isNull()) << "the screen closes";
        EXPECT_EQ(stack->depth(), 1);
        ASSERT_EQ(uploads().size(), 1);
        const Json manifest = manifestOf(uploads().at(0));
        ASSERT_TRUE(manifest.is_object());
        EXPECT_EQ(manifest.at("zones").at("template"), c.templateId);
        std::vector<std::string> ids;
        for (const Json &p : manifest.at("zones").at("programs")) {
            ids.push_back(p.at("id").get<std::string>());
        }
        EXPECT_EQ(ids, c.wantIds);
        EXPECT_EQ(test::filePartCount(uploads().at(0)), c.wantFiles);
        EXPECT_EQ(lastSnack(), QStringLiteral("Écran divisé envoyé à « Accueil »."));
    }
    // Nothing is recorded on the programmes.
    for (const SavedPlaylist &p : test::awaitTask(test::storedProgrammes(services->store))) {
        EXPECT_EQ(p.lastSentVersion, std::nullopt);
    }
}

// The zones' programmes are read from the store when the send starts: one deleted since it was
// chosen is not sent as a black zone.
TEST_F(ZoneEditorScreenTest, AProgrammeDeletedAfterItWasChosenStopsTheSend)
{
    open();
    assign(0, QStringLiteral("Vitrine"));
    // Removed after the zone was chosen, so only the read at send time can notice it is gone.
    test::awaitTask(services->store.removePlaylist(QStringLiteral("a")));
    test::Alert alert;
    test::whenDialogNamed(QStringLiteral("alertDialog"), [&alert](OverlayDialog *d) {
        alert = test::readAlert(d);
        pressButton(d, QStringLiteral("Fermer"));
    });
    send();
    EXPECT_EQ(uploads().size(), 0);
    EXPECT_EQ(alert.title, QStringLiteral("Échec de l'envoi"));
    EXPECT_TRUE(alert.text.contains(QStringLiteral("Vitrine")) &&
                alert.text.contains(QStringLiteral("n'est plus enregistré sur cet appareil")))
        << alert.text.toStdString();
    // The failed send leaves the screen open with the chosen zone as it was.
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(zoneTitles(), QStringList{QStringLiteral("Vitrine")});
}

// With two faces and "faceOptionAB" chosen, face A is sent, then face B. Once the face=A request
// has finished, the POST /playlist reply is swapped for a 500 with "Mémoire pleine", so only the
// face B upload fails. The alert offers only Fermer, and the screen stays open with Send enabled.
TEST_F(ZoneEditorScreenTest, BothFacesAndAFailureWithFermerAlone)
{
    setFaceCount(2);
    open();
    test::whenDialogNamed(QStringLiteral("faceDialog"), [](OverlayDialog *d) {
        QTest::mouseClick(d->findChild<ListRow *>(QStringLiteral("faceOptionAB")), Qt::LeftButton);
    });
    QObject::connect(&player, &FakePlayer::requestFinished, &player, [this](int index) {
        if (player.requests().at(index).query == QLatin1String("face=A")) {
            player.setReply("POST", QStringLiteral("/playlist"),
                            FakeReply::json({{"message", "Mémoire pleine"}}, 500));
        }
    });
    test::Alert alert;
    test::whenDialogNamed(QStringLiteral("alertDialog"), [&alert](OverlayDialog *d) {
        alert = test::readAlert(d);
        pressButton(d, QStringLiteral("Fermer"));
    });
    send();
    ASSERT_EQ(uploads().size(), 2);
    EXPECT_EQ(uploads().at(0).query, QStringLiteral("face=A"));
    EXPECT_EQ(uploads().at(1).query, QStringLiteral("face=B"));
    EXPECT_EQ(alert.title, QStringLiteral("Échec de l'envoi"));
    EXPECT_TRUE(alert.text.contains(QStringLiteral("Mémoire pleine"))) << alert.text.toStdString();
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("Fermer")});
    ASSERT_FALSE(screen.isNull()) << "a failed send leaves the screen open";
    EXPECT_EQ(zoneTitles(), QStringList{QStringLiteral("Zone vide (écran noir)")});
    EXPECT_TRUE(screen->findChild<QPushButton *>(QStringLiteral("zoneSend"))->isEnabled());
}

} // namespace
} // namespace vp
