// The room availability overview: its rooms as records (from stored programmes, from players,
// typed by hand), the dialog driven as a user would on fake services, and the item it saves.
#include "app_services.h"
#include "models/modules/availability_rooms.h"
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "services/storage/local_store.h"
#include "services/storage/media_store.h"
#include "support/await_task.h"
#include "support/dated_keys.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/fixed_clock.h"
#include "support/held_preferences.h"
#include "support/item_dialog_driver.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/numbered.h"
#include "support/qstring_printers.h"
#include "support/room_dialog_fixture.h"
#include "support/run_queued_events.h"
#include "support/temp_documents_folder.h"
#include "ui/item_dialogs/rooms/availability_dialog.h"
#include "ui/item_dialogs/rooms/manual_room_dialog.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/arrow_badge.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/list_row.h"
#include "ui/kit/snack_bar.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::childOf;
using test::waitForDialog;

// A non-empty `credentials` makes the room a Microsoft 365 one with that service account email and
// key. Without it, the room is a Google calendar room.
PlaylistItem meetingRoom(const QString &calendar, const QString &label,
                         const QString &credentials = {}, const QString &key = {})
{
    return PlaylistItem::meetingRoom(ApiKeys{}, {.id = u"m"_s,
                                                 .bgColor = u"#0B1D3A"_s,
                                                 .meetingRoomCalendarId = calendar,
                                                 .meetingRoomLabel = label,
                                                 .microsoft365 = !credentials.isEmpty(),
                                                 .meetingRoomServiceAccountEmail = credentials,
                                                 .meetingRoomServiceAccountKey = key});
}

// The id doubles as the programme's name.
SavedPlaylist programme(const QString &id, QList<PlaylistItem> items)
{
    SavedPlaylist saved;
    saved.localId = id;
    saved.name = id;
    saved.items = std::move(items);
    return saved;
}

// ---- The room records ----

TEST(AvailabilityRoomsTest, MeetingRoomsOfTheStoredProgrammes)
{
    // The input mixes a text slide, spaces around a calendar id, a calendar of spaces only, the
    // same calendar in both programmes, and Microsoft 365 rooms with new-style, old-style and
    // key-less accounts.
    const QList<SavedPlaylist> programmes = {
        programme(u"p1"_s,
                  {meetingRoom(u" cal-a "_s, u""_s), PlaylistItem::textSlide({.id = u"t"_s}),
                   meetingRoom(u"b@mairie.example"_s, u" B "_s, u"ms365site:o1"_s, u"K1"_s),
                   meetingRoom(u"   "_s, u"Sans agenda"_s)}),
        programme(u"p2"_s, {meetingRoom(u"cal-a"_s, u"Nouvelle A"_s),
                            meetingRoom(u"c@mairie.example"_s, u""_s, u"ms365:ancien"_s, u"K"_s),
                            meetingRoom(u"d@mairie.example"_s, u"D"_s, u"ms365site:o2"_s, u""_s)}),
    };
    const QList<AvailabilityRoom> rooms = AvailabilityRooms::fromProgrammes(programmes);
    QStringList dumped;
    for (const AvailabilityRoom &room : rooms)
        dumped << QString::fromStdString(room.toJson().dump());
    // The expected result lists rooms in order of first appearance. The slide and the blank
    // calendar are dropped. " cal-a " and "cal-a" make one room, labelled "Nouvelle A" from p2,
    // since p1's label is empty. " B " is trimmed. The old "ms365:" account and the empty key both
    // lose email and key. The unnamed third room is called "Salle 3".
    EXPECT_EQ(
        dumped,
        QStringList({
            uR"({"label":"Nouvelle A","calendarId":"cal-a","provider":"google"})"_s,
            uR"({"label":"B","calendarId":"b@mairie.example","provider":"ms365","email":"ms365site:o1","key":"K1"})"_s,
            uR"({"label":"Salle 3","calendarId":"c@mairie.example","provider":"ms365"})"_s,
            uR"({"label":"D","calendarId":"d@mairie.example","provider":"ms365"})"_s,
        }));
    // No programmes give no rooms.
    EXPECT_TRUE(AvailabilityRooms::fromProgrammes({}).isEmpty());
}

TEST(AvailabilityRoomsTest, PlayersSourcesLogosAndStoredRooms)
{
    const Device named{.id = u"d1"_s, .name = u"Accueil"_s, .ip = u"10.0.0.5"_s, .port = 8090};
    const Device unnamed{.id = u"d2"_s, .name = u""_s, .ip = u"10.0.0.6"_s, .port = 9000};
    // `listed` is the number of rooms already in the list. A funeral salon is numbered `listed` +
    // 1 whatever its player is called: 2 gives "Salon 3". A meeting room takes the player's name,
    // and a nameless player becomes "Bureau" with the same count: 3 gives "Bureau 4".
    const struct
    {
        Device device;
        const char *kind;
        qsizetype listed;
        const char *label;
    } players[] = {
        {named, "funeral", 2, "Salon 3"},
        {unnamed, "funeral", 0, "Salon 1"},
        {unnamed, "meeting", 3, "Bureau 4"},
        {named, "meeting", 3, "Accueil"},
    };
    // Whatever the label, the room keeps the player's id, address, port and screen name.
    for (const auto &p : players) {
        const Json room =
            AvailabilityRoom::ofPlayer(p.device, QString::fromUtf8(p.kind), p.listed).toJson();
        EXPECT_EQ(room["label"], p.label);
        EXPECT_EQ(room["deviceId"], json::toStd(p.device.id));
        EXPECT_EQ(room["host"], json::toStd(p.device.ip));
        EXPECT_EQ(room["port"], p.device.port);
        EXPECT_EQ(room["screenName"], json::toStd(p.device.name));
    }

    // A player room is described by its screen name, then its address, and otherwise by empty
    // quotes. A calendar with no provider counts as Google. An old-style Microsoft 365 account
    // asks for the room to be removed and added again.
    const std::pair<const char *, QString> sources[] = {
        {R"({"label":"x","deviceId":"d1","host":"10.0.0.5","screenName":"Accueil"})",
         u"écran « Accueil »"_s},
        {R"({"label":"x","host":"10.0.0.6","screenName":""})", u"écran « 10.0.0.6 »"_s},
        {R"({"label":"x","deviceId":"d3"})", u"écran «  »"_s},
        {R"({"label":"x","calendarId":"cal-a","provider":"google"})", u"agenda Google · cal-a"_s},
        {R"({"label":"x","calendarId":"cal-a"})", u"agenda Google · cal-a"_s},
        {R"({"label":"x","calendarId":"s@m.fr","provider":"ms365","email":"ms365site:o1","key":"K"})",
         u"Microsoft 365 · s@m.fr"_s},
        {R"({"label":"x","calendarId":"s@m.fr","provider":"ms365","email":"ms365:vieux"})",
         u"Microsoft 365 · s@m.fr · organisation à relier (retirez et ajoutez de nouveau la salle)"_s},
    };
    for (const auto &[room, line] : sources)
        EXPECT_EQ(AvailabilityRoom::fromJson(Json::parse(room)).value().sourceLine(), line) << room;

    // The name sent to the player never takes more than a plain extension from a picked file.
    const std::pair<QString, QString> logos[] = {
        {u".png"_s, u"occupant_42.png"_s},   {u".JPG"_s, u"occupant_42.jpg"_s},
        {u".jpeg"_s, u"occupant_42.jpeg"_s}, {u".webp"_s, u"occupant_42.webp"_s},
        {u""_s, u"occupant_42.png"_s},       {u".tiff5"_s, u"occupant_42.png"_s},
        {u".jp g"_s, u"occupant_42.png"_s},  {u".é"_s, u"occupant_42.png"_s},
        {u"."_s, u"occupant_42.png"_s},
    };
    // Known extensions are lower-cased ("JPG" gives "jpg"). An empty, unknown, spaced, non-ASCII
    // or bare-dot extension falls back to ".png".
    for (const auto &[extension, name] : logos)
        EXPECT_EQ(AvailabilityRooms::logoName(42, extension), name) << extension.toStdString();

    // Only objects with a text label are kept: here "A" and "C", whose other keys stay as they
    // are. A number label, a plain string, null and a label-less object are dropped.
    const Json stored = Json::parse(
        R"({"rooms":[{"label":"A"},{"label":3},"B",null,{"calendarId":"x"},{"label":"C","arrow":"n"}]})");
    const QList<Json> rooms = AvailabilityRooms::read(stored);
    ASSERT_EQ(rooms.size(), 2);
    EXPECT_EQ(rooms.at(1).dump(), R"({"label":"C","arrow":"n"})");
    // A `rooms` value that is not an array reads as no rooms.
    EXPECT_TRUE(AvailabilityRooms::read(Json::parse(R"({"rooms":{"label":"A"}})")).isEmpty());
}

