// The rubrics' pictograms and tiles: the glyph table against the catalogue, paths read from
// number lists (malformed ones included), the shared cache, the stroke scale and what a tile
// falls back to.
#include "models/legal/legal_glyphs.h"
#include "models/legal/legal_picto.h"
#include "support/qstring_printers.h"
#include "ui/kit/picture_reader.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "ui/legal_board/picto_glyph.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Copies each element of the path in order, so two paths can be compared element by element.
QList<QPainterPath::Element> elementsOf(const QPainterPath &path)
{
    QList<QPainterPath::Element> elements;
    for (int i = 0; i < path.elementCount(); ++i)
        elements << path.elementAt(i);
    return elements;
}

// Compares element types and coordinates, not the fill rule. One is added to each coordinate
// because qFuzzyCompare is relative and fails near zero: 0 against 1e-15 fails, while 1 against 1
// + 1e-15 passes.
bool sameElements(const QPainterPath &a, const QPainterPath &b)
{
    const auto left = elementsOf(a);
    const auto right = elementsOf(b);
    if (left.size() != right.size()) return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (left[i].type != right[i].type || !qFuzzyCompare(left[i].x + 1, right[i].x + 1) ||
            !qFuzzyCompare(left[i].y + 1, right[i].y + 1))
            return false;
    }
    return true;
}

TEST(PictoGlyph, TheTableHoldsOneGlyphPerCatalogueIdWithItsShapeCount)
{
    // The expected number of shapes for each catalogue id, which is the count a glyph's list must
    // have.
    const std::map<QString, int> shapeCounts = {
        {u"alerte"_s, 4},  {u"alliances"_s, 4},  {u"bouclier"_s, 3},  {u"bulles"_s, 6},
        {u"bus"_s, 6},     {u"calendrier"_s, 5}, {u"coeur"_s, 3},     {u"cone"_s, 4},
        {u"ecole"_s, 4},   {u"epi"_s, 3},        {u"famille"_s, 5},   {u"feuille"_s, 4},
        {u"goutte"_s, 3},  {u"groupe"_s, 7},     {u"grue"_s, 8},      {u"livre"_s, 4},
        {u"loupe"_s, 4},   {u"mairie"_s, 4},     {u"maison"_s, 5},    {u"mallette"_s, 5},
        {u"marches"_s, 5}, {u"marteau"_s, 5},    {u"megaphone"_s, 5}, {u"naissance"_s, 6},
        {u"pieces"_s, 5},  {u"poubelle"_s, 5},   {u"sante"_s, 2},     {u"trophee"_s, 5},
        {u"tulipe"_s, 5},  {u"urne"_s, 5},
    };
    QStringList catalogue;
    for (const LegalPictoEntry &entry : LegalPicto::all())
        catalogue << entry.idText();
    // The catalogue is sorted before the comparison, so LegalGlyphs::ids() must give its ids
    // sorted as well.
    catalogue.sort();
    EXPECT_EQ(LegalGlyphs::ids(), catalogue);
    for (const QString &id : catalogue) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(PictoGlyph::has(id));
        ASSERT_TRUE(LegalGlyphs::of(id));
        EXPECT_EQ(static_cast<int>(LegalGlyphs::of(id)->size()), shapeCounts.at(id));
        for (const LegalGlyphShape &shape : *LegalGlyphs::of(id)) {
            // Filled or stroked, never both, with the widths and factors the drawings use.
            EXPECT_TRUE(shape[0] == 0 || shape[1] == 0);
            EXPECT_TRUE(shape[0] == 0 || shape[0] == 0.28 || shape[0] == 1) << shape[0];
            EXPECT_TRUE(shape[1] == 0 || shape[1] == 1.8 || shape[1] == 2.3 || shape[1] == 2.6);
        }
    }
    EXPECT_FALSE(PictoGlyph::has(std::nullopt));
    EXPECT_FALSE(PictoGlyph::has(u""_s));
    EXPECT_FALSE(PictoGlyph::has(u"licorne"_s));
    // Ids are matched exactly: an empty string, an unknown word and a different case are all
    // refused.
    EXPECT_FALSE(PictoGlyph::has(u"Grue"_s));
}

