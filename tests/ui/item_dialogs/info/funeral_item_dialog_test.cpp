// The funeral room dialog on fake services: what the form needs before it can be saved, the
// sections that drop their fields when switched off, the defaults read back, the date and time
// pickers, the photo row and the hand-over to the availability overview.
#include "app_services.h"
#include "support/fake_file_picker.h"
#include "support/file_contents.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/room_dialog_fixture.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/info/funeral_item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/kit/time_picker_dialog.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using Steps = std::function<void(test::ItemDialogDriver &)>;

// Every test opens the funeral kind through the registry with an ItemDialogDriver and drives
// widgets by object name. Each test ends by pressing save and comparing the item's toJson dump
// with a literal, or by cancelling and expecting no result. The fixture pins the fake clock to 14
// Dec 2026 at 09:05, so a picker with nothing readable to show opens on a known day. storedRoom is
// the fully filled, already saved room that edits start from. pick registers the overlay answers
// before it presses a button, because each picker must be answered as soon as it opens.
PlaylistItem storedRoom()
{
    // All three sections are on and a photo path is set, so an edit can be saved without choosing
    // a photo. Every field here appears in the `all` JSON tail below.
    return PlaylistItem::funeral({.id = u"f-1"_s,
                                  .durationSec = 45,
                                  .funeralFirstName = u"Jeanne"_s,
                                  .funeralLastName = u"Durand"_s,
                                  .funeralBirthDate = u"1931-05-02"_s,
                                  .funeralDeathDate = u"2026-12-10"_s,
                                  .funeralHeaderText = u"Salon 2"_s,
                                  .funeralSecondaryText = u"Merci"_s,
                                  .funeralCeremonyEnabled = true,
                                  .funeralCeremonyDateTime = u"2026-12-16T10:30"_s,
                                  .funeralCeremonyLocation = u"Église"_s,
                                  .funeralQrEnabled = true,
                                  .funeralQrLabel = u"Condoléances"_s,
                                  .funeralQrUrl = u"https://exemple.fr/jd"_s,
                                  .funeralOccupancyEnabled = true,
                                  .funeralOccupiedMessage = u"Famille présente"_s,
                                  .localFilePath = u"/media/funeral_1.jpg"_s});
}

