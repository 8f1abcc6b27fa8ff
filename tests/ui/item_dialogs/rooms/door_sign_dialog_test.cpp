// The door sign dialog on fake services and the fake maker's service: how a stored sign is read,
// when the form can be saved, the settings map the player gets, the Microsoft 365 pair and the
// Google account line.
#include "app_services.h"
#include "models/modules/service_item.h"
#include "support/fake_clipboard.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "support/room_dialog_fixture.h"
#include "ui/item_dialogs/rooms/door_sign_dialog.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"
#include "ui/item_dialogs/rooms/service_account_line.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using Steps = std::function<void(test::ItemDialogDriver &)>;

// A stored sign with `door` as its settings and one key of `extra` the dialog does not know.
PlaylistItem storedSign(const char *door, int seconds = 120)
{
    // serviceModuleItem gets empty ApiKeys and the door JSON. `seconds` is the durationSec that
    // every edited case expects back as 120.
    PlaylistItem item =
        serviceModuleItem(ApiKeys{}, Json::parse(door), seconds, std::nullopt, u"door_sign"_s);
    // A fixed id lets the edited cases check that saving keeps it, while new signs save an empty
    // id.
    item.id = u"sign-1"_s;
    // The door settings are also put in extra under "door", the same key the saved JSON shows them
    // under.
    item.extra["door"] = Json::parse(door);
    // Every expected JSON of an edited sign still carries "note":"kept", so these cases show that
    // a save carries unknown keys through.
    item.extra["note"] = "kept";
    return item;
}

// Finds a SwitchRow by object name and clicks its toggle, as a user would.
void flip(test::ItemDialogDriver &d, const QString &name)
{
    d.find<SwitchRow>(name)->toggle()->click();
}

class DoorSignDialogTest : public test::RoomDialogFixture
{
  protected:
    // Opens the dialog directly rather than through the kind registry. The fixture's context is
    // copied first and `initial` is captured by value, so the lambda holds its own copies.
    void open(test::ItemDialogDriver &driver, std::optional<PlaylistItem> initial)
    {
        const ItemDialogContext c = context();
        driver.open(
            [c, initial](QWidget *window) { return DoorSignDialog::show(window, c, initial); });
    }

    // Each case below tells a rejected form from an accepted one only by this button's enabled
    // state.
    bool saveEnabled(test::ItemDialogDriver &driver)
    {
        return driver.find<QPushButton>(u"saveButton"_s)->isEnabled();
    }
};

TEST_F(DoorSignDialogTest, TitlesAndTheOneSaveLabel)
{
    // Both modes open through the kind registry. A new sign defaults its duration to 3600 seconds,
    // a stored one shows the 120 from storedSign, and both use the same save label.
    const std::pair<std::optional<PlaylistItem>, QString> modes[] = {
        {std::nullopt, u"Plaque de porte"_s},
        {storedSign(R"({"name":"A"})"), u"Modifier la plaque de porte"_s},
    };
    for (const auto &[initial, title] : modes) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::doorSign, initial);
        EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), title);
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
        EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(),
                  initial ? u"120"_s : u"3600"_s);
        // Cancel must close with no item in either mode.
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

