// The meeting room dialog on fake services and the fake maker's service: when each calendar can
// be saved and with which credentials, the organisation picker's reports and unlinks, the
// service account's line, both picture rows, and the hand-over to the availability overview.
#include "app_services.h"
#include "models/accounts/ms365_account_pair.h"
#include "services/accounts/ms365_api.h"
#include "support/await_task.h"
#include "support/eventually.h"
#include "support/fake_clipboard.h"
#include "support/fake_file_picker.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_services.h"
#include "support/file_contents.h"
#include "support/item_dialog_driver.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/qstring_printers.h"
#include "support/room_dialog_fixture.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/item_dialogs/rooms/meeting_room_item_dialog.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"
#include "ui/item_dialogs/rooms/service_account_line.h"
#include "ui/kit/preview_tile.h"
#include "ui/kit/snack_bar.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// Builds a linked organisation named Mairie with a single domain and a secret made from its id,
// e.g. "o1" gives "secret-o1". An empty screenKey gives one the tests treat as having nothing to
// save with.
Ms365Connection organisation(const char *id, const char *domain, const char *screenKey)
{
    return Ms365Connection{QString::fromUtf8(id),
                           u"secret-"_s + QString::fromUtf8(id),
                           QString::fromUtf8(screenKey),
                           u"Mairie"_s,
                           {QString::fromUtf8(domain)}};
}

// A stored Microsoft 365 room with a fixed id, colour, calendar address and label, so the edit
// cases can check which of these a save keeps. Its 120-second duration is not kept: saved rooms
// come back with 3600.
PlaylistItem storedRoom(const QString &credentials, const QString &key)
{
    PlaylistItem item =
        PlaylistItem::meetingRoom(ApiKeys{}, {.id = u"room-1"_s,
                                              .bgColor = u"#123456"_s,
                                              .meetingRoomCalendarId = u"salle@mairie.example"_s,
                                              .meetingRoomLabel = u"Salle du conseil"_s,
                                              .microsoft365 = true,
                                              .meetingRoomServiceAccountEmail = credentials,
                                              .meetingRoomServiceAccountKey = key});
    item.durationSec = 120;
    return item;
}

// Ms365AccountPair::of picks in order. A chosen organisation with a screen key gives "ms365site:"
// plus its id and that key, e.g. o1 and SK1. Failing that, a stored id with a non-empty stored key
// gives the stored email and key. Otherwise it gives none.
TEST(Ms365AccountPairTest, ChosenOrganisationElseTheStoredPairElseNone)
{
    const Ms365Connection ready = organisation("o1", "mairie.example", "SK1");
    const Ms365Connection keyless = organisation("o2", "mairie.example", "");
    const std::optional<QString> stored = u"o9"_s;
    const struct
    {
        const char *name;
        std::optional<Ms365Connection> chosen;
        std::optional<QString> storedId;
        QString storedKey;
        std::optional<Ms365AccountPair> expected;
    } cases[] = {
        {"chosen wins", ready, stored, u"K9"_s, Ms365AccountPair{u"ms365site:o1"_s, u"SK1"_s}},
        {"chosen without key", keyless, stored, u"K9"_s,
         Ms365AccountPair{u"ms365site:o9"_s, u"K9"_s}},
        {"stored without key", keyless, stored, u""_s, std::nullopt},
        {"nothing stored", std::nullopt, std::nullopt, u"K9"_s, std::nullopt},
        {"only stored", std::nullopt, stored, u"K9"_s,
         Ms365AccountPair{u"ms365site:o9"_s, u"K9"_s}},
    };
    for (const auto &c : cases) {
        // The stored email is the same in every case, so only the chosen organisation, the stored
        // id and the stored key vary.
        EXPECT_EQ(Ms365AccountPair::of(c.chosen, c.storedId, u"ms365site:o9"_s, c.storedKey),
                  c.expected)
            << c.name;
    }
}

class MeetingRoomDialogTest : public test::RoomDialogFixture
{
  protected:
    // Opens the dialog directly with a copy of the fixture's context, without the kind registry.
    void open(test::ItemDialogDriver &driver, std::optional<PlaylistItem> initial)
    {
        const ItemDialogContext c = context();
        driver.open([c, initial](QWidget *window) {
            return MeetingRoomItemDialog::show(window, c, initial);
        });
    }