// Each list is a header (fill, stroke) followed by opcodes with their operands: 0 moves to x y, 1
// draws a line to x y, 2 a cubic (6 numbers), 3 a quad (4), 4 closes, 5 draws an ellipse cx cy rx
// ry, and 6 a rounded rectangle x y w h rx ry. Reading stops at the first bad item and keeps what
// came before it.
TEST(PictoGlyph, PathsFollowTheCommandsAndStopAtAnythingMalformed)
{
    QPainterPath diamond;
    diamond.moveTo(15, 3.3);
    diamond.lineTo(17, 5.5);
    diamond.lineTo(15, 7.8);
    diamond.lineTo(13, 5.5);
    diamond.closeSubpath();
    QPainterPath ring;
    ring.addEllipse(QPointF(9, 14.5), 5, 5);
    QPainterPath curve;
    curve.moveTo(1, 1);
    curve.cubicTo(2, 2, 3, 3, 4, 4);
    curve.quadTo(5, 5, 6, 6);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(4, 11, 16, 10), 1.5, 1.5);
    QPainterPath line;
    line.moveTo(1, 1);
    line.lineTo(2, 2);

    struct Case
    {
        const char *name;
        std::vector<double> shape;
        QPainterPath expected;
    };
    // In the "fraction" case, 0.4 reads as 0 (move) and 1.9 as 1 (line), so opcodes are truncated
    // toward zero. In the "cut short" case, opcode 2 has only 3 of its 6 numbers, so only the line
    // before it remains.
    const Case cases[] = {
        {"closed polygon", {0.28, 0, 0, 15, 3.3, 1, 17, 5.5, 1, 15, 7.8, 1, 13, 5.5, 4}, diamond},
        {"ellipse", {0, 1.8, 5, 9, 14.5, 5, 5}, ring},
        {"curves", {0, 1.8, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 3, 5, 5, 6, 6}, curve},
        {"rounded rectangle", {0, 1.8, 6, 4, 11, 16, 10, 1.5, 1.5}, rounded},
        {"nothing after the header", {0, 1.8}, QPainterPath()},
        {"empty list", {}, QPainterPath()},
        {"opcode 7 ends it", {0, 1.8, 0, 1, 1, 1, 2, 2, 7, 3, 3}, line},
        {"negative opcode ends it", {0, 1.8, 0, 1, 1, 1, 2, 2, -1, 3, 3}, line},
        {"fraction read as integer", {0, 1.8, 0.4, 1, 1, 1.9, 2, 2}, line},
        {"operands cut short end it", {0, 1.8, 0, 1, 1, 1, 2, 2, 2, 5, 5, 6}, line},
        {"NaN ends it", {0, 1.8, 0, 1, 1, 1, 2, 2, std::nan(""), 1, 1}, line},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(sameElements(glyphPath(c.shape), c.expected)) << c.name;
    }
}

// The glyph data are checked against paths drawn by hand. Each shape gets the winding fill rule.
TEST(PictoGlyph, TheGivenGlyphsAreBuiltElementByElement)
{
    const auto loupe = PictoGlyph::shapes(u"loupe"_s);
    ASSERT_EQ(loupe.size(), 4);
    QPainterPath lens;
    lens.addEllipse(QPointF(10.5, 10.5), 6, 6);
    QPainterPath handle;
    handle.moveTo(15, 15);
    handle.lineTo(20.5, 20.5);
    QPainterPath shine;
    shine.moveTo(7.6, 9.2);
    shine.cubicTo(7.69, 8.82, 7.86, 8.46, 8.08, 8.14);
    shine.cubicTo(8.31, 7.82, 8.6, 7.55, 8.92, 7.34);
    shine.cubicTo(9.25, 7.13, 9.62, 6.98, 10, 6.9);
    const std::tuple<double, double, QPainterPath> expected[] = {
        {0.28, 0, lens}, {0, 1.8, lens}, {0, 2.6, handle}, {0, 1.8, shine}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loupe[i].fill, std::get<0>(expected[i])) << i;
        EXPECT_EQ(loupe[i].stroke, std::get<1>(expected[i])) << i;
        EXPECT_TRUE(sameElements(loupe[i].path, std::get<2>(expected[i]))) << i;
        EXPECT_EQ(loupe[i].path.fillRule(), Qt::WindingFill);
    }

    const auto sante = PictoGlyph::shapes(u"sante"_s);
    ASSERT_EQ(sante.size(), 2);
    QPainterPath cross;
    cross.moveTo(9.5, 4);
    const double points[][2] = {{14.5, 4},    {14.5, 9.5}, {20, 9.5}, {20, 14.5},
                                {14.5, 14.5}, {14.5, 20},  {9.5, 20}, {9.5, 14.5},
                                {4, 14.5},    {4, 9.5},    {9.5, 9.5}};
    for (const auto &p : points)
        cross.lineTo(p[0], p[1]);
    cross.closeSubpath();
    // The cross is one path used twice, filled first and stroked second.
    EXPECT_EQ(std::pair(sante[0].fill, sante[0].stroke), std::pair(0.28, 0.0));
    EXPECT_EQ(std::pair(sante[1].fill, sante[1].stroke), std::pair(0.0, 1.8));
    EXPECT_TRUE(sameElements(sante[0].path, cross));
    EXPECT_TRUE(sameElements(sante[1].path, cross));

    const auto alliances = PictoGlyph::shapes(u"alliances"_s);
    ASSERT_EQ(alliances.size(), 4);
    QPainterPath left;
    left.addEllipse(QPointF(9, 14.5), 5, 5);
    QPainterPath right;
    right.addEllipse(QPointF(15, 14.5), 5, 5);
    EXPECT_TRUE(sameElements(alliances[0].path, left));
    EXPECT_TRUE(sameElements(alliances[1].path, right));
    EXPECT_EQ(alliances[2].fill, 0.28);
    // The third and fourth shapes share one path, and only the third is checked for its 0.28 fill.
    EXPECT_TRUE(sameElements(alliances[2].path, alliances[3].path));
}

