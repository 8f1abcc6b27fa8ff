// The availability overview's form: how a stored map reads, what the room operations change and
// which logos travel with the saved item.
#include "models/modules/availability_form.h"
#include "models/modules/service_item.h"
#include "models/players/device.h"
#include "support/playlist_item_fixtures.h"
#include "support/qstring_printers.h"
#include "support/service_module_item.h"

#include <gtest/gtest.h>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Builds a playlist item of the "availability" service module from a settings map and an extra
// map, so each case starts from a stored overview as it would be read back.
PlaylistItem storedOverview(const char *settings, const char *extra = "{}")
{
    return test::serviceModule(u"availability"_s, settings, extra);
}

// Besides rooms A and B it holds an unknown key "futur", a title, a plain string and a room whose
// label is a number; the saved cases expect those two non-rooms dropped while "futur" and the
// title are kept.
const char *const kTwoRooms =
    R"({"futur":{"a":1},"title":"Ancien","rooms":[{"label":"A","arrow":"n","hint":"Couloir","logo":"occupant_1.png","logoSetMs":1},{"label":"B","logo":"occupant_9.png"},"pas une salle",{"label":3}]})";
// The item's file map: occupant_1.png resolves to a path, occupant_2.png maps to a number, and B's
// occupant_9.png has no entry at all, so only A's logo is found and only that pair is saved back.
const char *const kFiles = R"({"_legalFiles":{"occupant_1.png":"/m/1.png","occupant_2.png":7}})";

TEST(AvailabilityForm, StoredMapReadThenSavedBack)
{
    // One run: the item read (none for a new overview), the kind passed to read, the edits made
    // afterwards, the expected canSave, and the service config and file map the saved item must
    // carry.
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::optional<QString> kind;
        std::function<void(AvailabilityForm &)> change;
        bool canSave;
        const char *saved;
        const char *files;
    };
    const Case cases[] = {
        {"a new overview has nothing to save",
         std::nullopt,
         std::nullopt,
         {},
         false,
         R"({"kind":"meeting","showNames":true,"showCount":true,"theme":"light","rooms":[]})",
         "{}"},
        {"values of the wrong type read as their defaults; rooms that are no room dropped",
         storedOverview(
             R"({"kind":"salons","showNames":"oui","showCount":false,"theme":"DARK","rooms":[{"label":"A"},{"name":"B"}]})"),
         std::nullopt,
         {},
         true,
         R"({"kind":"meeting","showNames":true,"showCount":false,"theme":"light","rooms":[{"label":"A"}]})",
         "{}"},
        {"only the logos the edited item carries travel; the title is trimmed",
         storedOverview(kTwoRooms, kFiles), std::nullopt,
         [](AvailabilityForm &f) { f.title = u"  Nos salles "_s; }, true,
         R"({"futur":{"a":1},"title":"Nos salles","rooms":[{"label":"A","arrow":"n","hint":"Couloir","logo":"occupant_1.png","logoSetMs":1},{"label":"B","logo":"occupant_9.png"}],"kind":"meeting","showNames":true,"showCount":true,"theme":"light"})",
         R"({"occupant_1.png":"/m/1.png"})"},
        {"renamed, moved, arrows and logos changed", storedOverview(kTwoRooms, kFiles),
         std::nullopt,
         [](AvailabilityForm &f) {
             // Renaming gives the room a new key, so keyAt(1) is re-read at each step: after
             // moveUp "Bleue" sits at 0 and keyAt(1) is A. The arrow "e" with no hint drops A's
             // "Couloir", A loses its logo, and Bleue takes occupant_5.jpg.
             f.rename(f.keyAt(1), u"Bleue"_s);
             f.moveUp(f.keyAt(1));
             f.setArrow(f.keyAt(1), u"e"_s, std::nullopt);
             f.removeLogo(f.keyAt(1));
             f.setLogo(f.keyAt(0), u"occupant_5.jpg"_s, 5, u"/m/5.jpg"_s);
             // A blank title is not saved as an empty string: the expected config has no "title"
             // key at all.
             f.title = u"   "_s;
         },
         true,
         R"({"futur":{"a":1},"rooms":[{"label":"Bleue","logo":"occupant_5.jpg","logoSetMs":5},{"label":"A","arrow":"e"}],"kind":"meeting","showNames":true,"showCount":true,"theme":"light"})",
         R"({"occupant_5.jpg":"/m/5.jpg"})"},
        {"a kind given by the caller; another kind empties the list",
         storedOverview(kTwoRooms, kFiles), u"funeral"_s,
         [](AvailabilityForm &f) {
             // The expected rooms hold only the appended player, so neither stored room survives
             // the switch from the caller's kind to meeting.
             f.setKind(AvailabilityForm::meeting());
             // A device known only by its id is written with the label "Salon 1" for index 0, port
             // 8090, and an empty host and screen name.
             f.append(AvailabilityRoom::ofPlayer({.id = u"d1"_s}, u"funeral"_s, 0));
             // The player is still in the saved rooms, so this remove leaves it in place.
             f.remove(f.keyAt(0) + 1);
         },
         true,
         R"({"futur":{"a":1},"title":"Ancien","rooms":[{"label":"Salon 1","deviceId":"d1","host":"","port":8090,"screenName":""}],"kind":"meeting","showNames":true,"showCount":true,"theme":"light"})",
         "{}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AvailabilityForm form = AvailabilityForm::read(c.initial, c.kind);
        if (c.change) c.change(form);
        EXPECT_EQ(form.canSave(), c.canSave);
        // The edited item is passed in so the save can keep its unknown keys and logos. The
        // configs are compared as dumped text, so key order is part of the expectation.
        const PlaylistItem item = form.save(test::dummyApiKeys(), 45, c.initial);
        EXPECT_EQ(ServiceItem::serviceConfig(item).dump(), Json::parse(c.saved).dump());
        // When the form carries no logo the item has no file map, and the default empty object
        // stands for it.
        const Json files = item.extra.value(kLegalFilesKey, Json::object());
        EXPECT_EQ(files, Json::parse(c.files));
    }
}

