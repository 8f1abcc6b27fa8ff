/*
 * Tests how a round module form becomes a RoundModulePreview and how that preview is painted.
 * previewOf reads a form for one raw type, lets a case edit it, then describes it. Some tests
 * compare the described lines, colours, edge and brand data with fixed samples. Others paint the
 * preview through RoundPreviewFrame into a square image and sample pixels. lightColumns finds
 * where white ink lands, so placement and width can be checked without comparing whole images.
 */
#include "models/modules/round_module_form.h"
#include "models/modules/round_module_preview.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/round/round_module_preview_painter.h"
#include "ui/item_dialogs/round_preview_frame.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

using Line = RoundModulePreview::Line;
using Fit = Line::Fit;

// An empty `change` keeps the form as read. An empty `exists` is handed to describe as it is.
RoundModulePreview previewOf(const char *rawType,
                             const std::function<void(RoundModuleForm &)> &change = {},
                             const std::function<bool(const QString &)> &exists = {})
{
    // The file check given to read answers false for every path. `change` runs only after reading,
    // so what a case sets overrides what read produced.
    RoundModuleForm form = RoundModuleForm::read(QString::fromUtf8(rawType), std::nullopt,
                                                 [](const QString &) { return false; });
    if (change) change(form);
    return RoundModulePreview::describe(form, exists);
}

// The preview painted in the round frame, as the dialog shows it.
QImage painted(const RoundModulePreview &preview)
{
    // The image is kModuleDiameter pixels square, the size the dialog's round frame is drawn at.
    constexpr int kSize = RoundPreviewFrame::kModuleDiameter;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // A QImage built this way holds uninitialised pixels, so it is cleared first. Anything the
    // frame leaves unpainted then reads as transparent, never as light ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // paintFrame draws the ring and hands the callback the disc rectangle inside it. The module
    // preview is drawn only within that disc.
    RoundPreviewFrame::paintFrame(painter, kSize, [&](QPainter &p, const QRectF &disc) {
        paintRoundModulePreview(p, disc, preview);
    });
    return image;
}

// The columns holding a light pixel (white ink on a dark disc), between `from` and `to`.
QList<int> lightColumns(const QImage &image, int from, int to)
{
    QList<int> columns;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // All three channels above 200 count as white ink, so anti-aliased edges blended into
            // the dark disc are not counted.
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) {
                columns.append(x);
                // Stops at the first light pixel, so each column appears once and the list comes
                // out in ascending order over [from, to). For ink spanning x = 30 to 95, the first
                // entry is 30 and the last is 95.
                break;
            }
        }
    }
    return columns;
}

// Keeps only the texts, in line order, so cases can compare wording without colours or sizes.
QStringList textsOf(const RoundModulePreview &preview)
{
    QStringList texts;
    for (const Line &line : preview.lines)
        texts.append(line.text);
    return texts;
}

} // namespace

