// The controls that every item dialog shares: header options and themes as the items keep them,
// the pickers' selection and what they report, and the colour dialog.
#include "models/modules/dial_numerals.h"
#include "models/modules/header_flags.h"
#include "support/await_task.h"
#include "support/modal_answer.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/dial_numerals_picker.h"
#include "ui/item_dialogs/header_options.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/color_picker_dialog.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/color_picker_view.h"
#include "ui/kit/light_dark_picker.h"
#include "ui/kit/optional_color_row.h"
#include "ui/kit/switch_row.h"
#include "utils/color_hex.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Builds an item of unknown type that keeps its raw type, with fixed id and duration. The
// whole-item comparison in the header test then also covers these fields, not only extra.
PlaylistItem itemWithExtra(const char *extra)
{
    PlaylistItem item;
    item.id = QStringLiteral("item-7");
    item.type = PlaylistItemType::unknown;
    item.rawType = QStringLiteral("legal_board");
    item.durationSec = 20;
    item.extra = Json::parse(extra);
    return item;
}

// withHeaderFlags writes headerLogo and headerClock as true when on and removes them when off,
// leaving every other key. For example, {"headerClock":true,"rows":[1,2]} with clock off and logo
// on gives {"rows":[1,2],"headerLogo":true}.
TEST(HeaderFlagsTest, WithHeaderFlagsRewritesOnlyItsTwoKeys)
{
    struct Case
    {
        const char *before;
        bool clock;
        bool logo;
        const char *after;
    };
    const Case cases[] = {
        {R"({})", false, false, R"({})"},
        {R"({"theme":"light","headerLogo":true,"headerClock":true})", false, false,
         R"({"theme":"light"})"},
        {R"({"theme":"light"})", true, true,
         R"({"theme":"light","headerLogo":true,"headerClock":true})"},
        {R"({"headerClock":true,"rows":[1,2]})", false, true,
         R"({"rows":[1,2],"headerLogo":true})"},
        // A value that was not true is replaced, not kept beside the new one.
        {R"({"headerLogo":"true","headerClock":1})", true, false, R"({"headerClock":true})"},
    };
    for (const Case &c : cases) {
        const PlaylistItem item = itemWithExtra(c.before);
        const PlaylistItem changed = withHeaderFlags(item, c.clock, c.logo);
        EXPECT_EQ(changed.extra, Json::parse(c.after)) << c.before;
        EXPECT_EQ(headerFlag(&changed, kHeaderClockKey), c.clock) << c.before;
        EXPECT_EQ(headerFlag(&changed, kHeaderLogoKey), c.logo) << c.before;
        // Only `extra` changes.
        PlaylistItem rest = changed;
        rest.extra = item.extra;
        EXPECT_EQ(rest, item) << c.before;
    }
}

// headerFlag is true only when the key holds JSON true. The string "true", 1, null, the other key
// and an array at the root all read false, and a null item reads false.
TEST(HeaderFlagsTest, HeaderFlagIsTrueOnlyForJsonTrue)
{
    struct Case
    {
        const char *extra;
        bool expected;
    };
    const Case cases[] = {
        {R"({"headerLogo":true})", true},
        {R"({"headerLogo":false})", false},
        {R"({"headerLogo":"true"})", false},
        {R"({"headerLogo":1})", false},
        {R"({"headerLogo":null})", false},
        {R"({"headerClock":true})", false},
        {R"([true])", false},
    };
    for (const Case &c : cases) {
        const PlaylistItem item = itemWithExtra(c.extra);
        EXPECT_EQ(headerFlag(&item, kHeaderLogoKey), c.expected) << c.extra;
    }
    EXPECT_FALSE(headerFlag(nullptr, kHeaderLogoKey));
}

