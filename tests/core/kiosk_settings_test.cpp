// The ticket kiosk's settings: how a stored map reads, and the exact map saved back onto it.
#include "models/legal/kiosk_settings.h"
#include "models/players/device.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Each case parses a stored map, reads it, applies an optional change and writes onto that same
// map, which is how keys the settings don't know, such as "custom", reach the saved map. The
// second case shows the read: values of the wrong type read as defaults, "DARK" is no theme, and
// services are trimmed with blanks and non-texts dropped.
TEST(KioskSettingsTest, StoredMapReadThenSavedBack)
{
    struct Case
    {
        const char *name;
        const char *stored;
        std::function<void(KioskSettings &)> change;
        const char *saved;
    };
    const Case cases[] = {
        {"a new kiosk",
         "{}",
         {},
         R"({"askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"})"},
        {"values of the wrong type read as their defaults; unknown keys kept",
         R"({"askName":"false","print":0,"qr":false,"askService":"true","services":[" Accueil ","",3,"  ","Caisse"],"theme":"DARK","title":5,"header":["x"],"server":"salle","custom":{"a":1}})",
         {},
         R"({"askName":true,"print":true,"qr":false,"askService":false,"services":["Accueil","Caisse"],"theme":"light","custom":{"a":1}})"},
        {"the question needs a service",
         R"({"askService":true})",
         {},
         R"({"askService":false,"askName":true,"print":true,"qr":true,"services":[],"theme":"light"})"},
        {"the question with a service, services kept with the question off",
         R"({"askService":true,"services":["A"]})",
         [](KioskSettings &s) {
             // With only {"askService":true} the question reads as off; here a service exists, so
             // it holds, and turning it off still keeps the services saved.
             EXPECT_TRUE(s.askService);
             s.askService = false;
         },
         R"({"askService":false,"services":["A"],"askName":true,"print":true,"qr":true,"theme":"light"})"},
        {"network to USB: the address goes, the printer name stays",
         R"({"printerIp":"192.168.1.50","printerName":"EPSON TM","theme":"dark"})",
         [](KioskSettings &s) {
             // Network mode reads as on because "printerIp" is present; turning it off drops
             // "printerIp" from the saved map but keeps "printerName".
             EXPECT_TRUE(s.network);
             s.network = false;
         },
         R"({"printerName":"EPSON TM","theme":"dark","askName":true,"print":true,"qr":true,"askService":false,"services":[]})"},
        {"network mode from an address of blanks; blanks saved as nothing",
         R"({"printerIp":"   ","printerName":"EPSON TM"})",
         [](KioskSettings &s) { EXPECT_TRUE(s.network); },
         R"({"askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"})"},
        {"texts trimmed, blank ones removed",
         R"({"title":"Avant","header":"Mairie","footer":"Merci"})",
         [](KioskSettings &s) {
             s.title = u"  Bienvenue  "_s;
             // On write every text is trimmed and a blank one removed, even over a stored value:
             // "header" goes, "title" becomes "Bienvenue", and the footer's inner line break
             // stays.
             s.header = u"   "_s;
             s.footer = u" Merci\nÀ bientôt "_s;
             s.network = true;
             s.printerIp = u" 192.168.1.50:9101 "_s;
         },
         R"({"title":"Bienvenue","footer":"Merci\nÀ bientôt","askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light","printerIp":"192.168.1.50:9101"})"},
        {"an unknown stored player is written back unchanged",
         R"({"server":{"deviceId":"gone","host":"10.0.0.9","port":8090,"name":"Salle","x":1}})",
         {},
         R"({"server":{"deviceId":"gone","host":"10.0.0.9","port":8090,"name":"Salle","x":1},"askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"})"},
        {"a player without a name, then this screen", R"({})",
         [](KioskSettings &s) {
             // A player without a name still writes "name" as an empty text.
             s.server = KioskSettings::serverOf(
                 Device{.id = u"p2"_s, .name = {}, .ip = u"192.168.1.20"_s, .port = 8091});
         },
         R"({"askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light","server":{"deviceId":"p2","host":"192.168.1.20","port":8091,"name":""}})"},
        {"this screen removes the player", R"({"server":{"deviceId":"p1"}})",
         [](KioskSettings &s) { s.server.reset(); },
         R"({"askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json stored = Json::parse(c.stored);
        KioskSettings settings = KioskSettings::read(stored);
        // The change is empty for cases that only read and write back.
        if (c.change) c.change(settings);
        EXPECT_EQ(settings.write(stored), Json::parse(c.saved));
    }
}

TEST(KioskSettingsTest, ServiceListEdits)
{
    KioskSettings s;
    s.services = {u"A"_s, u"B"_s, u"C"_s};
    // " B " trims to a name already listed and "  " to nothing, so both adds fail; " D " adds "D",
    // giving A, B, C, D.
    EXPECT_FALSE(s.addService(u" B "_s));
    EXPECT_FALSE(s.addService(u"  "_s));
    EXPECT_TRUE(s.addService(u" D "_s));
    // Renaming refuses a blank name but not a duplicate: index 0 becomes a second "C", giving C,
    // B, C, D.
    EXPECT_TRUE(s.renameService(0, u"C"_s));
    EXPECT_FALSE(s.renameService(1, u" "_s));
    // The first entry cannot move up, nor the last one down; moving index 3 up gives C, B, D, C,
    // then moving index 0 down gives B, C, D, C.
    EXPECT_FALSE(s.moveService(0, -1));
    EXPECT_FALSE(s.moveService(3, 1));
    EXPECT_TRUE(s.moveService(3, -1));
    EXPECT_TRUE(s.moveService(0, 1));
    EXPECT_EQ(s.services, (QStringList{u"B"_s, u"C"_s, u"D"_s, u"C"_s}));
    // Removing index 3 leaves B, C, D, and a second removal at 3 is out of range.
    EXPECT_TRUE(s.removeService(3));
    EXPECT_FALSE(s.removeService(3));
    EXPECT_EQ(s.services, (QStringList{u"B"_s, u"C"_s, u"D"_s}));
}

} // namespace
} // namespace vp