// Each case opens a sign, acts as a user, and either finds the save button off or compares the
// saved item as the player receives it.
TEST_F(DoorSignDialogTest, EdgeCasesSaveTheExactSettings)
{
    // The email has trailing blanks and there is an unknown key "custom". Pressing Aucun drops
    // calendarId, provider, email, key and presence but keeps name, code and custom. Google swaps
    // email and key for the settings account and drops presence. Left unchanged, the email only
    // loses its trailing blanks.
    const char *ms365Sign =
        R"({"name":"Léa","calendarId":"lea@mairie.example","provider":"ms365","email":"ms365site:o9  ","key":"K9","presence":true,"code":"1234","custom":{"a":1}})";
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        Steps act;
        // The player's JSON of the saved item; none when the save button must be off.
        std::optional<const char *> expected;
    };
    // Types a padded name and then runs any further steps. Each new-sign case that saves expects
    // the name trimmed to "Camille Martin".
    const auto named = [](Steps more = {}) -> Steps {
        return [more](test::ItemDialogDriver &d) {
            d.type(u"nameField"_s, u"  Camille Martin "_s);
            if (more) more(d);
        };
    };
    const auto duration = [](QString text) -> Steps {
        return [text](test::ItemDialogDriver &d) { d.type(u"durationField"_s, text); };
    };
    // The code switch is turned on before typing, since codeField is hidden until then.
    const auto code = [](QString text) -> Steps {
        return [text](test::ItemDialogDriver &d) {
            flip(d, u"useCodeSwitch"_s);
            d.type(u"codeField"_s, text);
        };
    };
    // Durations: "10" is kept, while "9" saves the default 3600. Codes: "123" and a stored
    // nine-digit code turn save off, while " 0042" saves as "0042", trimmed and with its leading
    // zeros kept as text. Reading a stored sign trims "role" and drops an empty "service". It
    // reads the string "false" for showLogo as true and drops the string presence, and reads the
    // unknown provider "outlook" as google with the settings account.
    const Case
        cases[] =
            {
                {"new sign with a name only", std::nullopt, named(),
                 R"({"id":"","type":"door_sign","door":{"name":"Camille Martin","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"durationSec":3600})"},
                {"blank name", std::nullopt,
                 [](test::ItemDialogDriver &d) { d.type(u"nameField"_s, u"   "_s); }, std::nullopt},
                {"duration 10", std::nullopt, named(duration(u"10"_s)),
                 R"({"id":"","type":"door_sign","door":{"name":"Camille Martin","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"durationSec":10})"},
                {"duration 9", std::nullopt, named(duration(u"9"_s)),
                 R"({"id":"","type":"door_sign","door":{"name":"Camille Martin","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"durationSec":3600})"},
                {"code 123", std::nullopt, named(code(u"123"_s)), std::nullopt},
                {"code 0042", std::nullopt, named(code(u" 0042"_s)),
                 R"({"id":"","type":"door_sign","door":{"name":"Camille Martin","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light","code":"0042"},"durationSec":3600})"},
                {"stored code of nine digits", storedSign(R"({"name":"A","code":"123456789"})"),
                 [](test::ItemDialogDriver &) {}, std::nullopt},
                {"buttons off, invalid code", std::nullopt, named([](test::ItemDialogDriver &d) {
                     // The code is still checked with the buttons off, so an invalid one keeps
                     // save off even though its switch is then hidden.
                     flip(d, u"useCodeSwitch"_s);
                     d.type(u"codeField"_s, u"12"_s);
                     flip(d, u"buttonsSwitch"_s);
                 }),
                 std::nullopt},
                {"buttons off, valid code", std::nullopt, named([](test::ItemDialogDriver &d) {
                     // With the buttons off, a valid code is still saved next to "buttons":false.
                     flip(d, u"useCodeSwitch"_s);
                     d.type(u"codeField"_s, u"98765"_s);
                     flip(d, u"buttonsSwitch"_s);
                 }),
                 R"({"id":"","type":"door_sign","door":{"name":"Camille Martin","showLogo":true,"buttons":false,"busyLabel":"Occupée","theme":"light","code":"98765"},"durationSec":3600})"},
                {"code switched off", storedSign(R"({"name":"A","code":"1234"})"),
                 [](test::ItemDialogDriver &d) { flip(d, u"useCodeSwitch"_s); },
                 R"({"id":"sign-1","type":"door_sign","door":{"name":"A","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"note":"kept","durationSec":120})"},
                {"provider Aucun drops the calendar", storedSign(ms365Sign),
                 [](test::ItemDialogDriver &d) { d.press(u"providerNone"_s); },
                 R"({"id":"sign-1","type":"door_sign","door":{"name":"Léa","code":"1234","custom":{"a":1},"showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"note":"kept","durationSec":120})"},
                {"Microsoft 365 to Google", storedSign(ms365Sign),
                 [](test::ItemDialogDriver &d) { d.press(u"providerGoogle"_s); },
                 R"({"id":"sign-1","type":"door_sign","door":{"name":"Léa","calendarId":"lea@mairie.example","provider":"google","email":"robot@service.example","key":"DUMMY-PRIVATE-KEY","code":"1234","custom":{"a":1},"showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"note":"kept","durationSec":120})"},
                {"unchanged Microsoft 365 before the picker reports", storedSign(ms365Sign),
                 [](test::ItemDialogDriver &) {},
                 R"({"id":"sign-1","type":"door_sign","door":{"name":"Léa","calendarId":"lea@mairie.example","provider":"ms365","email":"ms365site:o9","key":"K9","presence":true,"code":"1234","custom":{"a":1},"showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"note":"kept","durationSec":120})"},
                {"Microsoft 365 presence off", storedSign(ms365Sign),
                 [](test::ItemDialogDriver &d) { flip(d, u"presenceSwitch"_s); },
                 R"({"id":"sign-1","type":"door_sign","door":{"name":"Léa","calendarId":"lea@mairie.example","provider":"ms365","email":"ms365site:o9","key":"K9","code":"1234","custom":{"a":1},"showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"note":"kept","durationSec":120})"},
                // Blanks around a stored pair are dropped, as the meeting room does, so
                // that the player still reads it as Microsoft 365's.
                {"Microsoft 365 pair stored with a leading blank",
                 storedSign(
                     R"({"name":"Léa","calendarId":"lea@mairie.example","provider":"ms365","email":" ms365site:o9","key":"K9"})"),
                 [](test::ItemDialogDriver &) {}, R"({"id":"sign-1","type":"door_sign","door":{"name":"Léa","calendarId":"lea@mairie.example","provider":"ms365","email":"ms365site:o9","key":"K9","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light"},"note":"kept","durationSec":120})"},
                {"Microsoft 365 without a pair",
                 storedSign(R"({"name":"A","calendarId":"a@b","provider":"ms365"})"),
                 [](test::ItemDialogDriver &) {}, std::nullopt},
                {"Google credentials from the settings", std::nullopt,
                 named([](test::ItemDialogDriver &d) {
                     d.press(u"providerGoogle"_s);
                     d.type(u"calendarIdField"_s, u"  agenda-camille  "_s);
                 }),
                 R"({"id":"","type":"door_sign","door":{"name":"Camille Martin","showLogo":true,"buttons":true,"busyLabel":"Occupée","theme":"light","calendarId":"agenda-camille","provider":"google","email":"robot@service.example","key":"DUMMY-PRIVATE-KEY"},"durationSec":3600})"},
                {"Google with a blank calendar", std::nullopt, named([](test::ItemDialogDriver &d) {
                     d.press(u"providerGoogle"_s);
                     d.type(u"calendarIdField"_s, u"   "_s);
                 }),
                 std::nullopt},
                // Stored values of the wrong type or unknown words read as the defaults.
                {"reading stored values",
                 storedSign(
                     R"({"name":"B","role":" Accueil ","service":"","showLogo":"false","buttons":false,"busyLabel":"Occupé","theme":"dark","presence":"true","calendarId":"b@mairie.example","provider":"outlook"})"),
                 [](test::ItemDialogDriver &) {},
                 R"({"id":"sign-1","type":"door_sign","door":{"name":"B","role":"Accueil","showLogo":true,"buttons":false,"busyLabel":"Occupé","theme":"dark","calendarId":"b@mairie.example","provider":"google","email":"robot@service.example","key":"DUMMY-PRIVATE-KEY"},"note":"kept","durationSec":120})"},
            };
    // Each case gets a fresh driver and dialog, so no case sees another's edits.
    for (const Case &c : cases) {
        test::ItemDialogDriver driver;
        open(driver, c.initial);
        c.act(driver);
        // ASSERT stops at the first case whose save state is wrong, before any saved item is
        // compared.
        ASSERT_EQ(saveEnabled(driver), c.expected.has_value()) << c.name;
        // A rejected form is cancelled and its result collected, so the dialog is closed before
        // the next case opens.
        if (!c.expected) {
            driver.press(u"cancelButton"_s);
            driver.result();
            continue;
        }
        // Both sides are parsed and dumped through Json, so the spacing of the expected literal
        // does not matter.
        EXPECT_EQ(saved(driver).dump(), Json::parse(*c.expected).dump()) << c.name;
    }
}