class FuneralItemDialogTest : public test::RoomDialogFixture
{
  protected:
    // The base fixture runs first so that `services` exists before its fake clock is set.
    void SetUp() override
    {
        RoomDialogFixture::SetUp();
        test::fakeClock(*services).set(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    }

    void open(test::ItemDialogDriver &driver, std::optional<PlaylistItem> initial)
    {
        // A null initial item opens the "add" form, with its title, "Ajouter" button and hand-over
        // card. An item opens the "edit" form instead.
        driver.openEntry(dialogs, KindId::funeral, std::move(initial));
    }

    static bool saveEnabled(test::ItemDialogDriver &driver)
    {
        // The save button is enabled only while the form's required fields are filled, so tests
        // read the form's validity from it.
        return driver.find<QPushButton>(u"saveButton"_s)->isEnabled();
    }

    static QString textOf(test::ItemDialogDriver &driver, const QString &name)
    {
        // Some fields are line edits and others are plain text edits. The line edit is looked up
        // without asserting, and only the fallback uses `find`.
        if (auto *line = driver.dialog()->findChild<QLineEdit *>(name)) return line->text();
        return driver.find<QPlainTextEdit>(name)->toPlainText();
    }

    // A picture the fake file picker hands to the next pick.
    QString offerPhoto()
    {
        // The upper-case extension lets the first test check that the copied file is renamed with
        // a lower-case ".png".
        const QString path = source.filePath(u"Portrait.PNG"_s);
        // A real image is written so that the photo row receives a file it can read.
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(Qt::gray);
        EXPECT_TRUE(image.save(path, "PNG"));
        // The answer serves only the next pick, so it must be queued before the choose-photo
        // button is pressed.
        test::fakeFiles(*services).answer(path);
        return path;
    }

    static void pickPhoto(test::ItemDialogDriver &d)
    {
        auto *row = d.find<PhotoRow>(u"photoRow"_s);
        d.press(u"choosePhotoButton"_s);
        // The row's path is set only after the pick completes, so this polls until it has a value.
        ASSERT_TRUE(QTest::qWaitFor([&] { return row->path().has_value(); }));
    }

    // Presses `button` and answers the date picker, then the time picker when it opens (an
    // answer that is not needed is withdrawn); returns once the dialog is in front again.
    void pick(test::ItemDialogDriver &driver, const QString &button,
              std::function<void(OverlayDialog *)> day, std::function<void(OverlayDialog *)> time)
    {
        // A timer pointer that has become null means its answer has run. The waits below rely on
        // this.
        QPointer<QTimer> dayAnswer = test::whenDialogNamed(u"datePickerDialog"_s, day);
        QPointer<QTimer> timeAnswer;
        // Date-only buttons pass an empty time callback, and then no time answer is registered.
        if (time) timeAnswer = test::whenDialogNamed(u"timePickerDialog"_s, time);
        driver.press(button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dayAnswer.isNull(); }, 5000));
        // Queued events are run between the date answer and the wait for the time answer.
        test::runQueuedEvents();
        if (time) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return timeAnswer.isNull(); }, 5000));
        }
        // The helper returns only once the funeral dialog is the topmost overlay again.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return OverlayDialog::topmost() == driver.dialog(); }, 5000));
        // If the time picker never opened, for example after a cancelled date, the unused answer
        // is deleted here. Deleting through a null QPointer does nothing.
        delete timeAnswer.data();
        test::runQueuedEvents();
    }

    QTemporaryDir source;
};

// This helper selects `day` in the picker's calendar and confirms with the "OK" button.
void chooseDay(OverlayDialog *picker, QDate day)
{
    picker->findChild<QCalendarWidget *>()->setSelectedDate(day);
    test::pressButton(picker, u"OK"_s);
}

void chooseTime(OverlayDialog *picker, int hour, int minute)
{
    // The cast holds only for the time picker; pass only the picker opened for a time.
    auto *time = static_cast<TimePickerDialog *>(picker);
    time->hourBox()->setValue(hour);
    time->minuteBox()->setValue(minute);
    test::pressButton(picker, u"OK"_s);
}

void cancel(OverlayDialog *picker)
{
    // The pickers' cancel button is labelled "Annuler".
    test::pressButton(picker, u"Annuler"_s);
}

