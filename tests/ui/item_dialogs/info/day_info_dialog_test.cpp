// The day information dialog as a user drives it: the blocks it offers in each form, the theme
// and background, the red line when nothing is ticked, and the preview dated by the clock.
#include "app_services.h"
#include "support/fake_services.h"
#include "support/fixed_clock.h"
#include "support/info_module_item.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/info/day_info_dialog.h"
#include "ui/item_dialogs/info/day_info_preview_view.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::ItemDialogDriver;

// True only when a child with that object name exists and would be visible once the dialog is
// shown, so a widget the form leaves out reads as hidden instead of crashing the test.
bool visible(const ItemDialogDriver &d, const QString &name)
{
    auto *widget = d.dialog()->findChild<QWidget *>(name);
    return widget && widget->isVisibleTo(d.dialog());
}

// Collects the preview's line texts in the order the preview describes them; with no preview
// widget it returns an empty list, so the comparison fails rather than dereferencing null.
QStringList previewLines(const ItemDialogDriver &d)
{
    QStringList lines;
    auto *preview = d.find<DayInfoPreviewView>(u"modulePreview"_s);
    if (!preview) return lines;
    for (const DayInfoPreview::Line &line : preview->description().lines)
        lines.append(line.text);
    return lines;
}

class DayInfoDialogTest : public ::testing::Test
{
  protected:
    // Each test gets fresh fake services and a fresh registry; the clock is fixed before any
    // dialog opens, so every preview in this file is dated from this one moment.
    DayInfoDialogTest()
    {
        // The first of a month, which the preview writes "1er".
        test::fakeClock(*services).set(QDateTime(QDate(2026, 5, 1), QTime(9, 30)));
        registerItemDialogs(dialogs, *services);
    }

    // round picks the round day kind, otherwise the flat one; nullopt opens a new item (saved with
    // an empty id), a value opens that item for editing.
    void open(ItemDialogDriver &driver, std::optional<PlaylistItem> initial, bool round)
    {
        driver.open([this, initial, round](QWidget *window) {
            return dialogs.open(window, round ? KindId::roundDay : KindId::dayInfo, initial);
        });
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
};

// Each case saves and compares the exact dump string, so key order counts as much as values: the
// edit cases show stored keys keep their place and defaulted keys follow them.
TEST_F(DayInfoDialogTest, OpensAndSavesAsThePlayerReadsIt)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        bool round;
        std::function<void(ItemDialogDriver &)> act;
        QString json;
    };
    // Action for cases that save the dialog exactly as it opened.
    const auto nothing = [](ItemDialogDriver &) {};
    const Case cases[] = {
        {"new flat", std::nullopt, false, nothing,
         uR"({"id":"","type":"day_info","day":{"fete":true,"ephemeride":true,"quote":true,"fact":true,"rotate":false,"theme":"cream"},"durationSec":20})"_s},
        {"new round, navy, custom background from the picker's start", std::nullopt, true,
         [](ItemDialogDriver &d) {
             // Turning the custom background on without picking a colour saves the picker's
             // starting value, #F6E7CF in the expected JSON.
             d.press(u"themeNavy"_s);
             d.press(u"customBgSwitch"_s);
         },
         uR"({"id":"","type":"round_day","round":{"fete":true,"ephemeride":false,"quote":true,"fact":true,"rotate":false,"theme":"navy","bg":"#F6E7CF"},"durationSec":20})"_s},
        {"round edit drops the on-this-day block and the header flags",
         test::infoModule(u"round_day"_s, R"({"ephemeride":true,"theme":"dark","bg":"#102030"})",
                          R"({"headerLogo":true,"headerClock":true,"other":"kept"})"),
         true, nothing,
         uR"({"id":"m1","type":"round_day","other":"kept","round":{"ephemeride":false,"theme":"cream","bg":"#102030","fete":true,"quote":true,"fact":true,"rotate":false},"durationSec":40})"_s},
        {"flat edit: blocks cleared, rotation, header clock, custom background off",
         test::infoModule(u"day_info"_s, R"({"bg":"#102030","fete":true,"theme":"navy"})",
                          R"({"headerLogo":true})"),
         false,
         [](ItemDialogDriver &d) {
             // The stored item sets only fete, so quote and on-this-day start ticked from the
             // defaults and these presses clear them; fact keeps its default true.
             d.press(u"quoteBox"_s);
             d.press(u"ephemerideBox"_s);
             d.press(u"rotateSwitch"_s);
             // headerClock goes from absent to true, while the stored headerLogo stays true in the
             // saved JSON.
             d.find<SwitchRow>(u"headerClockSwitch"_s)->toggle()->click();
             // Switching the custom background off removes the stored bg key from the saved JSON
             // altogether.
             d.press(u"customBgSwitch"_s);
         },
         uR"({"id":"m1","type":"day_info","day":{"fete":true,"theme":"navy","ephemeride":false,"quote":false,"fact":true,"rotate":true},"headerLogo":true,"headerClock":true,"durationSec":40})"_s},
    };
    // A fresh driver per case keeps one case's dialog from leaking into the next; SCOPED_TRACE
    // tags any failure with the case name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ItemDialogDriver driver;
        open(driver, c.initial, c.round);
        c.act(driver);
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item);
        EXPECT_EQ(QString::fromStdString(item->toJson(services->apiKeys).dump()), c.json);
    }
}