TEST_F(DoorSignDialogTest, RowsFollowTheProviderAndTheSwitches)
{
    // A new sign starts on provider Aucun, so the calendar area stays hidden until a provider is
    // chosen.
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    const auto shown = [&](const QString &name) { return driver.find<QWidget>(name)->isVisible(); };
    EXPECT_FALSE(shown(u"calendarArea"_s));
    EXPECT_TRUE(driver.find<ChoiceChip>(u"providerNone"_s)->isSelected());
    // Pressing the selected chip keeps it.
    driver.press(u"providerNone"_s);
    EXPECT_TRUE(driver.find<ChoiceChip>(u"providerNone"_s)->isSelected());
    // The busy-label chips behave the same way: pressing one selects it.
    driver.press(u"busyLabelFeminine"_s);
    EXPECT_TRUE(driver.find<ChoiceChip>(u"busyLabelFeminine"_s)->isSelected());

    // Microsoft 365 shows the person's-address label, an organisation picker and the presence
    // switch, and hides the service account line. Google reverses each of these.
    driver.press(u"providerMs365"_s);
    EXPECT_TRUE(shown(u"calendarArea"_s));
    EXPECT_EQ(driver.find<QLabel>(u"calendarIdLabel"_s)->text(),
              u"Adresse e-mail de la personne"_s);
    EXPECT_TRUE(driver.dialog()->findChild<Ms365OrganisationPicker *>());
    EXPECT_TRUE(shown(u"presenceSwitch"_s));
    EXPECT_FALSE(shown(u"serviceAccountLine"_s));
    driver.press(u"providerGoogle"_s);
    EXPECT_EQ(driver.find<QLabel>(u"calendarIdLabel"_s)->text(),
              u"Identifiant de l’agenda Google"_s);
    // Leaving Microsoft 365 removes the picker from the dialog, not just hides it.
    EXPECT_FALSE(driver.dialog()->findChild<Ms365OrganisationPicker *>());
    EXPECT_FALSE(shown(u"presenceSwitch"_s));
    EXPECT_TRUE(shown(u"serviceAccountLine"_s));

    // The code field stays hidden until its switch is on.
    EXPECT_TRUE(shown(u"useCodeSwitch"_s));
    EXPECT_FALSE(shown(u"codeField"_s));
    flip(driver, u"useCodeSwitch"_s);
    auto *code = driver.find<QLineEdit>(u"codeField"_s);
    EXPECT_TRUE(code->isVisible());
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    // Typing "12a345678901" gives "12345678". The letter is refused and input stops at eight
    // digits, which the counter shows as 8/8.
    QTest::keyClicks(code, u"12a345678901"_s);
    EXPECT_EQ(code->text(), u"12345678"_s);
    EXPECT_EQ(driver.find<QLabel>(u"codeCounter"_s)->text(), u"8/8"_s);
    // Turning the buttons off hides the code switch. Turning them on again shows that both the
    // switch state and the typed code were kept.
    flip(driver, u"buttonsSwitch"_s);
    EXPECT_FALSE(shown(u"useCodeSwitch"_s));
    flip(driver, u"buttonsSwitch"_s);
    EXPECT_TRUE(driver.find<SwitchRow>(u"useCodeSwitch"_s)->isOn());
    EXPECT_EQ(code->text(), u"12345678"_s);
    // Cancelling and collecting the result closes the dialog before the test ends.
    driver.press(u"cancelButton"_s);
    driver.result();
}