TEST_F(FuneralItemDialogTest, NewRoomNeedsAPhotoAndBothNames)
{
    // The photo answer is queued before the dialog opens, so the later pick finds it.
    offerPhoto();
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), u"Ajouter une chambre funéraire"_s);
    EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), u"Ajouter"_s);
    EXPECT_TRUE(driver.find<QWidget>(u"handOverCard"_s));
    // A new room starts at 30 seconds, the same value invalid durations fall back to in the
    // edge-case table.
    EXPECT_EQ(textOf(driver, u"durationField"_s), u"30"_s);
    EXPECT_EQ(textOf(driver, u"qrLabelField"_s), u"Livre d'or"_s);
    EXPECT_EQ(textOf(driver, u"occupiedMessageField"_s),
              u"Une famille se recueille, merci de votre discrétion"_s);
    EXPECT_EQ(driver.find<QPushButton>(u"birthDateButton"_s)->text(), u"Date de naissance"_s);
    EXPECT_EQ(driver.find<QPushButton>(u"deathDateButton"_s)->text(), u"Date de décès"_s);
    EXPECT_EQ(driver.find<QPushButton>(u"ceremonyDateTimeButton"_s)->text(),
              u"Choisir une date et une heure"_s);
    // The ceremony switch starts off, so its fields are hidden.
    EXPECT_FALSE(driver.find<QWidget>(u"ceremonySwitchFields"_s)->isVisible());
    auto *row = driver.find<PhotoRow>(u"photoRow"_s);
    EXPECT_EQ(row->findChild<QLabel *>(u"photoStatus"_s)->text(), u"Photo du défunt"_s);
    // The thumbnail in this dialog is 72 pixels wide.
    EXPECT_EQ(row->findChild<QToolButton *>(u"photoThumbnail"_s)->width(), 72);
    EXPECT_EQ(driver.find<QPushButton>(u"choosePhotoButton"_s)->text(), u"Choisir une photo"_s);

    // The padded first name is saved trimmed, as "Jeanne" in the JSON below.
    driver.type(u"firstNameField"_s, u" Jeanne "_s);
    // A last name made only of spaces counts as empty, so save stays disabled.
    driver.type(u"lastNameField"_s, u"   "_s);
    EXPECT_FALSE(saveEnabled(driver));
    driver.type(u"lastNameField"_s, u" Durand"_s);
    // Names without a photo are not enough.
    EXPECT_FALSE(saveEnabled(driver));
    pickPhoto(driver);
    EXPECT_TRUE(saveEnabled(driver));
    // After a photo is chosen, the button label changes to offer a replacement.
    EXPECT_EQ(driver.find<QPushButton>(u"choosePhotoButton"_s)->text(), u"Changer la photo"_s);
    // The photo can be changed, never removed.
    EXPECT_FALSE(row->findChild<QPushButton *>(u"removePhotoButton"_s)->isVisible());
    // The saved path is the copy the dialog made, not the file the picker offered.
    const QString copied = *row->path();
    EXPECT_TRUE(QFileInfo(copied).fileName().startsWith(u"funeral_"_s));
    EXPECT_TRUE(QFileInfo(copied).fileName().endsWith(u".png"_s));

    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->localFilePath, copied);
    // A new room saves an empty id, empty date strings and false ceremony and QR flags. It saves
    // no occupancy key at all, and its photo path is not part of this JSON.
    EXPECT_EQ(
        item->toJson(services->apiKeys).dump(),
        Json::parse(
            R"({"id":"","type":"funeral","fileName":null,"durationSec":30,"funeralFirstName":"Jeanne","funeralLastName":"Durand","funeralBirthDate":"","funeralDeathDate":"","funeralHeaderText":"","funeralSecondaryText":"","funeralCeremonyEnabled":false,"funeralQrEnabled":false})")
            .dump());
}