TEST(AvailabilityForm, AChangedRoomIsANewRowAndTheListStopsAt24)
{
    // A's logo path comes from the file map; B's occupant_9.png has no entry, so logoPath(1) reads
    // as none.
    AvailabilityForm form = AvailabilityForm::read(storedOverview(kTwoRooms, kFiles));
    EXPECT_EQ(form.label(0), u"A"_s);
    EXPECT_EQ(form.arrow(0), u"n"_s);
    EXPECT_EQ(form.hint(0), u"Couloir"_s);
    EXPECT_EQ(form.logoPath(0), u"/m/1.png"_s);
    EXPECT_EQ(form.logoPath(1), std::nullopt);
    const quint64 before = form.keyAt(0);
    form.rename(before, u"Verte"_s);
    // A wait that began before the change finds its room gone and changes nothing.
    EXPECT_EQ(form.indexOf(before), -1);
    // This write uses a key that no longer exists, so room 0 keeps /m/1.png and the label set by
    // the rename.
    form.setLogo(before, u"occupant_7.png"_s, 7, u"/m/7.png"_s);
    EXPECT_EQ(form.logoPath(0), u"/m/1.png"_s);
    EXPECT_EQ(form.label(0), u"Verte"_s);

    // Ends only because isFull turns true at kMaxRooms; appending past that count is not exercised
    // here.
    while (!form.isFull())
        form.append(AvailabilityRoom::calendar(u"X"_s, u"x"_s, AvailabilityRoom::google()));
    EXPECT_EQ(form.roomCount(), AvailabilityForm::kMaxRooms);
}

} // namespace
} // namespace vp