// ---- The dialog ----

Json roomsJson(std::initializer_list<const char *> labels)
{
    // Each label L becomes a Google room with calendar id "cal-L".
    Json rooms = Json::array();
    for (const char *label : labels)
        rooms.push_back({{"label", label},
                         {"calendarId", std::string("cal-") + label},
                         {"provider", "google"}});
    return rooms;
}

// The settings go under "availability" in the extra keys, beside any other key in `extra`. The
// item id is always "av-1".
PlaylistItem overview(Json settings, int duration = 45, Json extra = Json::object())
{
    extra["availability"] = std::move(settings);
    return moduleItem(u"av-1"_s, u"availability"_s, duration, std::move(extra));
}

class AvailabilityDialogTest : public test::RoomDialogFixture
{
  protected:
    // The context is copied into the lambda, and the driver calls it with its own window as
    // parent.
    void open(test::ItemDialogDriver &driver, std::optional<PlaylistItem> initial,
              std::optional<QString> kind = std::nullopt)
    {
        const ItemDialogContext c = context();
        driver.open([c, initial, kind](QWidget *window) {
            return AvailabilityDialog::show(window, c, initial, kind);
        });
    }

    void storeProgrammes(QList<SavedPlaylist> programmes)
    {
        test::awaitTask(services->store.savePlaylists(std::move(programmes)));
    }
    void storeDevices(QList<Device> devices)
    {
        test::awaitTask(services->store.saveDevices(std::move(devices)));
    }

    QStringList labels(test::ItemDialogDriver &driver)
    {
        QStringList list;
        auto *rows = driver.find<QWidget>(u"roomList"_s);
        // The rows are walked as room_0, room_1 and so on up to the first missing number. A list
        // with a gap in its numbering would be cut short here.
        for (int i = 0;; ++i) {
            auto *row = rows->findChild<QWidget *>(u"room_"_s + QString::number(i));
            if (!row) break;
            list << row->findChild<QLabel *>(u"roomLabel"_s)->text();
        }
        return list;
    }

    // Opens the actions sheet of room `row`.
    static OverlayDialog *openActions(test::ItemDialogDriver &driver, int row)
    {
        // The sheet may fail to appear, and then null is returned. The callers check for it.
        driver.press(u"roomMenu_"_s + QString::number(row));
        return waitForDialog(u"roomActionsSheet"_s);
    }

    // The actions offered for room `row`; the sheet is then dismissed.
    QStringList menuOf(test::ItemDialogDriver &driver, int row)
    {
        QStringList entries;
        OverlayDialog *sheet = openActions(driver, row);
        if (!sheet) return entries;
        for (ListRow *entry : sheet->findChildren<ListRow *>())
            entries << entry->title();
        // The sheet is dismissed and the queued events are run, so it is gone before the test acts
        // on the dialog again.
        sheet->reject();
        test::runQueuedEvents();
        return entries;
    }

    // When no entry has the wanted title, the sheet is dismissed and the test is failed, leaving
    // the dialog in front.
    void choose(test::ItemDialogDriver &driver, int row, const QString &entry)
    {
        OverlayDialog *sheet = openActions(driver, row);
        if (!sheet) return;
        for (ListRow *candidate : sheet->findChildren<ListRow *>()) {
            if (candidate->title() != entry) continue;
            QTest::mouseClick(candidate, Qt::LeftButton);
            // The chosen action starts once the sheet has closed.
            test::runQueuedEvents();
            return;
        }
        sheet->reject();
        ADD_FAILURE() << "no entry " << entry.toStdString();
    }

    // Adds the stored player `index` through "Ajouter…", the room sheet's "Plaque de porte"
    // (meeting) and the player sheet.
    void addPlayer(test::ItemDialogDriver &driver, int index, bool funeral = false)
    {
        // For a funeral kind, the add button goes straight to the player sheet. A meeting kind
        // first asks which kind of room to add.
        driver.press(u"addRoomButton"_s);
        if (!funeral) childOf(waitForDialog(u"roomSheet"_s), u"doorPlateEntry"_s)->click();
        childOf(waitForDialog(u"playerSheet"_s), u"playerRow_"_s + QString::number(index))->click();
        // Adding the room closes every sheet, bringing the dialog back in front.
        EXPECT_TRUE(test::waitUntilInFront(driver.dialog()));
    }
};