    bool saveEnabled(test::ItemDialogDriver &driver)
    {
        return driver.find<QPushButton>(u"saveButton"_s)->isEnabled();
    }
};

// The frame's rules, which the shared table cannot check on a dialog without a duration field.
TEST_F(MeetingRoomDialogTest, TitlesSaveLabelsAndWaysOut)
{
    const PlaylistItem stored = storedRoom(u"ms365site:o9"_s, u"K9"_s);
    const struct
    {
        std::optional<PlaylistItem> initial;
        QString title;
        QString save;
    } modes[] = {
        {std::nullopt, u"Ajouter une salle de réunion"_s, u"Ajouter"_s},
        {stored, u"Modifier la salle de réunion"_s, u"Enregistrer"_s},
    };
    for (const auto &mode : modes) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::meetingRoom, mode.initial);
        EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), withNonBreakingSpaces(mode.title));
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), mode.save);
        // The hand-over box exists only when adding a room, never when editing one.
        EXPECT_EQ(driver.dialog()->findChild<QCheckBox *>(u"availabilityHandOverBox"_s) != nullptr,
                  !mode.initial);
        // Escape closes the dialog with no item in both modes.
        driver.pressEscape();
        EXPECT_EQ(driver.result(), std::nullopt);
    }
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::meetingRoom, stored);
    // Clicking the cover around the dialog also closes an edited room without saving.
    driver.clickCover();
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(MeetingRoomDialogTest, GoogleRoomNeedsOnlyACalendarAndTakesTheSettingsAccount)
{
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    // A meeting room has no duration field, and its save uses 3600 seconds, as the expected JSON
    // shows.
    EXPECT_FALSE(driver.dialog()->findChild<QLineEdit *>(u"durationField"_s));
    EXPECT_FALSE(saveEnabled(driver));
    // A calendar id that is blank after trimming keeps save off.
    driver.type(u"calendarIdField"_s, u"   "_s);
    EXPECT_FALSE(saveEnabled(driver));
    // An identifier without "@" is a Google calendar all the same.
    driver.type(u"calendarIdField"_s, u"  agenda-salle-b  "_s);
    EXPECT_TRUE(saveEnabled(driver));
    // A blank label falls back to "Salle de réunion" in the preview but is saved as an empty
    // label.
    driver.type(u"labelField"_s, u"   "_s);
    EXPECT_EQ(driver.find<PreviewTile>(u"previewTile"_s)->label(), u"Salle de réunion"_s);
    // New rooms save an empty id, the default colour #0B1D3A and the settings' service account as
    // their credentials.
    EXPECT_EQ(
        saved(driver).dump(),
        Json::parse(
            R"({"id":"","type":"meeting_room","durationSec":3600,"meetingRoomCalendarId":"agenda-salle-b","meetingRoomLabel":"","bgColor":"#0B1D3A","meetingRoomServiceAccountEmail":"robot@service.example","meetingRoomServiceAccountKey":"DUMMY-PRIVATE-KEY"})")
            .dump());
}

TEST_F(MeetingRoomDialogTest, EditedRoomsAndTheirCredentials)
{
    // Only o1, with screen key SK1, is linked for these cases. The stored o9 is not among them.
    keep(organisation("o1", "mairie.example", "SK1"));
    struct Case
    {
        const char *name;
        PlaylistItem initial;
        std::function<void(test::ItemDialogDriver &)> act;
        // Whether save is enabled once the picker has said what it had to say.
        bool valid;
        QString email{};
        QString key{};
    };
    const auto nothing = [](test::ItemDialogDriver &) {};
    // A Microsoft 365 room needs an address with "@". A legacy credential is only replaced when
    // the address is in the linked organisation's domain; otherwise save stays off.
    const Case cases[] = {
        // The picker starts from o9, which is not linked here: the item's pair stays usable.
        {"stored ms365site kept", storedRoom(u"ms365site:o9  "_s, u"K9"_s), nothing, true,
         u"ms365site:o9"_s, u"K9"_s},
        // An old credential names no organisation: only the picker's choice makes it valid, and
        // it only chooses for a new address when nothing was named.
        {"stored ms365: needs a choice", storedRoom(u"ms365:legacy"_s, u"K"_s), nothing, true,
         u"ms365site:o1"_s, u"SK1"_s},
        {"stored ms365: other domain", storedRoom(u"ms365:legacy"_s, u"K"_s),
         [](test::ItemDialogDriver &d) {
             d.type(u"calendarIdField"_s, u"salle@ailleurs.example"_s);
         },
         false},
        {"address without @", storedRoom(u"ms365site:o9"_s, u"K9"_s),
         [](test::ItemDialogDriver &d) { d.type(u"calendarIdField"_s, u"salle-conseil"_s); },
         false},
        {"switched to Google", storedRoom(u"ms365site:o9"_s, u"K9"_s),
         [](test::ItemDialogDriver &d) { d.press(u"providerGoogle"_s); }, true,
         u"robot@service.example"_s, u"DUMMY-PRIVATE-KEY"_s},
    };
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        open(driver, c.initial);
        // Editing never offers the hand-over box.
        EXPECT_FALSE(driver.dialog()->findChild<QCheckBox *>(u"availabilityHandOverBox"_s))
            << c.name;
        c.act(driver);
        // The picker is settled against the fake service before save is judged, since its reports
        // can change whether the form is valid.
        test::settlePicker(driver.dialog(), service);
        // A valid form may need the organisation panel's answers first, which a loaded machine
        // can take longer than a moment to give.
        if (c.valid) {
            ASSERT_EVENTUALLY(saveEnabled(driver), 5000);
        }
        // For invalid cases this checks right after settling, with no wait.
        ASSERT_EQ(saveEnabled(driver), c.valid) << c.name;
        if (!c.valid) {
            driver.press(u"cancelButton"_s);
            driver.result();
            continue;
        }
        // Edits keep id, colour and label but save 3600 seconds whatever was stored. The
        // credentials are the pair each case expects: the trimmed stored pair, the picker's o1
        // pair for a legacy credential in the same domain, or the settings account after switching
        // to Google.
        const Json item = saved(driver);
        EXPECT_EQ(item["id"], "room-1") << c.name;
        EXPECT_EQ(item["durationSec"], 3600) << c.name;
        EXPECT_EQ(item["bgColor"], "#123456") << c.name;
        EXPECT_EQ(item["meetingRoomLabel"], "Salle du conseil") << c.name;
        EXPECT_EQ(item["meetingRoomServiceAccountEmail"], json::toStd(c.email)) << c.name;
        EXPECT_EQ(item["meetingRoomServiceAccountKey"], json::toStd(c.key)) << c.name;
    }
}

