// The door sign's form: how a stored map reads, when it can be saved, and the exact map a save
// gives.
#include "models/modules/door_sign_form.h"
#include "models/modules/service_item.h"
#include "support/playlist_item_fixtures.h"
#include "support/qstring_printers.h"
#include "support/service_module_item.h"

#include <gtest/gtest.h>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

PlaylistItem storedSign(const char *door)
{
    // Builds a door_sign service item whose stored configuration is the given JSON.
    return test::serviceModule(u"door_sign"_s, door);
}

TEST(DoorSignForm, StoredMapReadThenSavedBack)
{
    // The stored email carries trailing blanks, and presence, code and an unknown custom key are
    // set, so the cases can show what a save trims, drops or keeps.
    const char *ms365Sign =
        R"({"name":"Léa","calendarId":"lea@mairie.example","provider":"ms365","email":"ms365site:o9  ","key":"K9","presence":true,"code":"1234","custom":{"a":1}})";
    // The account the picker would offer: the trimmed stored email with the same key.
    const Ms365AccountPair pair{u"ms365site:o9"_s, u"K9"_s};
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(DoorSignForm &)> change;
        // The saved map; none when the form cannot be saved.
        std::optional<const char *> saved;
    };
    // Keys that were stored and kept come first in their stored order. Keys the form adds, such as
    // the defaults showLogo, buttons, busyLabel "Occupée" and theme "light", are appended after
    // them.
    const Case cases[] = {
        {"a new sign with a name only", std::nullopt,
         [](DoorSignForm &f) { f.name = u"  Camille Martin "_s; },
         R"({"name":"Camille Martin","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"})"},
        {"blank name", std::nullopt, [](DoorSignForm &f) { f.name = u"   "_s; }, std::nullopt},
        {"code of three digits", storedSign(R"({"name":"A"})"),
         [](DoorSignForm &f) {
             // With the code switched on, three digits cannot be saved. Four digits can, and so
             // can the stored "1234" below, while nine digits cannot.
             f.useCode = true;
             f.code = u"123"_s;
         },
         std::nullopt},
        {"code with a blank before it", storedSign(R"({"name":"A"})"),
         [](DoorSignForm &f) {
             f.useCode = true;
             // The leading blank is trimmed before the code is checked, and leading zeros survive
             // because the code is text.
             f.code = u" 0042"_s;
         },
         R"({"name":"A","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light","code":"0042"})"},
        {"stored code of nine digits",
         storedSign(R"({"name":"A","code":"123456789"})"),
         {},
         std::nullopt},
        {"an invalid code counts with the buttons off", storedSign(R"({"name":"A","code":"12"})"),
         [](DoorSignForm &f) { f.buttons = false; }, std::nullopt},
        {"code switched off", storedSign(R"({"name":"A","code":"1234"})"),
         [](DoorSignForm &f) { f.useCode = false; },
         R"({"name":"A","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"})"},
        {"no provider drops the calendar and presence", storedSign(ms365Sign),
         [](DoorSignForm &f) { f.provider = DoorSignForm::none(); },
         R"({"name":"Léa","code":"1234","custom":{"a":1},"showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"})"},
        {"Microsoft 365 without an organisation", storedSign(ms365Sign), {}, std::nullopt},
        {"Microsoft 365 with its organisation, presence off", storedSign(ms365Sign),
         [pair](DoorSignForm &f) {
             // Choosing the organisation's account is what lets a Microsoft 365 sign be saved. The
             // email is then written trimmed.
             f.account = pair;
             // Turning presence off removes the presence key altogether, rather than writing
             // false.
             f.presence = false;
         },
         R"({"name":"Léa","calendarId":"lea@mairie.example","provider":"ms365","email":"ms365site:o9","key":"K9","code":"1234","custom":{"a":1},"showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"})"},
        {"Google takes the settings' account", storedSign(ms365Sign),
         [](DoorSignForm &f) { f.provider = DoorSignForm::google(); },
         R"({"name":"Léa","calendarId":"lea@mairie.example","provider":"google","email":"dummy@sa.example","key":"dummy-pem","code":"1234","custom":{"a":1},"showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"})"},
        {"Google with a blank calendar", storedSign(R"({"name":"A"})"),
         [](DoorSignForm &f) {
             f.provider = DoorSignForm::google();
             // A calendar of blanks counts as none, and Google needs a calendar before it can
             // save.
             f.calendarId = u"   "_s;
         },
         std::nullopt},
        {"values of the wrong type and unknown words read as the defaults",
         storedSign(
             R"({"name":"B","role":" Accueil ","service":"","showLogo":"false","buttons":false,"busyLabel":"Occupé","theme":"dark","presence":"true","calendarId":"b@mairie.example","provider":"outlook"})"),
         {},
         R"({"name":"B","role":"Accueil","showLogo":true,"buttons":false,"busyLabel":"Occupé","theme":"dark","calendarId":"b@mairie.example","provider":"google","email":"dummy@sa.example","key":"dummy-pem"})"},
    };
    // A value of the wrong type, such as the string "false" for showLogo or "true" for presence,
    // reads as the default. An unknown provider reads as Google, which then takes the settings'
    // account. The role is trimmed and an empty service is dropped.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DoorSignForm form = DoorSignForm::read(c.initial);
        if (c.change) c.change(form);
        // canSave must agree with the table: no expected map means the form refuses.
        ASSERT_EQ(form.canSave(), c.saved.has_value());
        if (!c.saved) continue;
        const PlaylistItem item = form.save(test::dummyApiKeys(), 120, c.initial);
        // The expected text is parsed and dumped again, so only key order and values count, not
        // spacing.
        EXPECT_EQ(ServiceItem::serviceConfig(item).dump(), Json::parse(*c.saved).dump());
    }
}

TEST(DoorSignForm, StoredCredentialsAreTrimmedForThePicker)
{
    const DoorSignForm form = DoorSignForm::read(storedSign(
        R"({"name":"A","calendarId":"a@b","provider":"ms365","email":" ms365site:o9 ","key":" K9"})"));
    // The stored email is trimmed for the picker, but the stored key is kept exactly as stored,
    // leading blank included.
    EXPECT_EQ(form.provider, DoorSignForm::ms365());
    EXPECT_EQ(form.storedEmail, u"ms365site:o9"_s);
    EXPECT_EQ(form.storedKey, u" K9"_s);
}

} // namespace
} // namespace vp