TEST_F(AvailabilityDialogTest, KindsTitlesAndTheirTexts)
{
    // "Funeral" with a capital letter is not a known kind, so that item is read as a meeting
    // overview.
    const PlaylistItem funeralItem = overview({{"kind", "funeral"}, {"rooms", roomsJson({"A"})}});
    const PlaylistItem oddKind = overview({{"kind", "Funeral"}, {"rooms", roomsJson({"A"})}});
    const struct
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::optional<QString> kind;
        bool choice;
        const char *title;
        bool funeral;
    } cases[] = {
        {"catalogue", std::nullopt, std::nullopt, true, "Synthèse de disponibilité", false},
        {"from the funeral dialog", std::nullopt, u"funeral"_s, false, "Synthèse de disponibilité",
         true},
        {"editing a funeral overview", funeralItem, std::nullopt, false, "Modifier la synthèse",
         true},
        {"the given kind wins", funeralItem, u"meeting"_s, false, "Modifier la synthèse", false},
        {"an unknown stored kind", oddKind, std::nullopt, false, "Modifier la synthèse", false},
    };
    // The choice of kind is offered only from the catalogue, with neither an item nor a kind. A
    // kind given by the caller wins over the stored one.
    for (const auto &c : cases) {
        test::ItemDialogDriver driver;
        open(driver, c.initial, c.kind);
        EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), QString::fromUtf8(c.title))
            << c.name;
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s) << c.name;
        EXPECT_EQ(driver.dialog()->findChild<QWidget *>(u"kindMeeting"_s) != nullptr, c.choice)
            << c.name;
        EXPECT_EQ(driver.find<QPushButton>(u"addRoomButton"_s)->text(),
                  c.funeral ? u"Ajouter un salon"_s : u"Ajouter une salle"_s)
            << c.name;
        EXPECT_EQ(driver.find<QLineEdit>(u"titleField"_s)->placeholderText(),
                  c.funeral ? u"Nos salons"_s : u"Disponibilité des salles"_s)
            << c.name;
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

TEST_F(AvailabilityDialogTest, SwitchingTheKindEmptiesTheListAndChangesItsWords)
{
    // One player is stored, so the player sheet has a row to pick.
    storeDevices({Device{.id = u"d1"_s, .name = u"Bureau du maire"_s, .ip = u"10.0.0.5"_s}});
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    // With an empty list, Save is disabled. It turns on as soon as one room is listed.
    EXPECT_FALSE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
    EXPECT_TRUE(driver.find<QAbstractButton>(u"kindMeeting"_s)->isChecked());
    addPlayer(driver, 0);
    EXPECT_EQ(labels(driver), QStringList{u"Bureau du maire"_s});
    EXPECT_EQ(driver.find<QLabel>(u"roomCount"_s)->text(), u"Salles à afficher (1)"_s);
    EXPECT_TRUE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
    // A meeting room can take an occupant's logo.
    EXPECT_EQ(menuOf(driver, 0),
              QStringList({u"Renommer"_s, u"Logo de l’occupant…"_s, u"Retirer de la liste"_s}));

    // Switching to funeral empties the list, which disables Save again and renames the count and
    // explanation to salons.
    driver.press(u"kindFuneral"_s);
    EXPECT_TRUE(labels(driver).isEmpty());
    EXPECT_FALSE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
    EXPECT_EQ(driver.find<QLabel>(u"roomCount"_s)->text(), u"Salons à afficher (0)"_s);
    EXPECT_TRUE(driver.find<QLabel>(u"kindExplanation"_s)
                    ->text()
                    .startsWith(u"L’écran de l’accueil demande aux écrans des salons"_s));
    bool found = false;
    // The sample sentence sits in one of the switch's labels, so every label is searched for it.
    for (QLabel *label : driver.find<QWidget>(u"showCountSwitch"_s)->findChildren<QLabel *>())
        found |= label->text().contains(u"4 salons sur 5 occupés"_s);
    EXPECT_TRUE(found);

    // A funeral salon is numbered, whatever its player is called; no occupant logo here.
    addPlayer(driver, 0, true);
    // The salon is numbered 1 even though its player is named. Its menu has no logo entry.
    EXPECT_EQ(labels(driver), QStringList{u"Salon 1"_s});
    EXPECT_EQ(menuOf(driver, 0), QStringList({u"Renommer"_s, u"Retirer de la liste"_s}));
    // A new overview saves 30 seconds, with names and count shown and a light theme.
    const Json item = saved(driver);
    EXPECT_EQ(
        item.dump(),
        Json::parse(
            R"({"id":"","type":"availability","availability":{"kind":"funeral","showNames":true,"showCount":true,"theme":"light","rooms":[{"label":"Salon 1","deviceId":"d1","host":"10.0.0.5","port":8090,"screenName":"Bureau du maire"}]},"durationSec":30})")
            .dump());
}

TEST_F(AvailabilityDialogTest, DurationsAndTitlesOnSave)
{
    // Anything under five seconds, or not a number, becomes 30. Five is kept, and surrounding
    // spaces are trimmed.
    const std::pair<QString, int> durations[] = {
        {u"4"_s, 30}, {u"0"_s, 30}, {u"-3"_s, 30},   {u"mot"_s, 30},
        {u""_s, 30},  {u"5"_s, 5},  {u" 12 "_s, 12},
    };
    const PlaylistItem stored = overview({{"rooms", roomsJson({"A"})}, {"title", "Ancien"}});
    for (const auto &[text, seconds] : durations) {
        test::ItemDialogDriver driver;
        open(driver, stored);
        // The stored 45 seconds is shown before it is replaced.
        EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), u"45"_s);
        driver.type(u"durationField"_s, text);
        EXPECT_EQ(saved(driver)["durationSec"], seconds) << text.toStdString();
    }
    // A blank title removes the key, and any other title is trimmed.
    const std::pair<QString, std::optional<std::string>> titles[] = {
        {u"   "_s, std::nullopt},
        {u"  Nos salles  "_s, "Nos salles"},
    };
    for (const auto &[text, title] : titles) {
        test::ItemDialogDriver driver;
        open(driver, stored);
        EXPECT_EQ(driver.find<QLineEdit>(u"titleField"_s)->text(), u"Ancien"_s);
        driver.type(u"titleField"_s, text);
        const Json settings = saved(driver)["availability"];
        EXPECT_EQ(settings.contains("title"), title.has_value());
        if (title) {
            EXPECT_EQ(settings["title"], *title);
        }
    }
}