TEST_F(MeetingRoomDialogTest, NewMicrosoftRoomWaitsForAnOrganisationWithAScreenKey)
{
    // o2 has no screen key, so the picker has an organisation but no pair to save with.
    keep(organisation("o2", "mairie.example", ""));
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    driver.press(u"providerMs365"_s);
    driver.type(u"calendarIdField"_s, u"salle@mairie.example"_s);
    ASSERT_TRUE(driver.find<Ms365OrganisationPicker>(u"ms365OrganisationPicker"_s));
    test::settlePicker(driver.dialog(), service);
    // The only organisation has no screen key yet: nothing to save with.
    EXPECT_FALSE(saveEnabled(driver));

    // Google and back: a new picker, which loads and reports again.
    keep(organisation("o1", "mairie.example", "SK1"));
    // Google needs only the calendar already typed, so save turns on at once, and the picker is
    // removed.
    driver.press(u"providerGoogle"_s);
    EXPECT_TRUE(saveEnabled(driver));
    EXPECT_FALSE(driver.dialog()->findChild<Ms365OrganisationPicker *>());
    // Coming back builds a new picker, which now finds o1 with SK1 and enables save once it
    // reports.
    driver.press(u"providerMs365"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saveEnabled(driver); }, 5000));
    // The label is trimmed on save to "Salle 12".
    driver.type(u"labelField"_s, u"  Salle 12  "_s);
    EXPECT_EQ(
        saved(driver).dump(),
        Json::parse(
            R"({"id":"","type":"meeting_room","durationSec":3600,"meetingRoomCalendarId":"salle@mairie.example","meetingRoomLabel":"Salle 12","bgColor":"#0B1D3A","meetingRoomServiceAccountEmail":"ms365site:o1","meetingRoomServiceAccountKey":"SK1"})")
            .dump());
}