TEST(FormValuesTest, ThemeAndNumeralsNormalisation)
{
    const Json number = 3;
    const Json light = "light";
    const Json roman = "roman";
    struct Case
    {
        const char *name;
        QString theme;
        QString numerals;
    };
    // Theme and numerals normalise independently: only an exact "light" keeps light, and only one
    // of the four numeral codes is kept. Everything else, including "Light", "Roman", a number,
    // empty or absent, falls back to "dark" and "all".
    const Case cases[] = {
        {"none", ModuleThemePicker::normalize(std::optional<QString>()),
         normalizeDialNumerals(std::optional<QString>())},
        {"empty", ModuleThemePicker::normalize(QString()), normalizeDialNumerals(QString())},
        {"number", ModuleThemePicker::normalize(&number), normalizeDialNumerals(&number)},
        {"capitalised", ModuleThemePicker::normalize(QStringLiteral("Light")),
         normalizeDialNumerals(QStringLiteral("Roman"))},
        {"JSON text", ModuleThemePicker::normalize(&light), normalizeDialNumerals(&roman)},
        {"absent JSON", ModuleThemePicker::normalize(static_cast<const Json *>(nullptr)),
         normalizeDialNumerals(static_cast<const Json *>(nullptr))},
    };
    // These arrays line up with cases by index, so a new case needs an entry in both.
    const QString expectedTheme[] = {u"dark"_s, u"dark"_s,  u"dark"_s,
                                     u"dark"_s, u"light"_s, u"dark"_s};
    const QString expectedNumerals[] = {u"all"_s, u"all"_s,   u"all"_s,
                                        u"all"_s, u"roman"_s, u"all"_s};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].theme, expectedTheme[i]) << cases[i].name;
        EXPECT_EQ(cases[i].numerals, expectedNumerals[i]) << cases[i].name;
    }
    // Each of the four numeral codes passes through unchanged.
    for (const char *code : {"all", "quarters", "roman", "none"}) {
        EXPECT_EQ(normalizeDialNumerals(QString::fromLatin1(code)), QString::fromLatin1(code));
    }
    EXPECT_EQ(ModuleThemePicker::normalize(QStringLiteral("light")), u"light"_s);
    EXPECT_EQ(ModuleThemePicker::normalize(QStringLiteral("dark")), u"dark"_s);
}

TEST(ThemePickersTest, ModuleThemePickerShowsTheNormalisedThemeAndReportsTheOther)
{
    // Only the exact "light" checks the light segment. None, an empty string and "sepia" all show
    // dark.
    for (const std::optional<QString> &value :
         {std::optional<QString>(), std::optional<QString>(u""_s),
          std::optional<QString>(u"sepia"_s), std::optional<QString>(u"light"_s)}) {
        QStringList reported;
        ModuleThemePicker picker(value, [&](const QString &theme) { reported.append(theme); });
        auto *dark = picker.findChild<QToolButton *>(u"themeDark"_s);
        auto *light = picker.findChild<QToolButton *>(u"themeLight"_s);
        const bool isLight = value == u"light"_s;
        EXPECT_EQ(light->isChecked(), isLight) << value.value_or(u"(none)"_s).toStdString();
        EXPECT_EQ(dark->isChecked(), !isLight) << value.value_or(u"(none)"_s).toStdString();

        // The selected segment reports nothing; the other reports its value and the selection
        // stays with the owner's value until it is given a new one.
        (isLight ? light : dark)->click();
        (isLight ? dark : light)->click();
        EXPECT_EQ(reported, QStringList{isLight ? u"dark"_s : u"light"_s});
        EXPECT_EQ(light->isChecked(), isLight);
        picker.setValue(reported.constFirst());
        EXPECT_EQ(light->isChecked(), !isLight);
    }

    // The help label exists only when a help text is given.
    ModuleThemePicker plain(std::nullopt, nullptr);
    EXPECT_EQ(plain.findChild<QLabel *>(u"themeHelp"_s), nullptr);
    ModuleThemePicker helped(std::nullopt, nullptr, u"Pour les écrans sombres."_s);
    ASSERT_NE(helped.findChild<QLabel *>(u"themeHelp"_s), nullptr);
    EXPECT_EQ(helped.findChild<QLabel *>(u"themeHelp"_s)->text(), u"Pour les écrans sombres."_s);
}