TEST_F(AvailabilityDialogTest, EditingKeepsUnknownKeysAndRefreshesGoogleCredentials)
{
    // A: the stale Google credentials are replaced by the services' own. B keeps its account. C,
    // with the old-style email, loses email and key. D, with a blank calendar, keeps only its
    // label. E, a player room, is left as is. The plain string is dropped. "oui" becomes true. The
    // unknown keys "futur" and "autre" survive, and `_legalFiles` is absent from the expected
    // item.
    Json settings = Json::parse(R"({
        "kind": "meeting", "futur": {"a": 1}, "showNames": "oui", "showCount": false,
        "theme": "dark",
        "rooms": [
            {"label": "A", "calendarId": "cal-a", "provider": "google", "email": "vieux@x", "key": "VIEUX"},
            {"label": "B", "calendarId": "b@m.fr", "provider": "ms365", "email": "ms365site:o1", "key": "K1"},
            {"label": "C", "calendarId": "c@m.fr", "provider": "ms365", "email": "ms365:vieux", "key": "K"},
            {"label": "D", "calendarId": "  ", "provider": "google", "email": "e", "key": "k"},
            {"label": "E", "deviceId": "d1", "host": "10.0.0.7", "port": 8090, "screenName": "", "email": "x"},
            "pas une salle"
        ]})");
    const PlaylistItem stored = overview(
        settings, 60, {{"_legalFiles", {{"occupant_1.png", "/m/1.png"}}}, {"autre", true}});
    test::ItemDialogDriver driver;
    open(driver, stored);
    // The string entry makes no row, so five rooms are listed.
    EXPECT_EQ(labels(driver), QStringList({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
    EXPECT_EQ(
        driver.find<QWidget>(u"room_2"_s)->findChild<QLabel *>(u"roomSource"_s)->text(),
        u"Microsoft 365 · c@m.fr · organisation à relier (retirez et ajoutez de nouveau la salle)"_s);
    EXPECT_EQ(saved(driver).dump(),
              Json::parse(R"({"id":"av-1","type":"availability","autre":true,"availability":{
        "kind": "meeting", "futur": {"a": 1}, "showNames": true, "showCount": false,
        "theme": "dark",
        "rooms": [
            {"label": "A", "calendarId": "cal-a", "provider": "google", "email": "robot@service.example", "key": "DUMMY-PRIVATE-KEY"},
            {"label": "B", "calendarId": "b@m.fr", "provider": "ms365", "email": "ms365site:o1", "key": "K1"},
            {"label": "C", "calendarId": "c@m.fr", "provider": "ms365"},
            {"label": "D"},
            {"label": "E", "deviceId": "d1", "host": "10.0.0.7", "port": 8090, "screenName": "", "email": "x"}
        ]},"durationSec":60})")
                  .dump());
}

TEST_F(AvailabilityDialogTest, RoomSheetOffersTheStoredMeetingRooms)
{
    // With no programmes stored, the room sheet shows its empty note and the list stays empty.
    test::ItemDialogDriver empty;
    open(empty, std::nullopt);
    empty.press(u"addRoomButton"_s);
    OverlayDialog *sheet = waitForDialog(u"roomSheet"_s);
    EXPECT_EQ(childOf<QLabel>(sheet, u"roomSheetEmpty"_s)->text(), u"Aucune pour l’instant."_s);
    sheet->reject();
    test::runQueuedEvents();
    EXPECT_TRUE(labels(empty).isEmpty());
    empty.press(u"cancelButton"_s);
    empty.result();

    // p1's unnamed "cal-a" and p2's "Salle A" merge into one row. The sheet therefore has two
    // rows: row 0 is "Salle A" and row 1 is "B".
    storeProgrammes(
        {programme(u"p1"_s, {meetingRoom(u"cal-a"_s, u""_s)}),
         programme(u"p2"_s, {meetingRoom(u"cal-a"_s, u"Salle A"_s),
                             meetingRoom(u"b@m.fr"_s, u"B"_s, u"ms365site:o1"_s, u"K1"_s)})});
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    driver.press(u"addRoomButton"_s);
    sheet = waitForDialog(u"roomSheet"_s);
    EXPECT_FALSE(sheet->findChild<QLabel *>(u"roomSheetEmpty"_s));
    EXPECT_FALSE(sheet->findChild<QWidget *>(u"roomSheetRow_2"_s));
    childOf(sheet, u"roomSheetRow_1"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return labels(driver).size() == 1; }));
    // The same calendar may be listed twice, by picking it again.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is picked twice. Both copies are listed and saved, with the refreshed Google
        // credentials.
        driver.press(u"addRoomButton"_s);
        childOf(waitForDialog(u"roomSheet"_s), u"roomSheetRow_0"_s)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return labels(driver).size() == 2 + i; }));
    }
    EXPECT_EQ(labels(driver), QStringList({u"B"_s, u"Salle A"_s, u"Salle A"_s}));
    const Json rooms = saved(driver)["availability"]["rooms"];
    EXPECT_EQ(rooms.dump(), Json::parse(R"([
        {"label":"B","calendarId":"b@m.fr","provider":"ms365","email":"ms365site:o1","key":"K1"},
        {"label":"Salle A","calendarId":"cal-a","provider":"google","email":"robot@service.example","key":"DUMMY-PRIVATE-KEY"},
        {"label":"Salle A","calendarId":"cal-a","provider":"google","email":"robot@service.example","key":"DUMMY-PRIVATE-KEY"}])")
                                .dump());
}

// A site of hundreds of rooms: the sheet makes the rows in view, and a room far down is made and
// picked once scrolled to.
TEST_F(AvailabilityDialogTest, ALongRoomSheetMakesOnlyTheRowsInView)
{
    // 300 programmes with one room each give a sheet far longer than the view.
    constexpr int kRooms = 300;
    QList<SavedPlaylist> programmes;
    for (int i = 0; i < kRooms; ++i) {
        programmes << programme(u"p%1"_s.arg(i),
                                {meetingRoom(u"cal-%1"_s.arg(i), u"Salle %1"_s.arg(i))});
    }
    storeProgrammes(std::move(programmes));
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    driver.press(u"addRoomButton"_s);
    OverlayDialog *sheet = waitForDialog(u"roomSheet"_s);
    ASSERT_TRUE(sheet);
    test::runQueuedEvents();
    // This counts the room rows that exist at the moment, visible or not.
    const auto made = [sheet] {
        int rows = 0;
        for (QWidget *row : sheet->findChildren<QWidget *>()) {
            rows += row->objectName().startsWith(u"roomSheetRow_"_s);
        }
        return rows;
    };
    EXPECT_GT(made(), 0);
    // Under half of the rows exist at opening, so not every room gets a widget up front.
    EXPECT_LT(made(), kRooms / 2);
    QScrollBar *bar = sheet->findChild<QScrollArea *>()->verticalScrollBar();
    // Scrolling to the end makes the last row appear. The count stays under half, so the rows
    // scrolled past are not all kept.
    bar->setValue(bar->maximum());
    const QString last = u"roomSheetRow_"_s + QString::number(kRooms - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->findChild<QWidget *>(last); }));
    EXPECT_LT(made(), kRooms / 2);
    EXPECT_EQ(sheet->findChild<ListRow *>(last)->title(), u"Salle %1"_s.arg(kRooms - 1));
    sheet->findChild<ListRow *>(last)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return labels(driver).size() == 1; }));
    EXPECT_EQ(labels(driver), QStringList{u"Salle %1"_s.arg(kRooms - 1)});
    driver.press(u"cancelButton"_s);
    driver.result();
}