TEST_F(MeetingRoomDialogTest, UnlinkingTheRoomsOrganisationForgetsItsCredentials)
{
    keep(organisation("o1", "mairie.example", "SK1"));
    test::ItemDialogDriver driver;
    // The service no longer knows o1: the check at opening unlinks it.
    service.reply("/ms365/status", WebReply::json({{"error", "unknown_connection"}}, 403));
    open(driver, storedRoom(u"ms365site:o1"_s, u"SK1"_s));
    // Save starts enabled from the stored pair. It turns off only once the status check's 403
    // unlinks o1, so the wait gives that check time to finish.
    EXPECT_TRUE(saveEnabled(driver));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !saveEnabled(driver); }, 5000));
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(MeetingRoomDialogTest, ServiceAccountLineCopiesOnlyAnAddressThatExists)
{
    test::fakeClipboard(*services).copied.clear();
    {
        test::ItemDialogDriver driver;
        open(driver, std::nullopt);
        auto *line = driver.find<ServiceAccountLine>(u"serviceAccountLine"_s);
        // Unlike the door sign's line, this one shows the address itself, and the copy button
        // carries its label as a tooltip.
        EXPECT_EQ(line->text()->text(), u"robot@service.example"_s);
        EXPECT_EQ(line->copyButton()->toolTip(), u"Copier l'adresse"_s);
        line->copyButton()->click();
        EXPECT_EQ(test::fakeClipboard(*services).copied, QStringList{u"robot@service.example"_s});
        auto *snack = driver.window()->findChild<SnackBar *>();
        ASSERT_TRUE(snack);
        EXPECT_EQ(snack->text(), u"Adresse copiée"_s);
        driver.press(u"cancelButton"_s);
        driver.result();
    }
    // Clearing the settings address brings the missing-address text, which names the default
    // settings path. The copy button is disabled, and a click neither copies nor shows a snack
    // bar.
    services->apiKeys.calendarServiceAccountEmail.clear();
    test::fakeClipboard(*services).copied.clear();
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    auto *line = driver.find<ServiceAccountLine>(u"serviceAccountLine"_s);
    EXPECT_EQ(line->text()->text(), ServiceAccountLine::missingText(ApiKeys::defaultPath()));
    EXPECT_TRUE(line->text()->text().contains(ApiKeys::defaultPath()));
    EXPECT_FALSE(line->copyButton()->isEnabled());
    line->copyButton()->click();
    EXPECT_TRUE(test::fakeClipboard(*services).copied.isEmpty());
    EXPECT_FALSE(driver.window()->findChild<SnackBar *>());
    driver.press(u"cancelButton"_s);
    driver.result();
}