TEST(ThemePickersTest, LightDarkPickerNormalisesNothingAndReportsEveryTap)
{
    // Unlike ModuleThemePicker, this picker selects a chip only for an exact "light" or "dark":
    // none and "Light" select neither. Every click is reported, even a repeat on the same chip.
    struct Case
    {
        std::optional<QString> value;
        bool light;
        bool dark;
    };
    const Case cases[] = {{std::nullopt, false, false},
                          {u"Light"_s, false, false},
                          {u"light"_s, true, false},
                          {u"dark"_s, false, true}};
    for (const Case &c : cases) {
        QStringList reported;
        LightDarkPicker picker(c.value, [&](const QString &theme) { reported.append(theme); });
        auto *light = picker.findChild<ChoiceChip *>(u"themeChipLight"_s);
        auto *dark = picker.findChild<ChoiceChip *>(u"themeChipDark"_s);
        EXPECT_EQ(light->isSelected(), c.light) << c.value.value_or(u"(none)"_s).toStdString();
        EXPECT_EQ(dark->isSelected(), c.dark) << c.value.value_or(u"(none)"_s).toStdString();
        light->click();
        light->click();
        dark->click();
        EXPECT_EQ(reported, (QStringList{u"light"_s, u"light"_s, u"dark"_s}));
    }
}

// The constructor takes the logo flag first and then the clock flag, so (true, false) starts with
// the logo on and the clock off. Each switch reports its new state only to its own callback.
TEST(HeaderOptionsTest, EachSwitchShowsItsFlagAndReportsToItsOwnCallback)
{
    QList<bool> logoChanges;
    QList<bool> clockChanges;
    HeaderOptions options(
        true, false, [&](bool on) { logoChanges.append(on); },
        [&](bool on) { clockChanges.append(on); });
    EXPECT_TRUE(options.logoSwitch()->isOn());
    EXPECT_FALSE(options.clockSwitch()->isOn());
    options.clockSwitch()->toggle()->click();
    options.logoSwitch()->toggle()->click();
    EXPECT_EQ(clockChanges, QList<bool>{true});
    EXPECT_EQ(logoChanges, QList<bool>{false});
    // A click on the row's text flips it too.
    QTest::mouseClick(options.clockSwitch(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clockChanges, (QList<bool>{true, false}));
}

// A chip is selected only when its code equals the given value exactly, so "Roman" selects none of
// the four. Every chip click is reported in order, including the one on the selected chip.
TEST(DialNumeralsPickerTest, SelectsTheGivenCodeAsIsAndReportsEveryTap)
{
    const QStringList codes = {u"all"_s, u"quarters"_s, u"roman"_s, u"none"_s};
    for (const QString &value : {u"quarters"_s, u"Roman"_s}) {
        QStringList reported;
        DialNumeralsPicker picker(value, [&](const QString &code) { reported.append(code); });
        for (const QString &code : codes) {
            auto *chip = picker.findChild<ChoiceChip *>(u"numeralsChip_"_s + code);
            ASSERT_NE(chip, nullptr) << code.toStdString();
            EXPECT_EQ(chip->isSelected(), code == value)
                << value.toStdString() << " " << code.toStdString();
            chip->click();
        }
        EXPECT_EQ(reported, codes);
    }
    DialNumeralsPicker picker(u"all"_s, nullptr);
    QStringList labels;
    for (const QString &code : codes) {
        labels.append(picker.findChild<ChoiceChip *>(u"numeralsChip_"_s + code)->text());
    }
    // The chips' labels, in code order all, quarters, roman, none.
    EXPECT_EQ(labels, (QStringList{u"Tous"_s, u"12 · 3 · 6 · 9"_s, u"Romains"_s, u"Aucun"_s}));
}

// ---- The colour dialog and its field ----

class ColorDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(480, 720);
        window.show();
    }

    // Records a failure when the modal is not a colour dialog.
    static ColorPickerDialog *dialogOf(QWidget *modal)
    {
        auto *dialog = qobject_cast<ColorPickerDialog *>(modal);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    QWidget window;
    // 0x12, 0x80, 0xC4 is 18, 128, 196, which the dialog is expected to show as "#1280C4" and "RGB
    // 18, 128, 196".
    const QColor start = QColor(0x12, 0x80, 0xC4);
};