// The store of a large site takes a while to read: the add button says so meanwhile and takes no
// second press, so that one sheet opens; then it is as it was, the focus back on it.
TEST_F(AvailabilityDialogTest, TheRoomsReadShowsOnTheButtonAndOpensOneSheet)
{
    // These preferences can hold their reads until released. A store built on them is put into the
    // context in place of the services' own store.
    auto reads = std::make_shared<test::HeldReads>();
    const std::unique_ptr<Preferences> preferences = test::heldPreferencesOn(reads)();
    LocalStore store(*preferences, services->apiKeys, *services->clock);
    // The guard releases held reads on any early return, so a failed assertion never leaves a read
    // waiting for good.
    const auto release = qScopeGuard([reads] { reads->release(); });
    // The programme is saved before any hold, so this write is not blocked.
    test::awaitTask(store.savePlaylists({programme(u"p1"_s, {meetingRoom(u"cal-a"_s, u"A"_s)})}));
    ItemDialogContext c = context();
    c.store = &store;
    test::ItemDialogDriver driver;
    driver.open([c](QWidget *window) {
        return AvailabilityDialog::show(window, c, std::nullopt, std::nullopt);
    });
    auto *add = driver.find<QPushButton>(u"addRoomButton"_s);
    add->setFocus();

    reads->hold();
    // The read is started from the keyboard, so the focus can be checked to come back afterwards.
    QTest::keyClick(add, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads->waiting() == 1; }, 5000));
    // While the read is held, the button shows that it is reading.
    test::expectShowsReading(add);
    // A click and another key press during the read must start nothing.
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::keyClick(add, Qt::Key_Space);
    test::runQueuedEvents();
    // No second read started, which would open a second sheet once the reads are let go.
    EXPECT_EQ(reads->waiting(), 1);
    // No sheet is open yet, so the dialog itself is still in front.
    EXPECT_EQ(OverlayDialog::topmost(), driver.dialog());

    // Releasing the read opens one sheet. The button is back to its own text and icon, enabled and
    // no longer busy.
    reads->release();
    OverlayDialog *sheet = waitForDialog(u"roomSheet"_s);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(isButtonBusy(add));
    EXPECT_EQ(add->text(), u"Ajouter une salle"_s);
    EXPECT_FALSE(add->icon().isNull());
    childOf(sheet, u"roomSheetRow_0"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return labels(driver).size() == 1; }));
    test::runQueuedEvents();
    EXPECT_EQ(OverlayDialog::topmost(), driver.dialog());
    EXPECT_EQ(reads->waiting(), 0);
    EXPECT_EQ(labels(driver), QStringList{u"A"_s});
    // After the room is added and the sheet closes, the focus is back on the add button.
    EXPECT_EQ(QApplication::focusWidget(), add);
    driver.press(u"cancelButton"_s);
    driver.result();
}

TEST_F(AvailabilityDialogTest, StoresThatFailToLoadChangeNothing)
{
    const PlaylistItem stored = overview({{"rooms", roomsJson({"A"})}});
    // Unparsable playlists are tried with a meeting overview, whose room sheet reads them.
    // Unparsable devices are tried with a funeral overview, whose player sheet reads them. In both
    // cases no sheet opens and the list is unchanged.
    for (const QString &key : {LocalStore::playlistsKey, LocalStore::devicesKey}) {
        test::fakePreferences(*services).setString(key, u"pas du JSON"_s);
        const bool funeral = key == LocalStore::devicesKey;
        test::ItemDialogDriver driver;
        open(driver, stored, funeral ? std::optional(u"funeral"_s) : std::nullopt);
        driver.press(u"addRoomButton"_s);
        test::runQueuedEvents();
        EXPECT_EQ(OverlayDialog::topmost(), driver.dialog()) << key.toStdString();
        EXPECT_EQ(labels(driver), QStringList{u"A"_s});
        driver.press(u"cancelButton"_s);
        driver.result();
        // An empty array is put back, so the next key is tried with a readable store.
        test::fakePreferences(*services).setString(key, u"[]"_s);
    }
}

TEST_F(AvailabilityDialogTest, PlayerSheetNamesOfficesAndSalons)
{
    test::ItemDialogDriver none;
    // A funeral overview with no players stored shows the empty note in the player sheet.
    open(none, std::nullopt, u"funeral"_s);
    none.press(u"addRoomButton"_s);
    OverlayDialog *sheet = waitForDialog(u"playerSheet"_s);
    // The expected text goes through withNonBreakingSpaces, as the dialog's French text does.
    EXPECT_EQ(childOf<QLabel>(sheet, u"playerSheetEmpty"_s)->text(),
              withNonBreakingSpaces(u"Aucun écran dans l’appli : ajoutez d’abord les écrans des "
                                    "salons dans l’onglet Écrans."_s));
    sheet->reject();
    none.press(u"cancelButton"_s);
    none.result();

    // d1 has no name and d2 has one.
    storeDevices({Device{.id = u"d1"_s, .name = u""_s, .ip = u"10.0.0.6"_s, .port = 9000},
                  Device{.id = u"d2"_s, .name = u"Direction"_s, .ip = u"10.0.0.7"_s}});
    test::ItemDialogDriver driver;
    open(driver, overview({{"rooms", roomsJson({"A", "B", "C"})}}));
    // Three rooms are already listed, so the nameless d1 becomes "Bureau 4" while d2 keeps
    // "Direction". The source line names d1 by its address.
    addPlayer(driver, 0);
    addPlayer(driver, 1);
    EXPECT_EQ(labels(driver), QStringList({u"A"_s, u"B"_s, u"C"_s, u"Bureau 4"_s, u"Direction"_s}));
    EXPECT_EQ(driver.find<QWidget>(u"room_3"_s)->findChild<QLabel *>(u"roomSource"_s)->text(),
              u"écran « 10.0.0.6 »"_s);
    driver.press(u"cancelButton"_s);
    driver.result();
}

// A double Enter on "Ajouter un salon": the player sheet, which opens on its first row once the
// players are read, takes neither the second press nor its release, and no salon is added
// unasked; an Enter after that is the sheet's.
TEST_F(AvailabilityDialogTest, ADoubleEnterOnTheAddButtonAddsNoSalonUnasked)
{
    storeDevices({Device{.id = u"d1"_s, .name = u"Salon bleu"_s, .ip = u"10.0.0.6"_s}});
    test::ItemDialogDriver driver;
    open(driver, std::nullopt, u"funeral"_s);
    driver.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(driver.window()));
    driver.find<QPushButton>(u"addRoomButton"_s)->setFocus(Qt::TabFocusReason);
    // Key events carry their own timestamps in milliseconds. The second Enter comes 150 after the
    // first and is not taken by the sheet. The one at 6000 is.
    test::strikeDatedKey(nullptr, Qt::Key_Return, 5000);
    OverlayDialog *sheet = waitForDialog(u"playerSheet"_s);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QApplication::focusWidget());
    // The sheet opens with the focus on its first row, so a stray Enter would pick it.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), u"playerRow_0"_s);
    test::strikeDatedKey(nullptr, Qt::Key_Return, 5150);
    test::runQueuedEvents();
    EXPECT_EQ(OverlayDialog::topmost(), sheet);
    // After the second Enter, the sheet is still in front and nothing was added.
    EXPECT_TRUE(labels(driver).isEmpty());

    // This Enter is well apart from the first and picks row 0, which closes the sheet and adds
    // "Salon 1".
    test::strikeDatedKey(nullptr, Qt::Key_Return, 6000);
    EXPECT_TRUE(test::waitUntilInFront(driver.dialog()));
    EXPECT_EQ(labels(driver), QStringList{u"Salon 1"_s});
    driver.press(u"cancelButton"_s);
    driver.result();
}