// Each case edits the stored room, acts, saves and compares what the player receives; then,
// when given, reopens the saved room and checks what the form shows.
TEST_F(FuneralItemDialogTest, EdgeCasesSaveTheExactItem)
{
    // `reopened` is empty by default. Only cases that set it reopen the saved room and check the
    // form.
    struct Case
    {
        const char *name;
        PlaylistItem initial;
        Steps act;
        const char *expected;
        Steps reopened{};
    };
    // This builds one step that types `text` into the duration field, so each duration case is a
    // single line.
    const auto duration = [](QString text) -> Steps {
        return [text](test::ItemDialogDriver &d) { d.type(u"durationField"_s, text); };
    };
    // Each switch is clicked once, so calling `off` twice turns all three sections back on.
    const auto off = [](test::ItemDialogDriver &d) {
        d.find<QCheckBox>(u"ceremonySwitch"_s)->click();
        d.find<QCheckBox>(u"qrSwitch"_s)->click();
        d.find<QCheckBox>(u"occupancySwitch"_s)->click();
    };
    // The `%d` placeholder is replaced by `withDuration`. For example, `withDuration(45)` gives
    // `"durationSec":45,` ahead of the section keys.
    const std::string head =
        R"({"id":"f-1","type":"funeral","fileName":null,"durationSec":%d,"funeralFirstName":"Jeanne","funeralLastName":"Durand","funeralBirthDate":"1931-05-02","funeralDeathDate":"2026-12-10","funeralHeaderText":"Salon 2","funeralSecondaryText":"Merci",)";
    const auto withDuration = [&](int seconds) {
        QString h = QString::fromStdString(head);
        return h.replace(u"%d"_s, QString::number(seconds)).toStdString();
    };
    // This tail matches storedRoom with every section on.
    const std::string all =
        R"("funeralCeremonyEnabled":true,"funeralCeremonyDateTime":"2026-12-16T10:30","funeralCeremonyLocation":"Église","funeralQrEnabled":true,"funeralQrLabel":"Condoléances","funeralQrUrl":"https://exemple.fr/jd","funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Famille présente"})";
    // With the sections off, the ceremony and QR flags are saved as false, while the occupancy
    // keys and every section field are dropped.
    const std::string none = R"("funeralCeremonyEnabled":false,"funeralQrEnabled":false})";
    // Cases hold `const char *` into these strings. Reserving room for 16 entries keeps the ten
    // expected texts from moving while the table is built.
    std::vector<std::string> texts;
    texts.reserve(16);
    const auto keep = [&](std::string text) { return texts.emplace_back(std::move(text)).c_str(); };

    PlaylistItem blankMessage = storedRoom();
    // An occupied message made only of spaces is saved as the default message; see the "blank
    // occupied message" case.
    blankMessage.funeralOccupiedMessage = u"   "_s;
    PlaylistItem emptyCaption = storedRoom();
    // An empty QR caption is saved empty rather than replaced by "Livre d'or".
    emptyCaption.funeralQrLabel = u""_s;

    // Zero, negative, non-numeric and empty durations all save 30, while 1 is kept. The smallest
    // accepted value is therefore at most 1.
    const Case cases[] = {
        {"unchanged", storedRoom(), [](test::ItemDialogDriver &) {}, keep(withDuration(45) + all)},
        {"duration 0", storedRoom(), duration(u"0"_s), keep(withDuration(30) + all)},
        {"duration -5", storedRoom(), duration(u"-5"_s), keep(withDuration(30) + all)},
        {"duration word", storedRoom(), duration(u"trente"_s), keep(withDuration(30) + all)},
        {"duration empty", storedRoom(), duration(u""_s), keep(withDuration(30) + all)},
        {"duration 1", storedRoom(), duration(u"1"_s), keep(withDuration(1) + all)},
        {"sections off", storedRoom(), off, keep(withDuration(45) + none),
         [](test::ItemDialogDriver &d) {
             // After saving with the sections off, the switches reopen off. Turning two of them on
             // shows empty or default fields, because the dropped values are not in the saved
             // item.
             EXPECT_FALSE(d.find<QCheckBox>(u"ceremonySwitch"_s)->isChecked());
             EXPECT_FALSE(d.find<QCheckBox>(u"occupancySwitch"_s)->isChecked());
             d.find<QCheckBox>(u"ceremonySwitch"_s)->click();
             d.find<QCheckBox>(u"qrSwitch"_s)->click();
             EXPECT_EQ(textOf(d, u"ceremonyLocationField"_s), u""_s);
             EXPECT_EQ(d.find<QPushButton>(u"ceremonyDateTimeButton"_s)->text(),
                       u"Choisir une date et une heure"_s);
             EXPECT_EQ(textOf(d, u"qrLabelField"_s), u"Livre d'or"_s);
             EXPECT_EQ(textOf(d, u"qrUrlField"_s), u""_s);
             EXPECT_EQ(textOf(d, u"occupiedMessageField"_s),
                       FuneralItemDialog::defaultOccupiedMessage());
         }},
        // Hidden fields keep their texts: switched off and on again, they are saved as typed.
        {"sections off and on", storedRoom(),
         [off](test::ItemDialogDriver &d) {
             off(d);
             d.type(u"qrUrlField"_s, u" https://exemple.fr/autre "_s);
             off(d);
         },
         keep(
             withDuration(45) +
             R"("funeralCeremonyEnabled":true,"funeralCeremonyDateTime":"2026-12-16T10:30","funeralCeremonyLocation":"Église","funeralQrEnabled":true,"funeralQrLabel":"Condoléances","funeralQrUrl":"https://exemple.fr/autre","funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Famille présente"})")},
        {"blank occupied message", blankMessage, [](test::ItemDialogDriver &) {},
         keep(
             withDuration(45) +
             R"("funeralCeremonyEnabled":true,"funeralCeremonyDateTime":"2026-12-16T10:30","funeralCeremonyLocation":"Église","funeralQrEnabled":true,"funeralQrLabel":"Condoléances","funeralQrUrl":"https://exemple.fr/jd","funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Une famille se recueille, merci de votre discrétion"})")},
        {"empty caption stays empty", emptyCaption, [](test::ItemDialogDriver &) {},
         keep(
             withDuration(45) +
             R"("funeralCeremonyEnabled":true,"funeralCeremonyDateTime":"2026-12-16T10:30","funeralCeremonyLocation":"Église","funeralQrEnabled":true,"funeralQrLabel":"","funeralQrUrl":"https://exemple.fr/jd","funeralOccupancyEnabled":true,"funeralOccupiedMessage":"Famille présente"})")},
    };
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        open(driver, c.initial);
        // An edited room has no hand-over card, and its save button reads "Enregistrer".
        EXPECT_FALSE(driver.dialog()->findChild<QWidget *>(u"handOverCard"_s)) << c.name;
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
        c.act(driver);
        ASSERT_TRUE(saveEnabled(driver)) << c.name;
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->toJson(services->apiKeys).dump(), Json::parse(c.expected).dump()) << c.name;
        // An edit that chooses no photo keeps the stored photo path in every case.
        EXPECT_EQ(item->localFilePath, u"/media/funeral_1.jpg"_s) << c.name;
        // Cases without `reopened` stop after the save check.
        if (!c.reopened) continue;
        test::ItemDialogDriver again;
        open(again, *item);
        c.reopened(again);
        // Cancelling and collecting the result closes the reopened dialog before the next case
        // opens one.
        again.press(u"cancelButton"_s);
        again.result();
    }
}

TEST_F(FuneralItemDialogTest, DatePickersShowReadableDatesAndKeepTheRest)
{
    PlaylistItem stored = storedRoom();
    // A date that is not in ISO form counts as unreadable.
    stored.funeralBirthDate = u"02/05/1931"_s;
    stored.funeralCeremonyEnabled = false;
    // With no stored ceremony time, the ceremony picker starts from the clock day and a default
    // hour.
    stored.funeralCeremonyDateTime.reset();
    test::ItemDialogDriver driver;
    open(driver, stored);
    // An unreadable stored date shows the label and opens the picker on today.
    EXPECT_EQ(driver.find<QPushButton>(u"birthDateButton"_s)->text(), u"Date de naissance"_s);
    // The readable ISO date "2026-12-10" is shown as day/month/year.
    EXPECT_EQ(driver.find<QPushButton>(u"deathDateButton"_s)->text(), u"10/12/2026"_s);
    pick(driver, u"birthDateButton"_s,
         [](OverlayDialog *picker) {
             auto *calendar = picker->findChild<QCalendarWidget *>();
             EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 14));
             EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
             EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
             // A leap day is accepted and saved as "1960-02-29".
             chooseDay(picker, QDate(1960, 2, 29));
         },
         {});
    EXPECT_EQ(driver.find<QPushButton>(u"birthDateButton"_s)->text(), u"29/02/1960"_s);
    // A cancelled date changes nothing; a readable one opens the picker on itself.
    pick(driver, u"deathDateButton"_s,
         [](OverlayDialog *picker) {
             EXPECT_EQ(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 12, 10));
             cancel(picker);
         },
         {});
    EXPECT_EQ(driver.find<QPushButton>(u"deathDateButton"_s)->text(), u"10/12/2026"_s);

    // The ceremony: a first time starts at 14:00; a cancelled time keeps the old value.
    driver.find<QCheckBox>(u"ceremonySwitch"_s)->click();
    pick(
        driver, u"ceremonyDateTimeButton"_s,
        [](OverlayDialog *picker) {
            EXPECT_EQ(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 12, 14));
            chooseDay(picker, QDate(2026, 12, 18));
        },
        [](OverlayDialog *picker) {
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(14, 0));
            chooseTime(picker, 15, 45);
        });
    EXPECT_EQ(driver.find<QPushButton>(u"ceremonyDateTimeButton"_s)->text(), u"18/12/2026 15:45"_s);
    // Here the date is chosen but the time is cancelled. The whole value stays 18/12/2026 15:45,
    // and the chosen 20/12 is discarded.
    pick(
        driver, u"ceremonyDateTimeButton"_s,
        [](OverlayDialog *picker) {
            EXPECT_EQ(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 12, 18));
            chooseDay(picker, QDate(2026, 12, 20));
        },
        [](OverlayDialog *picker) {
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(15, 45));
            cancel(picker);
        });
    EXPECT_EQ(driver.find<QPushButton>(u"ceremonyDateTimeButton"_s)->text(), u"18/12/2026 15:45"_s);

    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    const Json json = item->toJson(services->apiKeys);
    EXPECT_EQ(json["funeralBirthDate"], "1960-02-29");
    EXPECT_EQ(json["funeralDeathDate"], "2026-12-10");
    EXPECT_EQ(json["funeralCeremonyDateTime"], "2026-12-18T15:45");
    // The stored location survives being shown with the switch off and then turned on.
    EXPECT_EQ(json["funeralCeremonyLocation"], "Église");
}