TEST_F(ColorDialogTest, GivesTheStartingColourUntouchedOrNothingWhenLeft)
{
    // Registered before pickColor so that it answers the dialog that call opens. Confirming
    // without a move gives back start as it was.
    test::whenModalOpens([](QWidget *modal) {
        auto *dialog = dialogOf(modal);
        EXPECT_EQ(dialog->findChild<QLabel *>(u"colorHex"_s)->text(), u"#1280C4"_s);
        EXPECT_EQ(dialog->findChild<QLabel *>(u"colorRgb"_s)->text(), u"RGB 18, 128, 196"_s);
        dialog->findChild<QPushButton *>(u"colorConfirm"_s)->click();
    });
    EXPECT_EQ(test::awaitTask(pickColor(&window, start)), start);

    test::whenModalOpens([](QWidget *modal) {
        dialogOf(modal)->findChild<QPushButton *>(u"colorCancel"_s)->click();
    });
    EXPECT_EQ(test::awaitTask(pickColor(&window, start)), std::nullopt);

    // A click on the cover, outside the panel.
    test::whenModalOpens(
        [](QWidget *modal) { QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(3, 3)); });
    EXPECT_EQ(test::awaitTask(pickColor(&window, start)), std::nullopt);
}

TEST_F(ColorDialogTest, EachMoveReplacesThePendingColour)
{
    QColor shown;
    test::whenModalOpens([&shown](QWidget *modal) {
        auto *dialog = dialogOf(modal);
        QWidget *area = dialog->findChild<QWidget *>(u"colorArea"_s);
        QWidget *hue = dialog->findChild<QWidget *>(u"hueSlider"_s);
        // Hue to the far left (red), then the top-right corner: full saturation and value.
        QTest::mousePress(hue, Qt::LeftButton, {}, QPoint(0, hue->height() / 2));
        QTest::mouseRelease(hue, Qt::LeftButton, {}, QPoint(0, hue->height() / 2));
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(area->width() / 2, area->height() / 2));
        QTest::mouseMove(area, QPoint(area->width(), 0));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width(), 0));
        // The view's colour is read before confirming. The hex label must match it, and the
        // confirmed result must equal it.
        shown = dialog->view()->color();
        EXPECT_EQ(dialog->findChild<QLabel *>(u"colorHex"_s)->text(), colorToHex(shown));
        dialog->findChild<QPushButton *>(u"colorConfirm"_s)->click();
    });
    const std::optional<QColor> chosen = test::awaitTask(pickColor(&window, start));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, shown);
    EXPECT_EQ(colorToHex(*chosen), u"#FF0000"_s);
}

// The field's callback runs only on a confirmed colour, even when the confirmed colour equals the
// current one.
TEST_F(ColorDialogTest, FieldReportsOnlyAConfirmedColour)
{
    QList<QColor> reported;
    auto *field = new ColorPickerField(
        u"Couleur du texte"_s, start, [&](const QColor &color) { reported.append(color); },
        &window);
    field->show();

    test::whenModalOpens([](QWidget *modal) { static_cast<OverlayDialog *>(modal)->reject(); });
    field->click();
    // Waits until no overlay is left, then runs queued events, so a report that came late would
    // already be in reported when it is checked.
    ASSERT_TRUE(QTest::qWaitFor([] { return OverlayDialog::topmost() == nullptr; }, 5000));
    test::runQueuedEvents();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(field->color(), start);

    test::whenModalOpens(
        [](QWidget *modal) { modal->findChild<QPushButton *>(u"colorConfirm"_s)->click(); });
    field->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, 5000));
    // Confirming with no move still reports, giving start itself.
    EXPECT_EQ(reported, QList<QColor>{start});

    // A new colour shows in the row at once, whether or not the owner redraws it.
    test::whenModalOpens([](QWidget *modal) {
        QWidget *hue = dialogOf(modal)->findChild<QWidget *>(u"hueSlider"_s);
        QTest::mousePress(hue, Qt::LeftButton, {}, QPoint(0, hue->height() / 2));
        QTest::mouseRelease(hue, Qt::LeftButton, {}, QPoint(0, hue->height() / 2));
        modal->findChild<QPushButton *>(u"colorConfirm"_s)->click();
    });
    field->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() == 2; }, 5000));
    // Moving the hue to red changes the colour away from start, and the field shows the reported
    // colour without the owner setting it.
    EXPECT_NE(reported.last(), start);
    EXPECT_EQ(field->color(), reported.last());
}