TEST_F(AvailabilityDialogTest, TheListTakesAtMost24Rooms)
{
    Json rooms = Json::array();
    // The list is filled up to kMaxRooms.
    for (int i = 0; i < AvailabilityDialog::kMaxRooms; ++i)
        rooms.push_back({{"label", test::numbered("S", i)}, {"calendarId", "c"}});
    test::ItemDialogDriver driver;
    open(driver, overview({{"rooms", rooms}}));
    // When the list is full, the add button stays visible but opens no sheet.
    driver.press(u"addRoomButton"_s);
    test::runQueuedEvents();
    EXPECT_EQ(OverlayDialog::topmost(), driver.dialog());
    EXPECT_TRUE(driver.find<QPushButton>(u"addRoomButton"_s)->isVisible());
    // Removing the last room, row 23, lets the add button open the room sheet again.
    choose(driver, 23, u"Retirer de la liste"_s);
    EXPECT_EQ(labels(driver).size(), 23);
    driver.press(u"addRoomButton"_s);
    waitForDialog(u"roomSheet"_s)->reject();
    test::runQueuedEvents();
    driver.press(u"cancelButton"_s);
    driver.result();
}

// Under the application's style a room's name and source sit in an outlined pill with rounded
// ends: both lines stand within the pill's border and padding, at their full height.
TEST_F(AvailabilityDialogTest, ARoomsTextsStandInsideItsPill)
{
    test::ItemDialogDriver driver;
    // The application's style sheet is set on the window, so the padding below comes from it.
    driver.window()->setStyleSheet(appStyleSheet());
    open(driver, overview({{"rooms", roomsJson({"Grande salle", "B"})}}));
    test::runQueuedEvents();
    for (const QString &name : {u"roomName_0"_s, u"roomName_1"_s}) {
        SCOPED_TRACE(name.toStdString());
        auto *pill = driver.find<QPushButton>(name);
        ASSERT_NE(pill, nullptr);
        QStyleOptionButton option;
        option.initFrom(pill);
        const QRect contents =
            pill->style()->subElementRect(QStyle::SE_PushButtonContents, &option, pill);
        // The contents rectangle starts at least 10 pixels in, which shows the style's padding is
        // in effect.
        ASSERT_GE(contents.left(), 10) << "the style's padding";
        for (const QString &line : {u"roomLabel"_s, u"roomSource"_s}) {
            SCOPED_TRACE(line.toStdString());
            auto *text = pill->findChild<QLabel *>(line);
            ASSERT_NE(text, nullptr);
            // Each line lies within the pill's contents rectangle, and neither is squeezed below
            // its preferred height.
            EXPECT_TRUE(contents.contains(text->geometry()))
                << "x " << text->x() << ", contents from " << contents.left();
            EXPECT_GE(text->height(), text->sizeHint().height());
        }
    }
    driver.press(u"cancelButton"_s);
    driver.result();
}

TEST_F(AvailabilityDialogTest, MoveRenameAndArrows)
{
    const PlaylistItem stored = overview({{"rooms", roomsJson({"A", "B"})}});
    // This copy is compared at the end to show that the dialog edits its own copy of the item.
    const Json before = stored.extra;
    test::ItemDialogDriver driver;
    open(driver, stored);
    // The top row has no "Monter", so its menu starts with "Renommer". The second row's menu
    // starts with "Monter".
    EXPECT_EQ(menuOf(driver, 0).first(), u"Renommer"_s);
    EXPECT_EQ(menuOf(driver, 1).first(), u"Monter"_s);
    choose(driver, 1, u"Monter"_s);
    EXPECT_EQ(labels(driver), QStringList({u"B"_s, u"A"_s}));

    // Rename: blanks keep the label; the field takes 28 characters at most.
    const std::pair<QString, QString> renames[] = {
        {u"   "_s, u"B"_s},
        {u"  Grande salle  "_s, u"Grande salle"_s},
        {QString(40, u'x'), QString(28, u'x')},
    };
    // Each rename goes through the room's name pill. Its text is replaced by keystrokes, so the
    // 28-character limit applies: 40 x's give 28.
    for (const auto &[typed, label] : renames) {
        driver.find<QPushButton>(u"roomName_0"_s)->click();
        OverlayDialog *prompt = waitForDialog(u"renameRoomDialog"_s);
        ASSERT_TRUE(prompt);
        auto *field = childOf<QLineEdit>(prompt, u"renameField"_s);
        field->clear();
        QTest::keyClicks(field, typed);
        // Choice 1 confirms the rename.
        childOf(prompt, u"alertChoice1"_s)->click();
        ASSERT_TRUE(test::waitUntilInFront(driver.dialog()));
        EXPECT_EQ(labels(driver).first(), label) << typed.toStdString();
    }
    choose(driver, 1, u"Renommer"_s);
    OverlayDialog *prompt = waitForDialog(u"renameRoomDialog"_s);
    childOf<QLineEdit>(prompt, u"renameField"_s)->setText(u"Oublié"_s);
    // Choice 0 cancels: the typed "Oublié" is thrown away and the row still reads "A".
    childOf(prompt, u"alertChoice0"_s)->click();
    test::runQueuedEvents();
    EXPECT_EQ(labels(driver).at(1), u"A"_s);

    // Arrow: chosen, then its hint; the middle cell removes both.
    auto *badge = driver.find<QToolButton>(u"roomArrow_1"_s);
    // A room with no arrow shows the plain "Flèche" tooltip and no icon.
    EXPECT_EQ(badge->toolTip(), u"Flèche"_s);
    EXPECT_EQ(badge->findChild<ArrowBadge *>()->icon(), std::nullopt);
    badge->click();
    OverlayDialog *picker = waitForDialog(u"arrowPickerDialog"_s);
    EXPECT_EQ(childOf<QLabel>(picker, u"arrowPickerTitle"_s)->text(),
              withNonBreakingSpaces(u"Direction de « A »"_s));
    // The north-east cell with a hint saves "arrow" "ne" and "hint" "Au fond" for that room.
    childOf(picker, u"arrowCell_ne"_s)->click();
    childOf<QLineEdit>(picker, u"arrowHint"_s)->setText(u"Au fond"_s);
    childOf(picker, u"arrowOk"_s)->click();
    test::runQueuedEvents();
    EXPECT_TRUE(driver.find<QToolButton>(u"roomArrow_1"_s)->findChild<ArrowBadge *>()->icon());
    Json rooms = saved(driver)["availability"]["rooms"];
    EXPECT_EQ(rooms[1]["arrow"], "ne");
    EXPECT_EQ(rooms[1]["hint"], "Au fond");
    // The 28-character rename made earlier is saved as well.
    EXPECT_EQ(rooms[0]["label"], std::string(28, 'x'));
    // The edited item itself was never touched.
    EXPECT_EQ(stored.extra, before);

    test::ItemDialogDriver again;
    // An item that already points north-east opens the picker with its hint filled in.
    PlaylistItem pointed = overview(
        {{"rooms", {{{"label", "A"}, {"calendarId", "c"}, {"arrow", "ne"}, {"hint", "Au fond"}}}}});
    open(again, pointed);
    again.find<QToolButton>(u"roomArrow_0"_s)->click();
    picker = waitForDialog(u"arrowPickerDialog"_s);
    EXPECT_EQ(childOf<QLineEdit>(picker, u"arrowHint"_s)->text(), u"Au fond"_s);
    // The middle cell and a cleared hint remove both keys from the saved room.
    childOf(picker, u"arrowCellNone"_s)->click();
    childOf<QLineEdit>(picker, u"arrowHint"_s)->clear();
    childOf(picker, u"arrowOk"_s)->click();
    test::runQueuedEvents();
    rooms = saved(again)["availability"]["rooms"];
    EXPECT_FALSE(rooms[0].contains("arrow"));
    EXPECT_FALSE(rooms[0].contains("hint"));
}