TEST_F(MeetingRoomDialogTest, BackgroundAndLogoRowsAreIndependent)
{
    // Real image files in a temporary directory. The uppercase JPG extension lets the test see the
    // copy saved as ".jpg".
    QTemporaryDir source;
    const QString photo = source.filePath(u"Salle.JPG"_s);
    const QString logo = source.filePath(u"logo.png"_s);
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photo, "JPG"));
    ASSERT_TRUE(image.save(logo, "PNG"));
    // The fake picker answers in the order queued: the first choose click gets the photo, the
    // second the logo.
    test::FakeFilePicker &files = test::fakeFiles(*services);
    files.answer(photo);
    files.answer(logo);

    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    driver.type(u"calendarIdField"_s, u"agenda"_s);
    auto *background = driver.find<PhotoRow>(u"backgroundPhotoRow"_s);
    auto *logoRow = driver.find<PhotoRow>(u"logoRow"_s);
    EXPECT_EQ(logoRow->findChild<QLabel *>(u"photoStatus"_s)->text(), u"Pas de logo"_s);
    EXPECT_EQ(logoRow->findChild<QPushButton *>(u"choosePhotoButton"_s)->text(),
              u"Choisir un logo"_s);
    background->findChild<QPushButton *>(u"choosePhotoButton"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return background->path().has_value(); }));
    logoRow->findChild<QPushButton *>(u"choosePhotoButton"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logoRow->path().has_value(); }));
    // Chosen files are copied under new names starting with meeting_room_bg_ or
    // meeting_room_logo_, so the rows never hold the source paths.
    EXPECT_TRUE(QFileInfo(*background->path()).fileName().startsWith(u"meeting_room_bg_"_s));
    EXPECT_TRUE(QFileInfo(*background->path()).fileName().endsWith(u".jpg"_s));
    EXPECT_TRUE(QFileInfo(*logoRow->path()).fileName().startsWith(u"meeting_room_logo_"_s));
    EXPECT_EQ(logoRow->findChild<QLabel *>(u"photoStatus"_s)->text(), u"Logo activé"_s);
    EXPECT_EQ(logoRow->findChild<QPushButton *>(u"choosePhotoButton"_s)->text(),
              u"Changer le logo"_s);
    auto *shown = driver.find<QLabel>(u"logoImage"_s);
    EXPECT_FALSE(shown->isHidden());
    // The logo is shown at its own 60-pixel height, and a background puts a veil on the preview
    // tile.
    EXPECT_EQ(shown->pixmap().height(), 60);
    EXPECT_TRUE(driver.find<PreviewTile>(u"previewTile"_s)->hasVeil());

    const QString logoPath = *logoRow->path();
    const QString photoPath = *background->path();
    // Removing the background from its row drops it from the saved item but leaves the copied file
    // on disk.
    background->findChild<QPushButton *>(u"removePhotoButton"_s)->click();
    std::optional<PlaylistItem> item;
    driver.press(u"saveButton"_s);
    item = driver.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->localFilePath, logoPath);
    EXPECT_EQ(item->meetingRoomBgImagePath, std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(photoPath));

    // And the other way round, from the saved item.
    item->meetingRoomBgImagePath = photoPath;
    // The saved item came back without a background, so the photo path is put back before editing
    // it again.
    test::ItemDialogDriver editing;
    open(editing, *item);
    // Removing the logo hides its image at once and saves no localFilePath, while the background
    // stays.
    editing.find<PhotoRow>(u"logoRow"_s)->findChild<QPushButton *>(u"removePhotoButton"_s)->click();
    EXPECT_TRUE(editing.find<QLabel>(u"logoImage"_s)->isHidden());
    editing.press(u"saveButton"_s);
    const std::optional<PlaylistItem> edited = editing.result();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->localFilePath, std::nullopt);
    EXPECT_EQ(edited->meetingRoomBgImagePath, photoPath);
}

TEST_F(MeetingRoomDialogTest, HandOverReturnsTheOverviewOrChangesNothing)
{
    // Cancelled: this dialog stays as it was, its box unticked.
    test::ItemDialogDriver driver;
    // Opened through the kind registry as a new room, since only new rooms have the hand-over box.
    driver.openEntry(dialogs, KindId::meetingRoom, std::nullopt);
    driver.type(u"labelField"_s, u"Salle A"_s);
    // The handler checks the overview and cancels it. The wait below ends when the QPointer to its
    // timer reads null.
    QPointer<QTimer> answer = test::whenModalOpens([](QWidget *overview) {
        EXPECT_EQ(overview->objectName(), u"availabilityDialog"_s);
        // Opened with the meeting kind fixed: no kind choice.
        EXPECT_FALSE(overview->findChild<QWidget *>(u"kindMeeting"_s));
        overview->findChild<QPushButton *>(u"cancelButton"_s)->click();
    });
    auto *box = driver.find<QCheckBox>(u"availabilityHandOverBox"_s);
    box->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isNull(); }));
    // After the overview closes, the room dialog must be in front again and still open, with the
    // box unticked and the typed label kept.
    ASSERT_TRUE(test::waitUntilInFront(driver.dialog()));
    EXPECT_FALSE(driver.isDone());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(driver.find<QLineEdit>(u"labelField"_s)->text(), u"Salle A"_s);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

} // namespace
} // namespace vp