TEST(RoundModulePreview, ShowsTypedTextsOrSamples)
{
    struct Case
    {
        const char *name;
        const char *rawType;
        std::function<void(RoundModuleForm &)> change;
        QStringList texts;
    };
    // Expected texts show the rules under test. Typed titles are trimmed and upper-cased (" Happy
    // hour " becomes "HAPPY HOUR"). A trimmed goal adds an "objectif : " line. A blank top keeps
    // the sample. The finance title skips the base currency and falls back to a crypto or to the
    // dollar. An unknown code is shown as typed.
    const Case cases[] = {
        {"new countdown", "round_countdown", {}, {u"SOLDES"_s, u"12"_s, u"jours"_s}},
        {"countdown title",
         "round_countdown",
         [](RoundModuleForm &f) { f.texts[u"title"_s] = u" Happy hour "_s; },
         {u"HAPPY HOUR"_s, u"12"_s, u"jours"_s}},
        {"kpi without goal", "round_kpi", {}, {u"CLIENTS"_s, u"1 254"_s}},
        {"kpi with goal",
         "round_kpi",
         [](RoundModuleForm &f) { f.texts[u"goal"_s] = u"1 700 "_s; },
         {u"CLIENTS"_s, u"1 254"_s, u"objectif : 1 700"_s}},
        {"reviews", "round_reviews", {}, {u"★★★★★"_s, u"4,8"_s, u"avis Google"_s}},
        {"new qr", "round_qr", {}, {u"SCANNEZ-MOI"_s}},
        {"qr top cleared",
         "round_qr",
         [](RoundModuleForm &f) { f.texts[u"top"_s] = u" "_s; },
         {u"SCANNEZ-MOI"_s}},
        {"message sample", "round_message", {}, {u"-20 %"_s}},
        {"message with subtitle",
         "round_message",
         [](RoundModuleForm &f) {
             f.texts[u"big"_s] = u"OUVERT"_s;
             f.texts[u"subtitle"_s] = u"dimanche"_s;
         },
         {u"OUVERT"_s, u"dimanche"_s}},
        {"stock without hit", "round_stock", {}, {u"CAC 40"_s, u"7 512,40"_s, u"▲ +0,82 %"_s}},
        {"stock with hit",
         "round_stock",
         [](RoundModuleForm &f) {
             // The hit's title "Lvmh" is expected back upper-cased as the first line, while the
             // figures stay samples.
             f.chosen = RoundModuleHit{u"MC.PA"_s, u"Lvmh"_s, u""_s};
         },
         {u"LVMH"_s, u"7 512,40"_s, u"▲ +0,82 %"_s}},
        {"finance new", "round_finance", {}, {u"DOLLAR US"_s, u"1,0850"_s, u"▲ +0,12 %"_s}},
        {"finance reference skipped",
         "round_finance",
         [](RoundModuleForm &f) {
             // USD is both base and first currency, so the expected title is the next one, GBP.
             f.base = u"USD"_s;
             f.currencies = {u"USD"_s, u"GBP"_s};
         },
         {u"LIVRE STERLING"_s, u"1,0850"_s, u"▲ +0,12 %"_s}},
        {"finance crypto",
         "round_finance",
         [](RoundModuleForm &f) {
             // No currency left but one crypto: the expected title names the crypto.
             f.currencies = {};
             f.cryptos = {u"BTC"_s};
         },
         {u"BITCOIN"_s, u"1,0850"_s, u"▲ +0,12 %"_s}},
        {"finance nothing",
         "round_finance",
         [](RoundModuleForm &f) { f.currencies = {}; },
         {u"DOLLAR US"_s, u"1,0850"_s, u"▲ +0,12 %"_s}},
        {"finance unknown code",
         "round_finance",
         [](RoundModuleForm &f) { f.currencies = {u"ZZZ"_s}; },
         {u"ZZZ"_s, u"1,0850"_s, u"▲ +0,12 %"_s}},
        {"horoscope", "round_horoscope", {}, {u"♈\uFE0E"_s, u"Bélier"_s, u"21 mars – 19 avril"_s}},
    };
    for (const Case &c : cases) {
        // Names the failing case in gtest output, since all cases share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textsOf(previewOf(c.rawType, c.change)), c.texts);
    }
}