TEST_F(AvailabilityDialogTest, OccupantLogosTravelOnlyWithListedRooms)
{
    // The three pictures are PNG data under different file names: no extension in a folder with a
    // dot in its name, an upper-case extension, and an unknown long extension.
    QTemporaryDir folder;
    // A picture without extension in a folder whose name has a dot: the name on the player
    // must not take anything from the folder.
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"jean.dupont"_s));
    const QString bare = folder.filePath(u"jean.dupont/logo"_s);
    const QString upper = folder.filePath(u"LOGO.PNG"_s);
    const QString longer = folder.filePath(u"logo.heicxx"_s);
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(bare, "PNG"));
    ASSERT_TRUE(image.save(upper, "PNG"));
    ASSERT_TRUE(image.save(longer, "PNG"));
    test::FixedClock &clock = test::fakeClock(*services);
    // The clock is fixed. Picking the logo for row n at t + n milliseconds names it occupant_(t +
    // n). The one-millisecond step below keeps the three names apart.
    const qint64 t = clock.now().toMSecsSinceEpoch();
    const auto name = [t](int step, const char *extension) {
        return "occupant_" + std::to_string(t + step) + extension;
    };

    test::ItemDialogDriver driver;
    // The stored item lists an older logo file. No room of this item refers to it, and it is
    // absent from the new list.
    open(driver, overview({{"rooms", roomsJson({"A", "B", "C"})}}, 45,
                          {{"_legalFiles", {{"occupant_1.png", "/ancien/1.png"}}}}));
    test::FakeFilePicker &files = test::fakeFiles(*services);
    const QString picks[] = {bare, upper, longer};
    for (int row = 0; row < 3; ++row) {
        // The fake picker returns this path for the next file request.
        files.answer(picks[row]);
        choose(driver, row, u"Logo de l’occupant…"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return driver.dialog()->findChild<QLabel *>(u"roomLogo_"_s + QString::number(row));
        }));
        auto *snack = driver.window()->findChild<SnackBar *>();
        ASSERT_TRUE(snack);
        EXPECT_EQ(snack->text(), u"Logo ajouté pour aujourd’hui : il s’affiche pendant "
                                 "l’occupation de la salle et se retire dès qu’elle est libre "
                                 "(au plus tard demain). Pensez à envoyer le programme."_s);
        clock.advanceMSecs(1);
    }
    // The logo thumbnail is 40 by 28, even though the picture is 80 by 40.
    EXPECT_EQ(driver.find<QLabel>(u"roomLogo_0"_s)->size(), QSize(40, 28));
    EXPECT_EQ(menuOf(driver, 0), QStringList({u"Renommer"_s, u"Logo de l’occupant…"_s,
                                              u"Retirer le logo"_s, u"Retirer de la liste"_s}));

    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> withLogos = driver.result();
    ASSERT_TRUE(withLogos);
    Json item = withLogos->toJson(services->apiKeys);
    // The files stay on this computer: the player form leaves them out.
    EXPECT_FALSE(item.contains("_legalFiles"));
    Json rooms = item["availability"]["rooms"];
    // All three player names end in ".png": none, ".PNG" and ".heicxx" all map to it under
    // logoName's rules. `logoSetMs` records the time of the pick.
    EXPECT_EQ(rooms[0]["logo"], name(0, ".png"));
    EXPECT_EQ(rooms[0]["logoSetMs"], t);
    EXPECT_EQ(rooms[1]["logo"], name(1, ".png"));
    EXPECT_EQ(rooms[2]["logo"], name(2, ".png"));
    // The local list maps each player name to its copy in the documents folder. There are three
    // entries, the old one gone. Each copy keeps its source's own extension: none, ".png" and
    // ".heicxx".
    const Json legal = withLogos->extra["_legalFiles"];
    ASSERT_EQ(legal.size(), 3u) << legal.dump();
    const QString documents = test::fakeDocuments(*services).path();
    const std::pair<int, const char *> locals[] = {{0, ""}, {1, ".png"}, {2, ".heicxx"}};
    for (const auto &[step, extension] : locals) {
        const QString local = json::toQString(legal[name(step, ".png")].get<std::string>());
        EXPECT_EQ(local,
                  documents + u"/vitrel_media/"_s + QString::fromStdString(name(step, extension)));
        EXPECT_TRUE(QFileInfo::exists(local));
    }

    // A removed room and a removed logo leave their files behind; no logo left, no files.
    test::ItemDialogDriver editing;
    open(editing, *withLogos);
    EXPECT_TRUE(editing.find<QLabel>(u"roomLogo_2"_s));
    // Removing B shifts C up to row 1, and C's logo is then removed too. A's logo alone stays
    // listed.
    choose(editing, 1, u"Retirer de la liste"_s);
    choose(editing, 1, u"Retirer le logo"_s);
    EXPECT_FALSE(editing.dialog()->findChild<QLabel *>(u"roomLogo_1"_s));
    EXPECT_FALSE(menuOf(editing, 1).contains(u"Retirer le logo"_s));
    editing.press(u"saveButton"_s);
    const std::optional<PlaylistItem> fewer = editing.result();
    ASSERT_TRUE(fewer);
    // A's logo alone is still listed in the saved local files. The files of B and C stay on disk
    // but leave the item.
    EXPECT_EQ(fewer->extra["_legalFiles"].dump(),
              Json({{name(0, ".png"), legal[name(0, ".png")]}}).dump());
    const Json &kept = fewer->extra["availability"]["rooms"];
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_FALSE(kept[1].contains("logo"));
    EXPECT_FALSE(kept[1].contains("logoSetMs"));

    test::ItemDialogDriver last;
    open(last, *withLogos);
    // Removing the three logos leaves no local file list at all, while the settings remain.
    for (int row = 0; row < 3; ++row)
        choose(last, row, u"Retirer le logo"_s);
    last.press(u"saveButton"_s);
    const std::optional<PlaylistItem> none = last.result();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->extra.contains("_legalFiles"));
    EXPECT_TRUE(none->extra.contains("availability"));
}