// ---- A colour the item may go without ----

TEST_F(ColorDialogTest, OptionalColourKeepsItsColourWhileOffAndGivesNone)
{
    // With no stored colour the switch starts off, the field is hidden and the value is empty.
    // changes counts every changed signal: on (1), a pick (2), off (3), on again (4).
    const QColor fallback(0x4A, 0x90, 0xD9);
    auto *row = new OptionalColorRow(u"Couleur de fond personnalisée"_s, u"Sinon, automatique."_s,
                                     u"Couleur de fond"_s, std::nullopt, fallback, &window);
    row->setObjectNames(u"bgColorSwitch"_s, u"bgColor"_s);
    row->show();
    int changes = 0;
    QObject::connect(row, &OptionalColorRow::changed, [&changes] { ++changes; });
    auto *toggle = row->findChild<QAbstractButton *>(u"bgColorSwitch"_s);
    auto *field = row->findChild<ColorPickerField *>(u"bgColor"_s);
    ASSERT_TRUE(toggle && field);
    EXPECT_TRUE(field->isHidden());
    EXPECT_EQ(row->value(), std::nullopt);

    toggle->click();
    EXPECT_FALSE(field->isHidden());
    // Switching on with no colour yet picked shows the fallback, which also becomes the value.
    EXPECT_EQ(field->color(), fallback);
    EXPECT_EQ(row->value(), fallback);

    test::whenModalOpens([](QWidget *modal) {
        auto *dialog = dialogOf(modal);
        QWidget *area = dialog->findChild<QWidget *>(u"colorArea"_s);
        // A click near the top-right of the area picks a colour other than the fallback before
        // confirming.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 1, 1));
        dialog->findChild<QPushButton *>(u"colorConfirm"_s)->click();
    });
    field->click();
    // Waits for the second change, the one the confirmed pick sends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 2; }, 5000));
    const QColor picked = field->color();
    EXPECT_NE(picked, fallback);
    EXPECT_EQ(row->value(), picked);

    // Off: nothing to write, but the picked colour comes back with the switch.
    toggle->click();
    EXPECT_TRUE(field->isHidden());
    EXPECT_EQ(row->value(), std::nullopt);
    // While off, value() is empty but color() keeps the picked colour, which is what switching
    // back on restores.
    EXPECT_EQ(row->color(), picked);
    toggle->click();
    EXPECT_EQ(row->value(), picked);
    EXPECT_EQ(field->color(), picked);
    EXPECT_EQ(changes, 4);
}

// SwitchMeans sets which way the switch reads. With customColor the switch is on when a colour is
// stored; with automatic it is on when none is. Either way value() equals the stored colour and
// the field shows only when one is stored. Toggling gives none from a stored colour and the
// fallback from none.
TEST_F(ColorDialogTest, OptionalColourOpensFromTheStoredColourEitherWayRound)
{
    const QColor fallback(0x0A, 0x1A, 0x2E);
    struct Case
    {
        OptionalColorRow::SwitchMeans means;
        std::optional<QColor> stored;
        bool switchOn;
    };
    const Case cases[] = {
        {OptionalColorRow::SwitchMeans::customColor, start, true},
        {OptionalColorRow::SwitchMeans::customColor, std::nullopt, false},
        {OptionalColorRow::SwitchMeans::automatic, start, false},
        {OptionalColorRow::SwitchMeans::automatic, std::nullopt, true},
    };
    for (const Case &c : cases) {
        OptionalColorRow row(u"Fond"_s, {}, u"Fond"_s, c.stored, fallback, &window, c.means);
        SCOPED_TRACE(c.switchOn);
        EXPECT_EQ(row.switchRow()->isOn(), c.switchOn);
        EXPECT_EQ(row.value(), c.stored);
        EXPECT_EQ(row.colorField()->isHidden(), !c.stored.has_value());
        row.switchRow()->toggle()->click();
        // The fallback, not start, comes back when a row that had nothing stored is toggled.
        EXPECT_EQ(row.value(), c.stored ? std::nullopt : std::optional<QColor>(fallback));
        EXPECT_EQ(row.colorField()->isHidden(), c.stored.has_value());
    }
}

} // namespace
} // namespace vp
