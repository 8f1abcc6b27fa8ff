// The clock dialog: how it opens, the still preview with its patterns, the save button that
// follows the pattern, and the `extra` settings it changes while keeping the others.
#include "app_services.h"
#include "support/fake_services.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/info/clock_item_dialog.h"
#include "ui/item_dialogs/info/clock_preview.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

class ClockItemDialogTest : public ::testing::Test
{
  protected:
    // The fixed time is 09:05:07 on 10 May 2026. Every expected preview text in these tests
    // (09:05, 09:05:07, the dated preset) is worked from it.
    void SetUp() override
    {
        // A Sunday.
        test::fakeClock(*services).set(QDateTime(QDate(2026, 5, 10), QTime(9, 5, 7)));
        registerItemDialogs(dialogs, *services);
    }

    // An empty `initial` opens the dialog for a new clock, which saves with an empty id. A stored
    // item opens it for editing.
    void open(std::optional<PlaylistItem> initial)
    {
        driver.openEntry(dialogs, KindId::clock, std::move(initial));
    }

    // `isVisible` is false when the widget or any of its ancestors is hidden, so this reports what
    // the user can actually see.
    bool shown(const QString &name) { return driver.find<QWidget>(name)->isVisible(); }
    bool canSave() { return driver.find<QPushButton>(u"saveButton"_s)->isEnabled(); }
    QString previewText() { return driver.find<QLabel>(u"clockPreviewText"_s)->text(); }
    // The index of the selected preset chip; -1 for none.
    int selectedPreset()
    {
        // Scans the three chips formatPreset0 to formatPreset2. If two are selected, the check
        // fails but the scan goes on and returns the last one found.
        int selected = -1;
        for (int i = 0; i < 3; ++i) {
            if (driver.find<ChoiceChip>(u"formatPreset%1"_s.arg(i))->isSelected()) {
                EXPECT_EQ(selected, -1) << "two chips selected";
                selected = i;
            }
        }
        return selected;
    }

    // Presses save and expects a result. When there is none, it returns a default item, so the
    // calling test goes on and reports its own failures.
    PlaylistItem saved()
    {
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        EXPECT_TRUE(item);
        return item.value_or(PlaylistItem{});
    }

    // The services are built when the fixture is constructed, before `SetUp` runs, so `SetUp` can
    // reach the fake clock and register the dialogs against them.
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    test::ItemDialogDriver driver;
};

// Every stored clock shares the id h1 and the two colours. The tests can then check that a save
// leaves them untouched. `extra` is given as JSON text.
PlaylistItem storedClock(const QString &style, const QString &format, const char *extra)
{
    PlaylistItem item = PlaylistItem::clock({.id = u"h1"_s,
                                             .durationSec = 12,
                                             .bgColor = u"#202020"_s,
                                             .textColor = u"#FAFAFA"_s,
                                             .format = format,
                                             .clockStyle = style});
    item.extra = Json::parse(extra);
    return item;
}