// shapes() hands back a reference to a cached list, so repeat calls give the same address, even
// for an unknown id, whose cached list is empty.
TEST(PictoGlyph, ShapesAreBuiltOncePerIdAndAnUnknownIdDrawsNothing)
{
    const QList<PictoShape> &first = PictoGlyph::shapes(u"grue"_s);
    EXPECT_EQ(&PictoGlyph::shapes(u"grue"_s), &first);
    const QList<PictoShape> &unknown = PictoGlyph::shapes(u"licorne"_s);
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_EQ(&PictoGlyph::shapes(u"licorne"_s), &unknown);

    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PictoGlyph::paint(painter, QRectF(0, 0, 48, 48), unknown, Qt::black);
    painter.end();
    // Painting the empty list must leave every pixel fully transparent.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
    }
}

// The glyph box is 24 units, so a 48 px rect doubles everything. Summing alpha down column 8 (4 ×
// 2) measures the line's thickness: 1.8 × 2 = 3.6 px, within 0.15.
TEST(PictoGlyph, LinesScaleWithTheGlyph)
{
    // The cone's base line runs alone at x = 4 of the box, 1.8 units thick: 3.6 px at 48 px.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PictoGlyph::paint(painter, QRectF(0, 0, 48, 48), PictoGlyph::shapes(u"cone"_s), Qt::black);
    painter.end();
    double coverage = 0;
    for (int y = 0; y < 48; ++y)
        coverage += qAlpha(image.pixel(8, y)) / 255.0;
    EXPECT_NEAR(coverage, 3.6, 0.15);
}

TEST(PictoGlyph, EveryGlyphStaysInsideItsBox)
{
    for (const QString &id : LegalGlyphs::ids()) {
        for (const PictoShape &shape : PictoGlyph::shapes(id)) {
            EXPECT_FALSE(shape.path.isEmpty()) << id.toStdString();
            // Half the stroke extends past the path on each side: a 2.6 stroke adds 1.3 units all
            // round.
            const double half = shape.stroke / 2;
            const QRectF reach = shape.path.boundingRect().adjusted(-half, -half, half, half);
            EXPECT_TRUE(QRectF(0, 0, 24, 24).contains(reach))
                << id.toStdString() << " reaches " << reach.x() << "," << reach.y() << " "
                << reach.right() << "," << reach.bottom();
        }
    }
}

// The order tried is the image file if it exists and is a file, then a known pictogram, and
// otherwise the initial.
TEST(LegalIconTile, ShowsTheImageWhileItExistsThenThePictogramThenTheInitial)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(u"logo.png"_s);
    QImage(4, 4, QImage::Format_RGB32).save(photo);
    using Shown = LegalIconTile::Shown;
    struct Case
    {
        const char *name;
        std::optional<QString> picto;
        std::optional<QString> image;
        Shown shown;
    };
    const Case cases[] = {
        {"image there", u"grue"_s, photo, Shown::image},
        {"image gone", u"grue"_s, dir.filePath(u"parti.png"_s), Shown::picto},
        {"image gone, no pictogram", std::nullopt, dir.filePath(u"parti.png"_s), Shown::initial},
        {"unknown pictogram", u"licorne"_s, std::nullopt, Shown::initial},
        {"a folder is no image", u"grue"_s, dir.path(), Shown::picto},
    };
    for (const Case &c : cases) {
        LegalIconTile::Look look{.picto = c.picto, .imagePath = c.image, .color = Qt::blue};
        EXPECT_EQ(LegalIconTile::shownFor(look), c.shown) << c.name;
    }
    ASSERT_TRUE(QFile::remove(photo));
    // Once the file is removed, the same look falls back to the pictogram, so the file is checked
    // at each call and not remembered.
    EXPECT_EQ(LegalIconTile::shownFor({.picto = u"grue"_s, .imagePath = photo}), Shown::picto);
}