TEST_F(DayInfoDialogTest, AtLeastOneBlockMustBeTicked)
{
    ItemDialogDriver driver;
    open(driver, std::nullopt, false);
    auto *save = driver.find<QPushButton>(u"saveButton"_s);
    EXPECT_FALSE(visible(driver, u"noBlockError"_s));
    // All four blocks start ticked on a new flat dialog, so one press each clears them all.
    for (const QString &box : {u"feteBox"_s, u"ephemerideBox"_s, u"quoteBox"_s, u"factBox"_s}) {
        driver.press(box);
    }
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(visible(driver, u"noBlockError"_s));
    EXPECT_EQ(driver.find<QLabel>(u"noBlockError"_s)->text(), u"Cochez au moins un bloc."_s);
    // A box that reports no clear value counts as cleared.
    driver.find<QCheckBox>(u"factBox"_s)->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(save->isEnabled());
    // With fact partially checked, on-this-day is the only clear tick, and it alone enables Save
    // again.
    driver.press(u"ephemerideBox"_s);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(visible(driver, u"noBlockError"_s));
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);

    // On the circle a stored on-this-day block is not offered, so it does not count.
    ItemDialogDriver round;
    open(round,
         test::infoModule(u"round_day"_s,
                          R"({"fete":false,"ephemeride":true,"quote":false,"fact":false})"),
         true);
    // The round form omits these widgets entirely rather than hiding them, hence the null checks.
    EXPECT_EQ(round.dialog()->findChild<QCheckBox *>(u"ephemerideBox"_s), nullptr);
    EXPECT_EQ(round.dialog()->findChild<QWidget *>(u"rotateSwitch"_s), nullptr);
    EXPECT_EQ(round.dialog()->findChild<QWidget *>(u"headerOptions"_s), nullptr);
    // The stored on-this-day tick is the only block set, and it does not count here, so Save
    // starts disabled.
    EXPECT_FALSE(round.find<QPushButton>(u"saveButton"_s)->isEnabled());
    EXPECT_TRUE(visible(round, u"noBlockError"_s));
    round.press(u"cancelButton"_s);
    EXPECT_EQ(round.result(), std::nullopt);
}

TEST_F(DayInfoDialogTest, PreviewFollowsTheBlocksAndTheme)
{
    // The fixed clock's date as the preview writes it.
    const QString date = u"Vendredi 1er mai"_s;
    ItemDialogDriver flat;
    open(flat, std::nullopt, false);
    // The flat preview shows the heading, the date and one line for each of the four default
    // blocks.
    EXPECT_EQ(previewLines(flat), (QStringList{u"AUJOURD'HUI"_s, date, u"Fête du jour"_s,
                                               u"« Une citation… »"_s, u"Le saviez-vous ?"_s}));
    EXPECT_EQ(flat.find<DayInfoPreviewView>(u"modulePreview"_s)->height(),
              DayInfoPreview::kFlatHeight);
    EXPECT_TRUE(flat.find<ChoiceChip>(u"themeCream"_s)->isSelected());
    flat.press(u"themeNavy"_s);
    EXPECT_TRUE(flat.find<ChoiceChip>(u"themeNavy"_s)->isSelected());
    EXPECT_FALSE(flat.find<ChoiceChip>(u"themeCream"_s)->isSelected());
    // Choosing navy moves the description's end colour to this value.
    EXPECT_EQ(flat.find<DayInfoPreviewView>(u"modulePreview"_s)->description().end,
              QColor(0x0B, 0x1C, 0x30));
    flat.press(u"cancelButton"_s);
    EXPECT_EQ(flat.result(), std::nullopt);

    ItemDialogDriver round;
    open(round, std::nullopt, true);
    // Although fact is ticked, the round preview shows only fete and quote here; clearing quote
    // lets fact take the freed place.
    EXPECT_EQ(previewLines(round),
              (QStringList{u"AUJOURD'HUI"_s, date, u"Fête du jour"_s, u"« Une citation… »"_s}));
    round.press(u"quoteBox"_s);
    EXPECT_EQ(previewLines(round),
              (QStringList{u"AUJOURD'HUI"_s, date, u"Fête du jour"_s, u"Le saviez-vous ?"_s}));
    // The round preview is fixed at 170 pixels wide.
    EXPECT_EQ(round.find<DayInfoPreviewView>(u"modulePreview"_s)->width(), 170);
    round.press(u"cancelButton"_s);
    EXPECT_EQ(round.result(), std::nullopt);
}

} // namespace
} // namespace vp
