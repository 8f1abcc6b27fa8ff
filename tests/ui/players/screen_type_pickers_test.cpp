// Screen-type words, drawings, the tile grid and the sheet that picks a player's screen type.
#include "models/players/screen_type_info.h"
#include "support/await_task.h"
#include "support/modal_answer.h"
#include "ui/players/screen_type_selector.h"
#include "ui/players/screen_type_sheet.h"
#include "ui/sending/screen_type_schematic.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace vp {
namespace {

// For each type, the description and the orientation that type needs. Round needs no orientation.
TEST(ScreenTypeInfoTest, DescriptionsAndNeededOrientations)
{
    using O = ScreenOrientationMode;
    struct Case
    {
        ScreenType type;
        const char *description;
        std::optional<O> orientation;
    };
    const Case cases[] = {
        {ScreenType::landscape, "16:9, plus large que haut", O::landscape},
        {ScreenType::portrait, "9:16, plus haut que large", O::portrait},
        {ScreenType::round, "Écran circulaire (image carrée)", std::nullopt},
        {ScreenType::bannerHorizontal, "Très large et peu haut", O::landscape},
        {ScreenType::bannerVertical, "Très haut et étroit (ex. 1080 × 3840)", O::portrait},
        {ScreenType::doubleFace, "2 écrans dos à dos, un programme par face", O::portrait},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(screenTypeDescription(c.type), QString::fromUtf8(c.description));
        // The description is streamed along so a failure shows which type it was.
        EXPECT_EQ(requiredOrientation(c.type), c.orientation) << c.description;
    }
    EXPECT_EQ(orientationWord(O::portrait), QStringLiteral("portrait"));
    EXPECT_EQ(orientationWord(O::landscape), QStringLiteral("paysage"));
}

// Each shape is given in a 100-unit box. Landscape is 92 × 52, centred: 4 + 92 + 4 across and 24 +
// 52 + 24 down. The double face gives two 40 × 80 faces: 6 + 40 + 8 + 40 + 6 = 100.
TEST(ScreenTypeSchematicTest, ShapesFollowTheTypeProportions)
{
    using Shapes = QList<QRectF>;
    EXPECT_EQ(ScreenTypeSchematic::shapes(ScreenType::landscape, 100),
              Shapes{QRectF(4, 24, 92, 52)});
    EXPECT_EQ(ScreenTypeSchematic::shapes(ScreenType::portrait, 100),
              Shapes{QRectF(24, 4, 52, 92)});
    EXPECT_EQ(ScreenTypeSchematic::shapes(ScreenType::round, 100), Shapes{QRectF(7, 7, 86, 86)});
    EXPECT_EQ(ScreenTypeSchematic::shapes(ScreenType::bannerHorizontal, 100),
              Shapes{QRectF(0, 37, 100, 26)});
    EXPECT_EQ(ScreenTypeSchematic::shapes(ScreenType::bannerVertical, 100),
              Shapes{QRectF(37, 0, 26, 100)});
    EXPECT_EQ(ScreenTypeSchematic::shapes(ScreenType::doubleFace, 100),
              (Shapes{QRectF(6, 10, 40, 80), QRectF(54, 10, 40, 80)}));

    // The widget is square at the given size, here 32 × 32, and keeps the colour it was given.
    ScreenTypeSchematic white(ScreenType::round, 32, QColor(Qt::white));
    EXPECT_EQ(white.size(), QSize(32, 32));
    EXPECT_EQ(white.color(), QColor(Qt::white));
}

TEST(ScreenTypeSelectorTest, ColumnsAndTileWidthFollowTheWidth)
{
    struct Case
    {
        int width;
        int columns;
        int tileWidth;
    };
    // Below 300 there are 2 columns, from 300 to 599 there are 3, and from 600 there are 6. Every
    // width here fits (width − (columns − 1) × 8) / columns rounded down. For example, (250 − 8) /
    // 2 = 121, and (600 − 40) / 6 = 93.3 gives 93.
    const Case cases[] = {
        {250, 2, 121}, {299, 2, 145}, {300, 3, 94},  {320, 3, 101},
        {599, 3, 194}, {600, 6, 93},  {700, 6, 110}, {0, 3, 114}, // no width counts as 360
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenTypeSelector::columnsFor(c.width), c.columns) << c.width;
        EXPECT_EQ(ScreenTypeSelector::tileWidthFor(c.width), c.tileWidth) << c.width;
    }

    // The tiles flow left to right in the table's order.
    ScreenTypeSelector selector(std::nullopt, std::nullopt);
    selector.show();
    // Sizes the selector to its heightForWidth and returns each tile's top, in the order of
    // allScreenTypes.
    const auto rowsAt = [&](int width) {
        selector.resize(width, selector.heightForWidth(width));
        QList<int> tops;
        for (const ScreenType type : allScreenTypes) {
            auto *tile = selector.findChild<QAbstractButton *>(
                QStringLiteral("screenTypeTile_%1").arg(wireName(type)));
            tops << tile->y();
        }
        return tops;
    };
    // Six tiles fill one row at 700 (6 columns), two rows at 320 (3 columns) and three rows at 250
    // (2 columns). Each row is kTileHeight + kGap below the one above.
    EXPECT_EQ(rowsAt(700), (QList<int>{0, 0, 0, 0, 0, 0}));
    const int row = ScreenTypeSelector::kTileHeight + ScreenTypeSelector::kGap;
    EXPECT_EQ(rowsAt(320), (QList<int>{0, 0, 0, row, row, row}));
    EXPECT_EQ(rowsAt(250), (QList<int>{0, 0, row, row, 2 * row, 2 * row}));
}