// A file that cannot be decoded is drawn exactly as if no image were given. Without a pictogram,
// the result differs from the pictogram drawing.
TEST(LegalIconTile, APictureThatCannotBeReadLeavesThePictogram)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(u"logo.png"_s);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const auto drawn = [](const LegalIconTile::Look &look) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LegalIconTile::paint(painter, QRectF(0, 0, 64, 64), look);
        painter.end();
        return image;
    };
    const QImage withPictogram = drawn({.picto = u"grue"_s, .color = Qt::blue, .name = u"Gare"_s});
    EXPECT_EQ(
        drawn({.picto = u"grue"_s, .imagePath = damaged, .color = Qt::blue, .name = u"Gare"_s}),
        withPictogram);
    EXPECT_NE(drawn({.imagePath = damaged, .color = Qt::blue, .name = u"Gare"_s}), withPictogram);
}

// A picture of many pixels is never decoded inside a paint: the tile shows its ground while the
// shared reader decodes it on its worker, once for the size drawn, then the picture.
TEST(LegalIconTile, ALargePictureIsDecodedOnceOffThePaint)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(u"grand.png"_s);
    QImage large(1600, 1200, QImage::Format_RGB32);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save(photo));
    PictureReader &reader = PictureReader::shared();
    QSignalSpy ready(&reader, &PictureReader::ready);
    const int before = reader.decodeCount();
    // With iconBg "none" no ground is drawn, so the centre pixel stays transparent until the
    // decoded picture arrives.
    const LegalIconTile::Look look{
        .picto = u"grue"_s, .imagePath = photo, .iconBg = u"none"_s, .color = Qt::blue};
    const auto drawn = [&look] {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LegalIconTile::paint(painter, QRectF(0, 0, 64, 64), look);
        painter.end();
        return image.pixelColor(32, 32);
    };
    // Two paints before the decode finishes both show nothing and still lead to only one decode,
    // as the count checks after the wait.
    EXPECT_EQ(drawn().alpha(), 0);
    EXPECT_EQ(drawn().alpha(), 0);
    // The spy may also hold signals for other paths, so the wait looks for one carrying this
    // photo's path.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(ready.cbegin(), ready.cend(),
                               [&](const QList<QVariant> &s) { return s.at(0) == photo; });
        },
        10000));
    EXPECT_EQ(drawn(), QColor(Qt::red));
    EXPECT_EQ(reader.decodeCount(), before + 1);
}

// The initial is the first character as it reads, upper-cased: an accent, whether precomposed or
// combining, stays with its letter, and an emoji keeps its variation selector. An empty name gives
// "?".
TEST(LegalIconTile, TheInitialIsTheFirstCharacterAsReadUpperCased)
{
    const std::pair<QString, QString> cases[] = {
        {u"état civil"_s, u"É"_s},
        {u"e\u0301tat civil"_s, u"E\u0301"_s},
        {u"\U0001F3DB\uFE0F Mairie"_s, u"\U0001F3DB\uFE0F"_s},
        {u"travaux"_s, u"T"_s},
        {u""_s, u"?"_s},
    };
    for (const auto &[name, initial] : cases)
        EXPECT_EQ(LegalIconTile::initialOf(name), initial) << name.toStdString();
}

TEST(LegalIconTile, ARubricIconReadsItsImageFromTheFilesAndItsColourWithAFallback)
{
    LegalRubric rubric;
    rubric.name = u"Urbanisme"_s;
    rubric.picto = u"maison"_s;
    rubric.iconFileName = u"plan.png"_s;
    rubric.color = u"pas une couleur"_s;
    const QList<std::pair<QString, QString>> files = {{u"autre.png"_s, u"/a.png"_s},
                                                      {u"plan.png"_s, u"/img/plan.png"_s}};
    // The image path comes from the entry whose file name matches iconFileName. An unreadable
    // colour falls back to #2C5D8A.
    LegalIconTile::Look look = LegalRubricIcon::lookOf(rubric, files);
    EXPECT_EQ(look.imagePath, u"/img/plan.png"_s);
    EXPECT_EQ(look.color, QColor(0x2C, 0x5D, 0x8A));
    EXPECT_EQ(look.name, u"Urbanisme"_s);
    rubric.iconFileName = u"absent.png"_s;
    rubric.color = u"#E58A2A"_s;
    look = LegalRubricIcon::lookOf(rubric, files);
    // With no entry matching the file name, there is no image path at all, and a valid hex colour
    // is used as given.
    EXPECT_EQ(look.imagePath, std::nullopt);
    EXPECT_EQ(look.color, QColor(0xE5, 0x8A, 0x2A));
}

} // namespace
} // namespace vp