TEST(RoundModulePreview, DrawsTheDiscAndEdgeOfEachType)
{
    struct Case
    {
        const char *rawType;
        std::function<void(RoundModuleForm &)> change;
        QColor background;
        std::optional<QColor> edge;
        int edgeWidth;
    };
    // Expected stock background while autoBg is left on: the red set in `bg` must not show.
    const QColor night(0x0A, 0x1A, 0x2E);
    const Case cases[] = {
        {"round_countdown", {}, QColor(0x5A, 0x1A, 0x2B), QColor(0xF6, 0xC4, 0x53), 4},
        {"round_kpi", {}, QColor(0x0C, 0x26, 0x1C), QColor(0x2F, 0xD0, 0x8A), 6},
        {"round_message", {}, QColor(0x05, 0x05, 0x05), QColor(0xF6, 0xC4, 0x53), 2},
        {"round_qr", {}, QColor(0xF0, 0xA7, 0x1F), std::nullopt, 0},
        {"round_reviews", {}, QColor(0xF4, 0xF7, 0xFA), std::nullopt, 0},
        {"round_reviews", [](RoundModuleForm &f) { f.theme = u"dark"_s; }, QColor(0x0B, 0x1C, 0x30),
         std::nullopt, 0},
        {"round_horoscope", {}, QColor(0x00, 0x0C, 0x1A), std::nullopt, 0},
        {"round_horoscope", [](RoundModuleForm &f) { f.theme = u"light"_s; }, QColor(Qt::white),
         std::nullopt, 0},
        {"round_stock", [](RoundModuleForm &f) { f.bg = Qt::red; }, night, std::nullopt, 0},
        {"round_stock",
         [](RoundModuleForm &f) {
             f.bg = Qt::red;
             // With autoBg off, the chosen red becomes the background for stock and finance alike.
             f.autoBg = false;
         },
         QColor(Qt::red), std::nullopt, 0},
        {"round_finance",
         [](RoundModuleForm &f) {
             f.bg = Qt::red;
             f.autoBg = false;
         },
         QColor(Qt::red), std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rawType);
        const RoundModulePreview preview = previewOf(c.rawType, c.change);
        EXPECT_EQ(preview.background, c.background);
        EXPECT_EQ(preview.edge, c.edge);
        EXPECT_EQ(preview.edgeWidth, c.edgeWidth);
    }

    // The dark reviews theme also recolours its lines: gold stars, white score, and a faded third
    // line.
    const RoundModulePreview dark =
        previewOf("round_reviews", [](RoundModuleForm &f) { f.theme = u"dark"_s; });
    EXPECT_EQ(dark.lines.at(0).color, QColor(0xF5, 0xB4, 0x00));
    EXPECT_EQ(dark.lines.at(1).color, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(dark.lines.at(2).opacity, 0.7);
    // The QR module asks the painter for a code rather than text only.
    EXPECT_TRUE(previewOf("round_qr").qrCode);
}

TEST(RoundModulePreview, FitsTheLinesItMustNotWrap)
{
    const Line big = previewOf("round_message", [](RoundModuleForm &f) {
                         f.texts[u"big"_s] = u"NOUVEAUTÉS!!"_s;
                     }).lines.at(0);
    // Whole-line equality, so every field not listed must keep its default value. Only `fit` marks
    // the big message as shrunk to width.
    EXPECT_EQ(big, (Line{.text = u"NOUVEAUTÉS!!"_s,
                         .color = QColor(Qt::white),
                         .pixelSize = 34,
                         .weight = 900,
                         .fit = Fit::shrink}));
    // Stock and finance titles are cut with an ellipsis, while the KPI title is kept to one line
    // at 80 % opacity.
    EXPECT_EQ(previewOf("round_stock").lines.at(0).fit, Fit::elide);
    EXPECT_EQ(previewOf("round_finance").lines.at(0).fit, Fit::elide);
    const Line kpiTitle = previewOf("round_kpi").lines.at(0);
    EXPECT_EQ(kpiTitle.fit, Fit::oneLine);
    EXPECT_DOUBLE_EQ(kpiTitle.opacity, 0.8);
}

TEST(RoundModulePreview, BrandShowsTheLogoWhileItsFileIsThere)
{
    const auto withLogo = [](RoundModuleForm &f) {
        f.logoName = u"brand_1.png"_s;
        f.logoPath = u"/media/brand_1.png"_s;
        f.texts[u"label"_s] = u"Maison Roux"_s;
    };
    // Every path is reported present, so the preview keeps the logo path and shows no label.
    const RoundModulePreview shown =
        previewOf("round_brand", withLogo, [](const QString &) { return true; });
    ASSERT_TRUE(shown.brand);
    EXPECT_EQ(shown.brand->logoPath, u"/media/brand_1.png"_s);
    EXPECT_FALSE(shown.brand->label);
    // The brand disc is filled with white at 12 % alpha.
    QColor fill(Qt::white);
    fill.setAlphaF(0.12f);
    EXPECT_EQ(shown.brand->fill, fill);

    // With the file reported missing, the logo path is emptied and the typed label is shown
    // upper-cased on at most two lines.
    const RoundModulePreview gone =
        previewOf("round_brand", withLogo, [](const QString &) { return false; });
    ASSERT_TRUE(gone.brand && gone.brand->label);
    EXPECT_TRUE(gone.brand->logoPath.isEmpty());
    EXPECT_EQ(gone.brand->label->text, u"MAISON ROUX"_s);
    EXPECT_EQ(gone.brand->label->maxLines, 2);

    // With no label typed and no logo, the label falls back to "LOGO".
    EXPECT_EQ(previewOf("round_brand").brand->label->text, u"LOGO"_s);
}

TEST(RoundModulePreview, PaintsEachTypeInTheRoundFrame)
{
    // Sample points on the middle row of the 160-pixel frame: the ring, the edge and the
    // background just inside it.
    constexpr int kMiddle = RoundPreviewFrame::kModuleDiameter / 2;
    // On the middle row the disc starts right after the ring, so kRingWidth is the disc's first
    // column.
    constexpr int kDiscLeft = RoundPreviewFrame::kRingWidth;
    // Runs once for each raw type the form knows, so a new type is painted here without adding a
    // case.
    for (const QString &rawType : RoundModuleForm::rawTypes()) {
        SCOPED_TRACE(rawType.toStdString());
        const RoundModulePreview preview = previewOf(rawType.toUtf8().constData());
        QImage image(RoundPreviewFrame::kModuleDiameter, RoundPreviewFrame::kModuleDiameter,
                     QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            RoundPreviewFrame::paintFrame(painter, RoundPreviewFrame::kModuleDiameter,
                                          [&](QPainter &p, const QRectF &disc) {
                                              paintRoundModulePreview(p, disc, preview);
                                          });
        }
        // Column 2 lies inside the ring for every type.
        EXPECT_EQ(image.pixelColor(2, kMiddle), RoundPreviewFrame::ringColor());
        if (preview.edge) {
            // The middle of the edge stroke: for the countdown's width of 4 that is kRingWidth +
            // 2.
            EXPECT_EQ(image.pixelColor(kDiscLeft + preview.edgeWidth / 2, kMiddle), *preview.edge);
        }
        // Four pixels past the edge is plain background. That is kRingWidth + 10 for the KPI's
        // 6-pixel edge, and kRingWidth + 4 where there is no edge.
        EXPECT_EQ(image.pixelColor(kDiscLeft + preview.edgeWidth + 4, kMiddle), preview.background);
    }
}

// "7 512,40" is a little wider than the column in the program's font: it stays on one line, the
// whole figure drawn, instead of wrapping its second word out of sight.
TEST(RoundModulePreview, PaintsAWideSampleFigureWhole)
{
    // On the 160-pixel frame the searched columns are 115 to 139.
    constexpr int kSize = RoundPreviewFrame::kModuleDiameter;
    // The title "CAC 40" is narrow and the change is green: white this far right of the centre
    // is the end of the figure.
    EXPECT_FALSE(
        lightColumns(painted(previewOf("round_stock")), kSize / 2 + 35, kSize - 20).isEmpty());
}

// A top text too long for its line starts at the column's left and is cut where it ends; centred
// and cut on both sides, its first and last letters would both be lost.
TEST(RoundModulePreview, PaintsAnOverlongLineFromItsStart)
{
    // Only the two letters ink, with sixty spaces between them. White near the column's left can
    // only be the "x" at the start.
    const QString title = u"x"_s + QString(60, u' ') + u"y"_s;
    const RoundModulePreview preview =
        previewOf("round_countdown", [&](RoundModuleForm &f) { f.texts[u"title"_s] = title; });
    // Between the column's left and the big "12" in the middle only the title can be white.
    const int columnLeft = RoundPreviewFrame::kRingWidth + RoundModulePreview::kMargin;
    EXPECT_FALSE(lightColumns(painted(preview), columnLeft, columnLeft + 20).isEmpty());
}

// The big message text is only made smaller when it is too wide: a short one keeps its size.
TEST(RoundModulePreview, ShrinksTheBigMessageForItsWidthOnly)
{
    // The sample big text "-20 %" is short, so it must be drawn at its full pixel size and weight.
    const RoundModulePreview preview = previewOf("round_message");
    const Line &big = preview.lines.at(0);
    QFont font;
    font.setPixelSize(big.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(big.weight));
    // The tight bounding rect gives the inked width at full size. A shrunk text would measure
    // narrower than this.
    const double expected = QFontMetricsF(font).tightBoundingRect(big.text).width();
    const QList<int> inked = lightColumns(painted(preview), 20, 140);
    ASSERT_FALSE(inked.isEmpty());
    // First to last light column, counted inclusively, must match within 2 pixels, allowing for
    // anti-aliasing.
    EXPECT_NEAR(inked.last() - inked.first() + 1, expected, 2.0) << big.text.toStdString();
}

TEST(RoundModulePreview, PaintsTheBrandLogoOrItsSymbol)
{
    QTemporaryDir folder;
    const QString logoPath = folder.filePath(u"logo.png"_s);
    // A solid red 40 by 40 PNG, so any red pixel can only come from the logo.
    QImage logo(40, 40, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(logoPath));
    // A file with text bytes, which cannot be loaded as an image.
    const QString brokenPath = folder.filePath(u"broken.png"_s);
    {
        QFile broken(brokenPath);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    // Every path is reported present, so both previews keep their logo path. The preview is
    // painted straight into a 150-pixel square, without the frame.
    const auto render = [](const QString &path) {
        const RoundModulePreview preview = previewOf(
            "round_brand", [&](RoundModuleForm &f) { f.logoPath = path; },
            [](const QString &) { return true; });
        QImage image(150, 150, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintRoundModulePreview(painter, QRectF(0, 0, 150, 150), preview);
        return image;
    };
    // The centre pixel shows the logo when the file loads.
    EXPECT_EQ(render(logoPath).pixelColor(75, 75), QColor(Qt::red));
    // An unreadable logo leaves the inner disc to the shop-front symbol, drawn in the text colour.
    const QImage symbol = render(brokenPath);
    int inked = 0;
    // Over the central 70 by 70 square, no pixel may be red. More than 30 light pixels are taken
    // as the drawn symbol.
    for (int y = 40; y < 110; ++y) {
        for (int x = 40; x < 110; ++x) {
            const QColor pixel = symbol.pixelColor(x, y);
            EXPECT_NE(pixel, QColor(Qt::red));
            if (pixel.lightness() > 200) ++inked;
        }
    }
    EXPECT_GT(inked, 30);
}