TEST_F(DoorSignDialogTest, CopyAddressOnlyWhenTheSettingHasOne)
{
    // The fake clipboard is emptied first, so the checks below see only this test's copies.
    test::fakeClipboard(*services).copied.clear();
    {
        test::ItemDialogDriver driver;
        open(driver, std::nullopt);
        driver.press(u"providerGoogle"_s);
        auto *line = driver.find<ServiceAccountLine>(u"serviceAccountLine"_s);
        // The address itself is not shown.
        EXPECT_EQ(
            line->text()->text(),
            u"Partagez l’agenda (lecture des détails) avec le compte de service de l’appli :"_s);
        EXPECT_EQ(line->copyButton()->text(), u"Copier l’adresse"_s);
        // Copying puts the settings account's address on the clipboard and shows a snack bar in
        // the dialog's window.
        line->copyButton()->click();
        EXPECT_EQ(test::fakeClipboard(*services).copied, QStringList{u"robot@service.example"_s});
        auto *snack = driver.window()->findChild<SnackBar *>();
        ASSERT_TRUE(snack);
        EXPECT_EQ(snack->text(), u"Adresse copiée."_s);
        driver.press(u"cancelButton"_s);
        driver.result();
    }
    // With no address in the settings, the line shows the missing-address text for the default
    // settings path. Its copy button is disabled, so a click copies nothing.
    services->apiKeys.calendarServiceAccountEmail.clear();
    test::fakeClipboard(*services).copied.clear();
    test::ItemDialogDriver driver;
    open(driver, std::nullopt);
    driver.press(u"providerGoogle"_s);
    auto *line = driver.find<ServiceAccountLine>(u"serviceAccountLine"_s);
    EXPECT_EQ(line->text()->text(), ServiceAccountLine::missingText(ApiKeys::defaultPath()));
    EXPECT_FALSE(line->copyButton()->isEnabled());
    line->copyButton()->click();
    EXPECT_TRUE(test::fakeClipboard(*services).copied.isEmpty());
    driver.press(u"cancelButton"_s);
    driver.result();
}

} // namespace
} // namespace vp