// Two rooms' logos picked one after the other, the first copy the slower: each room gets its own.
TEST_F(AvailabilityDialogTest, LogosOfTwoRoomsCopiedTogetherBothLand)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(u"logo.png"_s);
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "PNG"));

    ItemDialogContext c = context();
    // The first copy waits 200 ms and the second none, so the second room's copy ends first.
    auto delays = std::make_shared<QList<int>>(QList<int>{200, 0});
    const MediaStore *media = &services->media;
    // The dialog's copying step is replaced by a delayed call to the media store's own persist.
    c.persistPicture = [delays, media](QString path, QString baseName) -> QCoro::Task<QString> {
        const int delay = delays->isEmpty() ? 0 : delays->takeFirst();
        if (delay > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        // The copy task is created after the delay, so each delay holds back only its own copy.
        QCoro::Task<QString> copying = media->persist(std::move(path), std::move(baseName));
        co_return co_await std::move(copying);
    };
    test::ItemDialogDriver driver;
    const PlaylistItem initial = overview({{"rooms", roomsJson({"A", "B"})}});
    driver.open([c, initial](QWidget *window) {
        return AvailabilityDialog::show(window, c, initial, std::nullopt);
    });
    test::FakeFilePicker &files = test::fakeFiles(*services);
    for (int row = 0; row < 2; ++row) {
        files.answer(picture);
        choose(driver, row, u"Logo de l’occupant…"_s);
        test::fakeClock(*services).advanceMSecs(1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return driver.dialog()->findChild<QLabel *>(u"roomLogo_0"_s) &&
               driver.dialog()->findChild<QLabel *>(u"roomLogo_1"_s);
    }));
    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> saved = driver.result();
    ASSERT_TRUE(saved);
    // Both rooms end with their own file, even though the copies finished in reverse order.
    EXPECT_EQ(saved->extra["_legalFiles"].size(), 2u) << saved->extra.dump();
}

// "Autre agenda": a Google calendar needs a name and an identifier; a Microsoft 365 room an
// address with "@" and an organisation with a screen key from the picker.
TEST_F(AvailabilityDialogTest, ManualRoomsByProvider)
{
    // Organisation o1 has a screen key and the domain used by the valid Microsoft 365 case.
    keep(Ms365Connection{u"o1"_s, u"s1"_s, u"SK1"_s, u"Mairie"_s, {u"mairie.example"_s}});
    // Organisation o2 has no screen key, so a room on its domain cannot be added.
    keep(Ms365Connection{u"o2"_s, u"s2"_s, u""_s, u"Lycée"_s, {u"lycee.example"_s}});
    struct Case
    {
        const char *name;
        QString provider;
        QString label;
        QString calendar;
        // Whether "Ajouter" is enabled once the picker has reported.
        bool valid;
        const char *room;
    };
    // Google needs a non-blank name, and its room takes the services' credentials with a trimmed
    // id. Microsoft 365 needs an "@" in the address and an organisation reported for its domain
    // that has a screen key. It saves "ms365site:" with the organisation id and that key.
    const Case cases[] = {
        {"google", u"providerGoogle"_s, u"  Salle Horizon "_s, u" agenda-h "_s, true,
         R"({"label":"Salle Horizon","calendarId":"agenda-h","provider":"google","email":"robot@service.example","key":"DUMMY-PRIVATE-KEY"})"},
        {"google without name", u"providerGoogle"_s, u"  "_s, u"agenda-h"_s, false, nullptr},
        {"ms365 organisation reported", u"providerMs365"_s, u"Conseil"_s,
         u"conseil@mairie.example"_s, true,
         R"({"label":"Conseil","calendarId":"conseil@mairie.example","provider":"ms365","email":"ms365site:o1","key":"SK1"})"},
        {"ms365 none reported", u"providerMs365"_s, u"Conseil"_s, u"conseil@ailleurs.example"_s,
         false, nullptr},
        {"ms365 without screen key", u"providerMs365"_s, u"Labo"_s, u"labo@lycee.example"_s, false,
         nullptr},
        {"ms365 without @", u"providerMs365"_s, u"Conseil"_s, u"conseil"_s, false, nullptr},
    };
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        open(driver, std::nullopt);
        driver.press(u"addRoomButton"_s);
        childOf(waitForDialog(u"roomSheet"_s), u"otherCalendarEntry"_s)->click();
        auto *manual = qobject_cast<ManualRoomDialog *>(waitForDialog(u"manualRoomDialog"_s));
        ASSERT_TRUE(manual) << c.name;
        // The manual dialog starts on Google.
        EXPECT_TRUE(childOf<ChoiceChip>(manual, u"providerGoogle"_s)->isSelected()) << c.name;
        // The calendar is set before the provider is switched, so the check below shows that it
        // survives switching.
        childOf<QLineEdit>(manual, u"calendarIdField"_s)->setText(c.calendar);
        childOf(manual, c.provider)->click();
        childOf<QLineEdit>(manual, u"roomNameField"_s)->setText(c.label);
        if (c.provider == u"providerMs365"_s) {
            ASSERT_TRUE(childOf<Ms365OrganisationPicker>(manual, u"ms365OrganisationPicker"_s));
            // The picker is given the time to report its organisation for the typed domain.
            test::settlePicker(manual, service);
            // Google and back keeps the texts and the organisation.
            childOf(manual, u"providerGoogle"_s)->click();
            // Choosing Google removes the organisation picker, and coming back restores the texts.
            EXPECT_FALSE(manual->findChild<Ms365OrganisationPicker *>()) << c.name;
            childOf(manual, u"providerMs365"_s)->click();
            EXPECT_EQ(childOf<QLineEdit>(manual, u"calendarIdField"_s)->text(), c.calendar);
            EXPECT_EQ(
                childOf<QLabel>(manual, u"calendarNote"_s)->text(),
                withNonBreakingSpaces(u"Comme dans le module Salle de réunion (Microsoft 365)."_s));
        }
        auto *add = childOf<QPushButton>(manual, u"saveButton"_s);
        EXPECT_EQ(add->isEnabled(), c.valid) << c.name;
        // Invalid cases are dismissed, leaving the list empty.
        if (!c.valid) {
            manual->reject();
            test::runQueuedEvents();
            EXPECT_TRUE(labels(driver).isEmpty()) << c.name;
            driver.press(u"cancelButton"_s);
            driver.result();
            continue;
        }
        add->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return labels(driver).size() == 1; })) << c.name;
        EXPECT_EQ(saved(driver)["availability"]["rooms"][0].dump(), Json::parse(c.room).dump())
            << c.name;
    }
}

} // namespace
} // namespace vp