TEST_F(ClockItemDialogTest, ANewClockIsDigitalOnTheFirstPreset)
{
    open(std::nullopt);
    EXPECT_TRUE(driver.find<QToolButton>(u"styleDigital"_s)->isChecked());
    EXPECT_EQ(selectedPreset(), 0);
    EXPECT_FALSE(shown(u"formatField"_s));
    EXPECT_EQ(driver.find<QPushButton>(u"customFormatToggle"_s)->text(),
              u"Format personnalisé (avancé)"_s);
    EXPECT_FALSE(shown(u"analogOptions"_s));
    EXPECT_EQ(driver.find<ColorPickerField>(u"textColor"_s)->text(), u"Couleur du texte"_s);
    // Preset 0 shows only hours and minutes, so 09:05:07 is written as 09:05.
    EXPECT_EQ(previewText(), u"09:05"_s);
    EXPECT_EQ(driver.find<ClockPreview>(u"clockPreview"_s)->height(), ClockPreview::kDigitalHeight);

    // Details start on for a new clock, shown once the style is analog.
    driver.press(u"styleAnalog"_s);
    // Unlike a stored clock with no `clockDetails` key, a new clock starts with details on.
    EXPECT_TRUE(driver.find<SwitchRow>(u"detailsSwitch"_s)->isOn());
    EXPECT_TRUE(shown(u"clockLabelField"_s));
    EXPECT_TRUE(driver.find<ChoiceChip>(u"numeralsChip_all"_s)->isSelected());
    EXPECT_EQ(driver.find<ColorPickerField>(u"textColor"_s)->text(),
              u"Couleur du cadran/aiguilles"_s);
    EXPECT_EQ(driver.find<ClockPreview>(u"clockPreview"_s)->height(), ClockPreview::kAnalogHeight);
    // The clock goes back to digital before saving, so the item below is saved as a digital clock.
    driver.press(u"styleDigital"_s);

    // The defaults are: 8 seconds, black background, white text and the first preset's HH:mm.
    // `clockNumerals` is written even for a digital clock, while no `clockDetails` key appears.
    const PlaylistItem item = saved();
    EXPECT_EQ(
        item.toJson(services->apiKeys).dump(),
        Json::parse(
            R"({"id":"","type":"clock","clockNumerals":"all","durationSec":8,"format":"HH:mm","bgColor":"#000000","textColor":"#FFFFFF"})")
            .dump());
}

TEST_F(ClockItemDialogTest, OpeningStoredClocks)
{
    // `preset` is the expected chip index (-1 for none), `freeShown` tells whether the free
    // pattern field is visible in digital style, and `numeralsChip` names the chip expected to be
    // selected.
    struct Case
    {
        const char *name;
        PlaylistItem initial;
        int preset;
        bool freeShown;
        bool analog;
        const char *numeralsChip;
        bool details;
        QString label;
    };
    // A stored pattern matches a preset only when it is exactly equal, so a trailing space is not
    // enough. Style, numerals and details are read strictly: "Analog", "ROMAN" and the string
    // "true" fall back to the defaults. A label that is not a string, and a message stored as a
    // number, both open as empty fields.
    const Case cases[] = {
        {"own pattern", storedClock(u"digital"_s, u"H'h'mm"_s, "{}"), -1, true, false,
         "numeralsChip_all", false, u""_s},
        {"pattern with blanks is not a preset", storedClock(u"digital"_s, u"HH:mm "_s, "{}"), -1,
         true, false, "numeralsChip_all", false, u""_s},
        {"date preset", storedClock(u"digital"_s, u"EEEE d MMMM 'à' HH:mm"_s, "{}"), 2, false,
         false, "numeralsChip_all", false, u""_s},
        {"analog with settings",
         storedClock(
             u"analog"_s, u"HH:mm:ss"_s,
             R"({"clockNumerals":"roman","clockDetails":true,"clockLabel":"Boutique","clockMessage":7})"),
         1, false, true, "numeralsChip_roman", true, u"Boutique"_s},
        {"details only when truly true",
         storedClock(u"Analog"_s, u"HH:mm"_s,
                     R"({"clockNumerals":"ROMAN","clockDetails":"true","clockLabel":["x"]})"),
         0, false, false, "numeralsChip_all", false, u""_s},
    };
    for (const Case &c : cases) {
        open(c.initial);
        EXPECT_EQ(driver.find<QToolButton>(u"styleAnalog"_s)->isChecked(), c.analog) << c.name;
        // Chips and the free field are checked in digital style, so an analog clock is switched
        // first.
        if (c.analog) driver.press(u"styleDigital"_s);
        EXPECT_EQ(selectedPreset(), c.preset) << c.name;
        EXPECT_EQ(shown(u"formatField"_s), c.freeShown) << c.name;
        // The free field holds the stored pattern whether it is shown or hidden.
        EXPECT_EQ(driver.find<QLineEdit>(u"formatField"_s)->text(), c.initial.format) << c.name;
        // Numerals, details, label and message are only reachable in analog style.
        driver.press(u"styleAnalog"_s);
        EXPECT_TRUE(driver.find<ChoiceChip>(QString::fromLatin1(c.numeralsChip))->isSelected())
            << c.name;
        EXPECT_EQ(driver.find<SwitchRow>(u"detailsSwitch"_s)->isOn(), c.details) << c.name;
        EXPECT_EQ(driver.find<QLineEdit>(u"clockLabelField"_s)->text(), c.label) << c.name;
        EXPECT_EQ(driver.find<QLineEdit>(u"clockMessageField"_s)->text(), u""_s) << c.name;
        // Cancelling returns no item. The same driver then opens the next case.
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

TEST_F(ClockItemDialogTest, ThePreviewWritesTheFixedTimeWithEachPreset)
{
    open(std::nullopt);
    // These are the three presets' outputs for 09:05:07 on Sunday 10 May 2026, the last one in
    // French day and month names.
    const QString texts[] = {u"09:05"_s, u"09:05:07"_s, u"dimanche 10 mai à 09:05"_s};
    for (int i = 0; i < 3; ++i) {
        driver.press(u"formatPreset%1"_s.arg(i));
        EXPECT_EQ(selectedPreset(), i);
        EXPECT_EQ(previewText(), texts[i]);
    }
    // The preview does not tick: it follows the clock only when the dialog redraws.
    test::fakeClock(*services).set(QDateTime(QDate(2026, 5, 10), QTime(9, 6)));
    test::runQueuedEvents();
    EXPECT_EQ(previewText(), texts[2]);
    driver.press(u"formatPreset0"_s);
    EXPECT_EQ(previewText(), u"09:06"_s);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(ClockItemDialogTest, APatternICURefusesBlocksSavingUntilMended)
{
    // Three ways to mend the pattern: pick a preset, switch to analog style, or type a pattern
    // that is accepted.
    const std::function<void(test::ItemDialogDriver &)> mends[] = {
        [](test::ItemDialogDriver &d) { d.press(u"formatPreset1"_s); },
        [](test::ItemDialogDriver &d) { d.press(u"styleAnalog"_s); },
        [](test::ItemDialogDriver &d) { d.type(u"formatField"_s, u"H'h'"_s); },
    };
    for (const auto &mend : mends) {
        open(std::nullopt);
        driver.press(u"customFormatToggle"_s);
        EXPECT_TRUE(shown(u"formatField"_s));
        EXPECT_EQ(driver.find<QPushButton>(u"customFormatToggle"_s)->text(),
                  u"Masquer le format personnalisé"_s);
        // This pattern makes the preview read "Format invalide", clears every chip and disables
        // save.
        driver.type(u"formatField"_s, u"jj:mm"_s);
        EXPECT_EQ(previewText(), u"Format invalide"_s);
        EXPECT_EQ(selectedPreset(), -1);
        EXPECT_FALSE(canSave());
        mend(driver);
        EXPECT_TRUE(canSave());
        saved();
    }

    // An empty pattern writes nothing and may be saved: the item gets the first preset.
    open(std::nullopt);
    driver.press(u"customFormatToggle"_s);
    // A blank pattern is previewed as the blanks themselves. On save it falls back to HH:mm.
    driver.type(u"formatField"_s, u"   "_s);
    EXPECT_EQ(previewText(), u"   "_s);
    EXPECT_TRUE(canSave());
    EXPECT_EQ(saved().format, u"HH:mm"_s);

    // A chip puts its pattern in and hides the free field.
    open(std::nullopt);
    driver.press(u"customFormatToggle"_s);
    driver.type(u"formatField"_s, u"T"_s);
    // Choosing a chip replaces the typed "T" with the chip's pattern.
    driver.press(u"formatPreset2"_s);
    EXPECT_FALSE(shown(u"formatField"_s));
    EXPECT_EQ(driver.find<QLineEdit>(u"formatField"_s)->text(), u"EEEE d MMMM 'à' HH:mm"_s);
    EXPECT_EQ(saved().format, u"EEEE d MMMM 'à' HH:mm"_s);
}

TEST_F(ClockItemDialogTest, TheAnalogPreviewShowsTheDetailsColumn)
{
    open(std::nullopt);
    driver.press(u"styleAnalog"_s);
    // The label is trimmed and upper-cased for the title, so "  Chez Lou  " becomes "CHEZ LOU".
    // The date line starts with a capital: "Dimanche 10 mai".
    driver.type(u"clockLabelField"_s, u"  Chez Lou  "_s);
    driver.type(u"clockMessageField"_s, u"Bonne journée !"_s);
    EXPECT_TRUE(shown(u"clockPreviewDial"_s));
    EXPECT_FALSE(shown(u"clockPreviewText"_s));
    EXPECT_EQ(driver.find<QLabel>(u"clockPreviewTitle"_s)->text(), u"CHEZ LOU"_s);
    EXPECT_EQ(driver.find<QLabel>(u"clockPreviewTime"_s)->text(), u"09:05"_s);
    EXPECT_EQ(driver.find<QLabel>(u"clockPreviewDate"_s)->text(), u"Dimanche 10 mai"_s);
    EXPECT_EQ(driver.find<QLabel>(u"clockPreviewMessage"_s)->text(), u"Bonne journée !"_s);

    // Emptying the label hides only the title row. Turning details off then hides the whole
    // column.
    driver.type(u"clockLabelField"_s, u""_s);
    EXPECT_FALSE(shown(u"clockPreviewTitle"_s));
    driver.find<SwitchRow>(u"detailsSwitch"_s)->toggle()->click();
    EXPECT_FALSE(shown(u"clockPreviewDetails"_s));
    // Hidden, not cleared.
    EXPECT_FALSE(shown(u"clockMessageField"_s));
    EXPECT_EQ(driver.find<QLineEdit>(u"clockMessageField"_s)->text(), u"Bonne journée !"_s);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(ClockItemDialogTest, SavingChangesOnlyTheClocksOwnExtraKeys)
{
    // `_local` and `zoom` belong to no clock setting and must come through every save.
    // `clockDetails` and `clockLabel` are the clock's own keys that the cases change.
    const char *others =
        R"({"_local":"garde","zoom":1.5,"clockDetails":true,"clockLabel":"Ancien"})";
    const auto switchDetails = [](test::ItemDialogDriver &d) {
        d.find<SwitchRow>(u"detailsSwitch"_s)->toggle()->click();
    };
    struct Case
    {
        const char *name;
        PlaylistItem initial;
        std::function<void(test::ItemDialogDriver &)> act;
        const char *extra;
    };
    // In short: `clockNumerals` is always written. `clockDetails` is kept only for an analog clock
    // with details on. A blank label removes `clockLabel`. The message is trimmed, as in "  À
    // bientôt " becoming "À bientôt". A stored clock without `clockDetails` opens with details
    // off.
    const Case cases[] = {
        {"analog as stored", storedClock(u"analog"_s, u"HH:mm"_s, others),
         [](test::ItemDialogDriver &) {},
         R"({"_local":"garde","zoom":1.5,"clockDetails":true,"clockLabel":"Ancien","clockNumerals":"all"})"},
        {"analog, details off, title kept", storedClock(u"analog"_s, u"HH:mm"_s, others),
         switchDetails,
         R"({"_local":"garde","zoom":1.5,"clockLabel":"Ancien","clockNumerals":"all"})"},
        {"switched to digital", storedClock(u"analog"_s, u"HH:mm"_s, others),
         [](test::ItemDialogDriver &d) {
             d.press(u"numeralsChip_quarters"_s);
             d.type(u"clockMessageField"_s, u"  À bientôt "_s);
             d.press(u"styleDigital"_s);
         },
         R"({"_local":"garde","zoom":1.5,"clockLabel":"Ancien","clockNumerals":"quarters","clockMessage":"À bientôt"})"},
        {"digital with details stored", storedClock(u"digital"_s, u"HH:mm"_s, others),
         [](test::ItemDialogDriver &) {},
         R"({"_local":"garde","zoom":1.5,"clockLabel":"Ancien","clockNumerals":"all"})"},
        {"blank title removed", storedClock(u"analog"_s, u"HH:mm"_s, others),
         [](test::ItemDialogDriver &d) { d.type(u"clockLabelField"_s, u"   "_s); },
         R"({"_local":"garde","zoom":1.5,"clockDetails":true,"clockNumerals":"all"})"},
        {"details switched on again", storedClock(u"analog"_s, u"HH:mm"_s, R"({"zoom":2})"),
         [&](test::ItemDialogDriver &d) {
             EXPECT_FALSE(d.find<SwitchRow>(u"detailsSwitch"_s)->isOn());
             switchDetails(d);
         },
         R"({"zoom":2,"clockNumerals":"all","clockDetails":true})"},
    };
    for (const Case &c : cases) {
        open(c.initial);
        c.act(driver);
        const PlaylistItem item = saved();
        // The extras are compared as dumped JSON text.
        EXPECT_EQ(item.extra.dump(), Json::parse(c.extra).dump()) << c.name;
        // The id and both colours must come through unchanged whatever the case did.
        EXPECT_EQ(item.id, u"h1"_s) << c.name;
        EXPECT_EQ(item.bgColor, u"#202020"_s) << c.name;
        EXPECT_EQ(item.textColor, u"#FAFAFA"_s) << c.name;
    }
}

} // namespace
} // namespace vp