class ScreenTypeSheetTest : public ::testing::Test
{
  protected:
    // The sheet opens over the central widget of a shown 900 × 700 window.
    void SetUp() override
    {
        window.resize(900, 700);
        window.setCentralWidget(new QWidget);
        window.show();
    }

    // act is registered before the sheet is shown so it runs once the sheet is open. The result is
    // the confirmed type, or nullopt when the sheet is dismissed.
    std::optional<ScreenType> open(std::optional<ScreenType> current,
                                   std::optional<ScreenType> detected,
                                   std::function<void(QWidget *)> act)
    {
        test::whenModalOpens(std::move(act));
        return test::awaitTask(showScreenTypeSheet(window.centralWidget(), current, detected));
    }

    static QAbstractButton *tile(QWidget *sheet, ScreenType type)
    {
        return sheet->findChild<QAbstractButton *>(
            QStringLiteral("screenTypeTile_%1").arg(wireName(type)));
    }

    // Wire names of the checked tiles, in table order. An empty list means nothing is selected.
    static QStringList checked(QWidget *sheet)
    {
        QStringList names;
        for (const ScreenType type : allScreenTypes) {
            if (tile(sheet, type)->isChecked()) names << wireName(type);
        }
        return names;
    }

    static QString description(QWidget *sheet)
    {
        return sheet->findChild<QLabel *>(QStringLiteral("screenTypeDescription"))->text();
    }

    QMainWindow window;
};

TEST_F(ScreenTypeSheetTest, NothingKnownMeansNothingSelectedAndNoConfirm)
{
    QStringList selected;
    QString text;
    bool confirmEnabled = true;
    // With neither a recorded nor a detected type, the handler reads the sheet's state and then
    // dismisses it with Escape.
    const auto chosen = open(std::nullopt, std::nullopt, [&](QWidget *sheet) {
        selected = checked(sheet);
        text = description(sheet);
        confirmEnabled =
            sheet->findChild<QPushButton *>(QStringLiteral("screenTypeConfirm"))->isEnabled();
        QTest::keyClick(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(text, QStringLiteral("Choisissez la forme de l'écran."));
    // Confirm stays disabled until a type is selected.
    EXPECT_FALSE(confirmEnabled);
}

TEST_F(ScreenTypeSheetTest, StartsAtTheDetectedTypeAndConfirmsTheTappedOne)
{
    QStringList before;
    QStringList after;
    QString detectedMark;
    QString textAfter;
    bool stillOpen = false;
    // Only a detected type, portrait, is given. It starts selected and its tile carries the
    // "Détecté" mark.
    const auto chosen = open(std::nullopt, ScreenType::portrait, [&](QWidget *sheet) {
        before = checked(sheet);
        detectedMark = tile(sheet, ScreenType::portrait)
                           ->findChild<QLabel *>(QStringLiteral("screenTypeDetected"))
                           ->text();
        // Tapping another tile moves the selection and the description but leaves the sheet open.
        // Only confirm closes it.
        QTest::mouseClick(tile(sheet, ScreenType::bannerVertical), Qt::LeftButton);
        after = checked(sheet);
        textAfter = description(sheet);
        stillOpen = sheet->isVisible();
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("screenTypeConfirm")),
                          Qt::LeftButton);
    });
    EXPECT_EQ(before, QStringList{QStringLiteral("portrait")});
    EXPECT_EQ(detectedMark, QStringLiteral("Détecté"));
    EXPECT_EQ(after, QStringList{QStringLiteral("banner_vertical")});
    // The description is compared with its non-breaking-space form, as withNonBreakingSpaces
    // produces it.
    EXPECT_EQ(textAfter,
              withNonBreakingSpaces(QStringLiteral("Très haut et étroit (ex. 1080 × 3840)")));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chosen, ScreenType::bannerVertical);
}

TEST_F(ScreenTypeSheetTest, RecordedTypeWinsOverTheDetectedOne)
{
    QStringList selected;
    QString roundMark;
    // The recorded landscape is the type selected, while round still carries the detected mark.
    // Confirming at once returns landscape.
    const auto chosen = open(ScreenType::landscape, ScreenType::round, [&](QWidget *sheet) {
        selected = checked(sheet);
        roundMark = tile(sheet, ScreenType::round)
                        ->findChild<QLabel *>(QStringLiteral("screenTypeDetected"))
                        ->text();
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("screenTypeConfirm")),
                          Qt::LeftButton);
    });
    EXPECT_EQ(selected, QStringList{QStringLiteral("landscape")});
    EXPECT_EQ(roundMark, QStringLiteral("Détecté"));
    EXPECT_EQ(chosen, ScreenType::landscape);
}

} // namespace
} // namespace vp
