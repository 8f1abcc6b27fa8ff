/*
 * Checks the birthday board's form from opening to save: it reads a stored item, or none for a new
 * board, in its flat or round shape, with a check for which photo files exist. It then verifies
 * the people and year style found at opening, applies each case's edits, and saves. The saved
 * item's raw type, duration, settings text and photo file map are compared with the expected
 * values. The same loop covers defaults, dropped people, kept unknown keys and the photos that
 * travel.
 */
#include "models/modules/birthday_board_form.h"
#include "models/modules/info_item.h"
#include "support/info_module_item.h"
#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

// Only name, day and month are set; year, photo and the other fields keep their defaults.
BirthdayEntry person(const QString &name, int day, int month)
{
    BirthdayEntry entry;
    entry.name = name;
    entry.day = day;
    entry.month = month;
    return entry;
}

// Only the media folder's copy of p1.png is still there.
bool stillThere(const QString &path)
{
    // read takes this as its file check, so in the stored case p2.png, mapped to /nowhere.png,
    // counts as missing and Marc loses his photo.
    return path == u"/media/p1.png"_s;
}

} // namespace

TEST(BirthdayBoardForm, OpensAndSavesThePlayerSettingsAndPhotos)
{
    // "none" in files means the saved item has no _legalFiles entry at all, not an empty map.
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        bool round;
        std::function<void(BirthdayBoardForm &)> change;
        QStringList peopleAtOpening;
        QString yearStyleAtOpening;
        QString rawType;
        QString settings;
        QString files;
    };
    // In the stored case the nameless entry and 31 April are dropped and Marc (1/2) sorts before
    // Zoé (5/5). showAge turns into the year style "age", and "nope" becomes "first". The blank
    // message takes the default, "zzz" is kept, and old.png leaves the file map. In the last case
    // a stored "year" wins over showAge, and since nobody has a photo the file map disappears.
    const Case cases[] = {
        {"new flat board, one person added",
         std::nullopt,
         false,
         [](BirthdayBoardForm &f) { f.people = {person(u"Léa"_s, 7, 11)}; },
         {},
         u"none"_s,
         u"birthdays"_s,
         uR"({"people":[{"name":"Léa","day":7,"month":11}],"message":"Toute l'équipe vous souhaite une belle journée","weekend":true,"nameStyle":"first","yearStyle":"none","bg":"#EFE7FF"})"_s,
         u"none"_s},
        {"stored board: sorted, photos only when listed and there, older age switch, unknown "
         "keys kept, blank message",
         test::infoModule(
             u"birthdays"_s,
             R"({"people":[{"name":"Zoé","day":5,"month":5,"photo":"p1.png"},
                           {"name":"Marc","day":1,"month":2,"photo":"p2.png"},
                           {"name":"","day":1,"month":2},{"name":"Paul","day":31,"month":4}],
                 "showAge":true,"nameStyle":"nope","zzz":[1],"message":"  "})",
             R"({"_legalFiles":{"p1.png":"/media/p1.png","p2.png":"/nowhere.png","old.png":"/x"}})"),
         false,
         {},
         {u"Marc"_s, u"Zoé"_s},
         u"age"_s,
         u"birthdays"_s,
         uR"({"people":[{"name":"Marc","day":1,"month":2},{"name":"Zoé","day":5,"month":5,"photo":"p1.png"}],"showAge":true,"nameStyle":"first","zzz":[1],"message":"Toute l'équipe vous souhaite une belle journée","weekend":true,"yearStyle":"age","bg":"#EFE7FF"})"_s,
         uR"({"p1.png":"/media/p1.png"})"_s},
        {"round board with its own message, colour, year and weekend rule",
         std::nullopt,
         true,
         [](BirthdayBoardForm &f) {
             // The photo and its path are both set, so the save writes a.png into the file map;
             // the message is trimmed to "Bravo" and the colour is written as #112233.
             BirthdayEntry ana = person(u"Ana"_s, 2, 3);
             ana.year = 1990;
             ana.photo = u"a.png"_s;
             ana.photoPath = u"/media/a.png"_s;
             f.people = {ana};
             f.message = u"  Bravo  "_s;
             f.weekend = false;
             f.yearStyle = u"year"_s;
             f.bg = QColor(0x11, 0x22, 0x33);
         },
         {},
         u"none"_s,
         u"round_birthdays"_s,
         uR"({"people":[{"name":"Ana","day":2,"month":3,"year":1990,"photo":"a.png"}],"message":"Bravo","weekend":false,"nameStyle":"first","yearStyle":"year","bg":"#112233"})"_s,
         uR"({"a.png":"/media/a.png"})"_s},
        {"edited board whose people have no photo keeps no file",
         test::infoModule(
             u"birthdays"_s,
             R"({"people":[{"name":"Paul","day":1,"month":1}],"yearStyle":"year","showAge":true})",
             R"({"_legalFiles":{"old.png":"/x"}})"),
         false,
         {},
         {u"Paul"_s},
         u"year"_s,
         u"birthdays"_s,
         uR"({"people":[{"name":"Paul","day":1,"month":1}],"yearStyle":"year","showAge":true,"message":"Toute l'équipe vous souhaite une belle journée","weekend":true,"nameStyle":"first","bg":"#EFE7FF"})"_s,
         u"none"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BirthdayBoardForm form = BirthdayBoardForm::read(c.initial, c.round, stillThere);
        QStringList names;
        for (const BirthdayEntry &entry : form.people)
            names.append(entry.name);
        EXPECT_EQ(names, c.peopleAtOpening);
        // Checked before the edits: a new board opens with nobody and cannot be saved until
        // someone is added.
        EXPECT_EQ(form.canSave(), !c.peopleAtOpening.isEmpty());
        EXPECT_EQ(form.yearStyle, c.yearStyleAtOpening);
        if (c.change) c.change(form);

        // The settings as opened, or an empty map for a new board, are handed to save next to the
        // edited item.
        const ModuleSettings opened(c.initial ? InfoItem::moduleConfig(*c.initial)
                                              : Json::object());
        const PlaylistItem item = form.save(test::dummyApiKeys(), opened, 20, c.initial);
        EXPECT_EQ(item.rawType, c.rawType);
        EXPECT_EQ(item.durationSec, 20);
        EXPECT_EQ(QString::fromStdString(InfoItem::moduleConfig(item).dump()), c.settings);
        const Json *files = json::find(item.extra, "_legalFiles");
        EXPECT_EQ(files ? QString::fromStdString(files->dump()) : u"none"_s, c.files);
    }
}