TEST_F(FuneralItemDialogTest, HandOverReturnsTheOverviewOrChangesNothing)
{
    {
        test::ItemDialogDriver driver;
        open(driver, std::nullopt);
        driver.type(u"firstNameField"_s, u"Jeanne"_s);
        // This answer cancels the availability overview as soon as it opens modally.
        QPointer<QTimer> answer = test::whenModalOpens([](QWidget *overview) {
            EXPECT_EQ(overview->objectName(), u"availabilityDialog"_s);
            overview->findChild<QPushButton *>(u"cancelButton"_s)->click();
        });
        auto *box = driver.find<QCheckBox>(u"availabilityHandOverBox"_s);
        box->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isNull(); }));
        ASSERT_TRUE(test::waitUntilInFront(driver.dialog()));
        EXPECT_FALSE(driver.isDone());
        // A cancelled hand-over unticks the box and leaves the dialog open with its typed text.
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(textOf(driver, u"firstNameField"_s), u"Jeanne"_s);
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
    // A single saved device makes `playerRow_0` exist in the player sheet.
    test::awaitTask(services->store.saveDevices(
        {Device{.id = u"d1"_s, .name = u"Salon 1"_s, .ip = u"10.0.0.7"_s, .port = 8090}}));
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    driver.find<QCheckBox>(u"availabilityHandOverBox"_s)->click();
    OverlayDialog *overview = test::waitForDialog(u"availabilityDialog"_s);
    ASSERT_TRUE(overview);
    test::childOf(overview, u"addRoomButton"_s)->click();
    // A salon is a player's screen: the players are offered at once.
    test::childOf(test::waitForDialog(u"playerSheet"_s), u"playerRow_0"_s)->click();
    ASSERT_TRUE(test::waitUntilInFront(overview));
    // Saving the overview finishes the funeral dialog, whose result is an availability item rather
    // than a funeral room.
    test::childOf(overview, u"saveButton"_s)->click();
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    const Json json = item->toJson(services->apiKeys);
    EXPECT_EQ(json["type"], "availability");
    EXPECT_EQ(json["availability"]["kind"], "funeral");
    // The room in the result points at the device saved above.
    EXPECT_EQ(json["availability"]["rooms"][0]["deviceId"], "d1");
}

} // namespace
} // namespace vp
