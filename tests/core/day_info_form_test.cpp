/*
 * Tests DayInfoForm and DayInfoPreview. A form is read from an optional stored playlist item plus
 * a round flag, and canSave decides whether at least one block the chosen shape can show is on.
 * The form is then saved into a module item and dumped as JSON with dummy API keys. Cases can
 * change the form between opening and saving. The preview describes a form for a fixed date as a
 * start colour, an end colour and styled lines.
 */
#include "models/modules/day_info_form.h"
#include "models/modules/day_info_preview.h"
#include "models/modules/info_item.h"
#include "support/info_module_item.h"
#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

QString savedJson(const DayInfoForm &form, const std::optional<PlaylistItem> &initial)
{
    // A new item opens its settings from an empty object. A stored one opens them from its module
    // config.
    const ModuleSettings opened(initial ? InfoItem::moduleConfig(*initial) : Json::object());
    const ApiKeys keys = test::dummyApiKeys();
    // The 20 passed to save appears as "durationSec" in every expected JSON.
    return QString::fromStdString(form.save(keys, opened, 20, initial).toJson(keys).dump());
}

} // namespace

TEST(DayInfoForm, OpensAndSavesThePlayerSettings)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        bool round;
        std::function<void(DayInfoForm &)> change;
        bool canSaveAtOpening;
        QString json;
    };
    // New items turn every block on with the cream theme, but round ones always save ephemeride as
    // false. A round item can be saved only after another block is on, and it writes no header
    // flags. A flat item keeps unknown block keys and reads the unknown theme "dark" as cream. It
    // writes header flags at the top level and drops "_legalFiles". Switching the custom
    // background off removes "bg". An unreadable colour, or switching the custom background on
    // with no colour, writes "#F6E7CF".
    const Case cases[] = {
        {"new flat",
         std::nullopt,
         false,
         {},
         true,
         uR"({"id":"","type":"day_info","day":{"fete":true,"ephemeride":true,"quote":true,"fact":true,"rotate":false,"theme":"cream"},"durationSec":20})"_s},
        {"new round never shows the on-this-day block",
         std::nullopt,
         true,
         {},
         true,
         uR"({"id":"","type":"round_day","round":{"fete":true,"ephemeride":false,"quote":true,"fact":true,"rotate":false,"theme":"cream"},"durationSec":20})"_s},
        {"round with only the on-this-day block stored cannot be saved, and drops the header",
         test::infoModule(
             u"round_day"_s,
             R"({"fete":false,"ephemeride":true,"quote":false,"fact":false,"theme":"navy"})",
             R"({"headerLogo":true,"headerClock":true})"),
         true,
         [](DayInfoForm &f) {
             f.headerLogo = true;
             f.fact = true;
         },
         false,
         uR"({"id":"m1","type":"round_day","round":{"fete":false,"ephemeride":false,"quote":false,"fact":true,"theme":"navy","rotate":false},"durationSec":20})"_s},
        {"flat keeps unknown keys, reads any other theme as cream and writes the header flags",
         test::infoModule(u"day_info"_s,
                          R"({"later":1,"theme":"dark","rotate":"yes","bg":"#112233"})",
                          R"({"headerClock":true,"_legalFiles":{"a":"/b"}})"),
         false,
         [](DayInfoForm &f) {
             f.rotate = true;
             f.headerLogo = true;
         },
         true,
         uR"({"id":"m1","type":"day_info","day":{"later":1,"theme":"cream","rotate":true,"bg":"#112233","fete":true,"ephemeride":true,"quote":true,"fact":true},"headerLogo":true,"headerClock":true,"durationSec":20})"_s},
        {"custom background switched off is removed",
         test::infoModule(u"day_info"_s, R"({"bg":"#112233","fete":true})"), false,
         [](DayInfoForm &f) { f.customBg = false; }, true,
         uR"({"id":"m1","type":"day_info","day":{"fete":true,"ephemeride":true,"quote":true,"fact":true,"rotate":false,"theme":"cream"},"durationSec":20})"_s},
        {"unreadable colour still means a custom background, from the picker's start",
         test::infoModule(u"day_info"_s, R"({"bg":"beige"})"),
         false,
         {},
         true,
         uR"({"id":"m1","type":"day_info","day":{"bg":"#F6E7CF","fete":true,"ephemeride":true,"quote":true,"fact":true,"rotate":false,"theme":"cream"},"durationSec":20})"_s},
        {"custom background switched on without a colour", std::nullopt, false,
         [](DayInfoForm &f) { f.customBg = true; }, true,
         uR"({"id":"","type":"day_info","day":{"fete":true,"ephemeride":true,"quote":true,"fact":true,"rotate":false,"theme":"cream","bg":"#F6E7CF"},"durationSec":20})"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DayInfoForm form = DayInfoForm::read(c.initial, c.round);
        // Checked before the change, so it reflects the stored blocks only.
        EXPECT_EQ(form.canSave(), c.canSaveAtOpening);
        if (c.change) c.change(form);
        EXPECT_EQ(savedJson(form, c.initial), c.json);
    }
}

TEST(DayInfoForm, AnyOneBlockTheScreenShowsAllowsSaving)
{
    // Each shape starts with every block off, which cannot be saved. Each of the four blocks is
    // then turned on alone in turn.
    for (const bool round : {false, true}) {
        DayInfoForm none;
        none.round = round;
        none.fete = none.ephemeride = none.quote = none.fact = false;
        EXPECT_FALSE(none.canSave());
        for (bool DayInfoForm::*block : {&DayInfoForm::fete, &DayInfoForm::ephemeride,
                                         &DayInfoForm::quote, &DayInfoForm::fact}) {
            DayInfoForm one = none;
            one.*block = true;
            // Ephemeride alone is enough for a flat screen but not for a round one.
            EXPECT_EQ(one.canSave(), !(round && block == &DayInfoForm::ephemeride));
        }
    }
}

TEST(DayInfoPreview, DescribesBothFormsAndThemes)
{
    using Line = DayInfoPreview::Line;
    // 1 May 2026 is a Friday, which gives the date line "Vendredi 1er mai".
    const QDate firstOfMay(2026, 5, 1);
    const QColor creamText(0x3A, 0x2A, 0x14);
    const QColor creamAccent(0xB0, 0x7A, 0x2A);
    const QColor navyAccent(0xF6, 0xC4, 0x53);
    const auto today = [](const QColor &accent) {
        return Line{u"AUJOURD'HUI"_s, accent, 9, 800, false, 2};
    };
    const auto date = [](const QColor &text) { return Line{u"Vendredi 1er mai"_s, text, 16, 800}; };
    const auto form = [](bool round, const char *theme, std::function<void(DayInfoForm &)> change) {
        DayInfoForm f;
        f.round = round;
        f.theme = QString::fromLatin1(theme);
        if (change) change(f);
        return f;
    };
    struct Case
    {
        const char *name;
        DayInfoForm form;
        DayInfoPreview expected;
    };
    // The round flag and theme pick the start colour and the default end colour. The custom end
    // colour is used only when customBg is on, so a kept colour with it off changes nothing. The
    // round navy form with the quote on shows no "Le saviez-vous ?" line; without the quote it
    // shows that line. Blocks that are off give no line.
    const Case cases[] = {
        {"flat cream, every block",
         form(false, "cream", {}),
         {false,
          QColor(0xFF, 0xF8, 0xEC),
          QColor(0xF6, 0xE7, 0xCF),
          {today(creamAccent),
           date(creamText),
           {u"Fête du jour"_s, QColor(0xB0, 0x47, 0x2A), 13, 700},
           {u"« Une citation… »"_s, creamText, 11, 400, true},
           {u"Le saviez-vous ?"_s, creamAccent, 10, 700}}}},
        {"round navy: the quote hides the anecdote",
         form(true, "navy", {}),
         {true,
          QColor(0x24, 0x47, 0x6E),
          QColor(0x0B, 0x1C, 0x30),
          {today(navyAccent),
           date(Qt::white),
           {u"Fête du jour"_s, navyAccent, 13, 700},
           {u"« Une citation… »"_s, Qt::white, 11, 400, true}}}},
        {"round navy without the quote shows the anecdote, custom background at the end",
         form(true, "navy",
              [](DayInfoForm &f) {
                  f.quote = false;
                  f.fete = false;
                  f.customBg = true;
                  f.bg = QColor(0x10, 0x20, 0x30);
              }),
         {true,
          QColor(0x24, 0x47, 0x6E),
          QColor(0x10, 0x20, 0x30),
          {today(navyAccent), date(Qt::white), {u"Le saviez-vous ?"_s, navyAccent, 10, 700}}}},
        {"flat cream with a kept colour but the custom background off",
         form(false, "cream",
              [](DayInfoForm &f) {
                  f.fact = false;
                  f.bg = QColor(0x10, 0x20, 0x30);
              }),
         {false,
          QColor(0xFF, 0xF8, 0xEC),
          QColor(0xF6, 0xE7, 0xCF),
          {today(creamAccent),
           date(creamText),
           {u"Fête du jour"_s, QColor(0xB0, 0x47, 0x2A), 13, 700},
           {u"« Une citation… »"_s, creamText, 11, 400, true}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DayInfoPreview got = DayInfoPreview::describe(c.form, firstOfMay);
        EXPECT_EQ(got.start, c.expected.start);
        EXPECT_EQ(got.end, c.expected.end);
        // A size mismatch ends the test here, before the indexed loop below can read past the
        // shorter list.
        ASSERT_EQ(got.lines.size(), c.expected.lines.size());
        for (qsizetype i = 0; i < got.lines.size(); ++i) {
            // The texts are compared first so the failure message names the differing text. The
            // whole line is compared next, with its index.
            EXPECT_EQ(got.lines[i].text, c.expected.lines[i].text);
            EXPECT_EQ(got.lines[i], c.expected.lines[i]) << i;
        }
        // The final whole comparison also covers anything in the preview beyond start, end and
        // lines.
        EXPECT_EQ(got, c.expected);
    }
}
