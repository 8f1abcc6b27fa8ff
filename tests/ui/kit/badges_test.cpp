// Badges, colours and the two small pickers shared by the player and programme screens.
#include "support/await_task.h"
#include "support/modal_answer.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/arrow_badge.h"
#include "ui/kit/arrow_picker_dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icon_badge.h"
#include "ui/kit/list_row.h"
#include "ui/kit/spinner.h"
#include "ui/kit/thin_progress_bar.h"
#include "ui/players/device_tile.h"
#include "ui/players/status_badge.h"
#include "ui/sending/device_picker_sheet.h"
#include "utils/arrow_icon.h"
#include "utils/color_for.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {
namespace {

// Each case fixes the palette index for one string and checks that colorFor returns the
// kBadgePalette entry at that index. The empty string, a change of case only, an accented capital,
// a surrogate pair and a long identifier cover the edge cases of the hash.
TEST(ColorForTest, HashesUtf16CodeUnitsIntoThePalette)
{
    struct Case
    {
        QString text;
        // The index into kBadgePalette that colorIndexFor is expected to give for text.
        int index;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 0}, // h = 96354
        {QString(), 0},
        {QStringLiteral("a"), 7},
        {QStringLiteral("A"), 2},
        {QStringLiteral("Abc"), 1}, // differs from "abc" by case only
        {QStringLiteral("Écran"), 3},
        {QStringLiteral("device-42"), 8},
        {QStringLiteral("😀"), 7}, // two UTF-16 code units
        // Long enough for the hash to wrap at 2^31 several times.
        {QStringLiteral("550e8400-e29b-41d4-a716-446655440000"), 0},
    };
    for (const Case &c : cases) {
        // The streamed text names the failing input in the output, since the cases otherwise print
        // alike.
        EXPECT_EQ(colorIndexFor(c.text), c.index) << c.text.toStdString();
        EXPECT_EQ(colorFor(c.text), QColor::fromRgba(kBadgePalette[c.index]))
            << c.text.toStdString();
    }
    // "abc" maps to index 0, so this line also pins palette entry 0 to a literal value. Reordering
    // the palette fails here even when the hash is unchanged.
    EXPECT_EQ(colorFor(QStringLiteral("abc")), QColor::fromRgba(0xFFE85D75));
}

// Only the eight lower-case compass codes map to an icon name. Upper case, a leading space, a
// spelled-out word, an empty string and a missing code all give no icon. arrowIcon and an
// ArrowBadge built on the same code must agree.
TEST(ArrowIconTest, MapsExactCodesOnly)
{
    // Both sides are optional, so a missing code (std::nullopt) is tested apart from an empty
    // QString.
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {QStringLiteral("n"), QStringLiteral("north")},
        {QStringLiteral("ne"), QStringLiteral("north_east")},
        {QStringLiteral("e"), QStringLiteral("east")},
        {QStringLiteral("se"), QStringLiteral("south_east")},
        {QStringLiteral("s"), QStringLiteral("south")},
        {QStringLiteral("sw"), QStringLiteral("south_west")},
        {QStringLiteral("w"), QStringLiteral("west")},
        {QStringLiteral("nw"), QStringLiteral("north_west")},
        {QStringLiteral("N"), std::nullopt},
        {QStringLiteral(" n"), std::nullopt},
        {QStringLiteral("north"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &[code, icon] : cases) {
        // value_or gives the failure message a readable placeholder when the code is absent.
        EXPECT_EQ(arrowIcon(code), icon) << code.value_or(QStringLiteral("<none>")).toStdString();
        ArrowBadge badge(code);
        // The badge must report exactly the icon arrowIcon gives, so it cannot accept a code the
        // free function rejects.
        EXPECT_EQ(badge.icon(), icon);
    }
}

// Opens the arrow picker, lets `act` drive it, and returns what it gave.
std::optional<ArrowChoice> pickArrow(QWidget *parent, const std::optional<QString> &arrow,
                                     const std::optional<QString> &hint,
                                     std::function<void(ArrowPickerDialog *)> act)
{
    // The handler is registered before the picker is shown, so it is in place when the dialog
    // becomes modal; act then drives it and must close it.
    test::whenModalOpens([act](QWidget *modal) {
        auto *dialog = qobject_cast<ArrowPickerDialog *>(modal);
        // ASSERT inside a lambda only returns from the lambda, so act is skipped when the modal is
        // not an ArrowPickerDialog, while the failure is still recorded.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
    // The result is whatever the picker's task yields once act has closed the dialog: a choice on
    // OK, std::nullopt otherwise.
    return test::awaitTask(
        showArrowPicker(parent, arrow, QStringLiteral("Direction de « Salle A »"), hint));
}

// Lists the objectName of each checked tool button, showing which grid cell the picker
// preselected. An empty list means no cell is checked.
QStringList checkedCells(ArrowPickerDialog *dialog)
{
    QStringList names;
    for (auto *cell : dialog->findChildren<QToolButton *>()) {
        if (cell->isChecked()) names << cell->objectName();
    }
    return names;
}

// Clicks the button with that objectName, so names passed here must match the dialog's names
// exactly (arrowOk, arrowCancel, arrowCellNone, arrowCell_<code>).
void press(ArrowPickerDialog *dialog, const char *name)
{
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QString::fromLatin1(name)),
                      Qt::LeftButton);
}

// Covers every way out of the picker: OK with no change, OK after changes, clearing through the
// middle cell, an unknown code, Cancel and Escape.
TEST(ArrowPickerTest, ReturnsTheChosenDirectionAndIndication)
{
    QWidget parent;
    // The parent is shown so the picker opens over a visible window.
    parent.show();
    using Choice = std::optional<ArrowChoice>;
    const auto none = std::optional<QString>();
    // Builds optional strings from UTF-8 literals, so accented or padded indications compare as
    // QString.
    const auto text = [](const char *t) { return std::optional<QString>(QString::fromUtf8(t)); };

    // No arrow: the middle cell is selected and OK at once gives nothing on both sides.
    QStringList selected;
    EXPECT_EQ(pickArrow(&parent, none, none,
                        [&](ArrowPickerDialog *d) {
                            selected = checkedCells(d);
                            // OK is pressed without touching anything, so the result is exactly
                            // the initial state.
                            press(d, "arrowOk");
                        }),
              Choice(ArrowChoice{none, none}));
    // Exactly one cell is checked, the middle one, so the grid acts as an exclusive choice.
    EXPECT_EQ(selected, QStringList{QStringLiteral("arrowCellNone")});

    // The stored direction and indication come back when nothing is changed.
    EXPECT_EQ(pickArrow(&parent, text("se"), text("Couloir gauche"),
                        [&](ArrowPickerDialog *d) {
                            selected = checkedCells(d);
                            press(d, "arrowOk");
                        }),
              Choice(ArrowChoice{text("se"), text("Couloir gauche")}));
    // The stored code "se" preselects the cell named arrowCell_se, the naming rule each direction
    // cell follows.
    EXPECT_EQ(selected, QStringList{QStringLiteral("arrowCell_se")});

    // Choosing a cell, typing an indication with blanks around it.
    EXPECT_EQ(pickArrow(&parent, text("se"), none,
                        [](ArrowPickerDialog *d) {
                            press(d, "arrowCell_n");
                            // Blanks are typed on both sides on purpose; the expected result shows
                            // the indication trimmed to "Escalier B".
                            QTest::keyClicks(d->findChild<QLineEdit *>(), "  Escalier B ");
                            press(d, "arrowOk");
                        }),
              Choice(ArrowChoice{text("n"), text("Escalier B")}));

    // The middle cell clears the arrow; an indication of spaces only is no indication.
    EXPECT_EQ(pickArrow(&parent, text("w"), text("   "),
                        [](ArrowPickerDialog *d) {
                            // The middle cell replaces the stored "w" with no arrow, and the
                            // stored indication of three spaces comes back as none rather than as
                            // an empty string.
                            press(d, "arrowCellNone");
                            press(d, "arrowOk");
                        }),
              Choice(ArrowChoice{none, none}));

    // An upper-case code matches no cell and comes back as it was.
    EXPECT_EQ(pickArrow(&parent, text("N"), none,
                        [&](ArrowPickerDialog *d) {
                            // "N" matches none of the lower-case cell codes, so no cell is
                            // checked. OK still returns "N" untouched instead of dropping it.
                            selected = checkedCells(d);
                            press(d, "arrowOk");
                        }),
              Choice(ArrowChoice{text("N"), none}));
    EXPECT_TRUE(selected.isEmpty());

    // Cancel and Escape give nothing, whatever was changed.
    EXPECT_EQ(pickArrow(&parent, text("e"), none,
                        [](ArrowPickerDialog *d) {
                            press(d, "arrowCell_w");
                            // The cell change to "w" is thrown away: Cancel gives std::nullopt,
                            // not the edited choice.
                            press(d, "arrowCancel");
                        }),
              std::nullopt);
    EXPECT_EQ(pickArrow(&parent, text("e"), none,
                        [](ArrowPickerDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }),
              std::nullopt);
}

// Typing 26 letters stops at 24. The field keeps "a" through "x", the counter label reads "24/24",
// and OK returns the cut text.
TEST(ArrowPickerTest, IndicationStopsAtTwentyFourCharacters)
{
    QWidget parent;
    parent.show();
    QString counter;
    // Arrow and indication both start empty, so the typed letters are the whole indication.
    const auto choice = pickArrow(&parent, std::nullopt, std::nullopt, [&](ArrowPickerDialog *d) {
        QTest::keyClicks(d->findChild<QLineEdit *>(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        // The counter is read inside act, while the dialog is still open.
        counter = d->findChild<QLabel *>(QStringLiteral("arrowHintCounter"))->text();
        press(d, "arrowOk");
    });
    // ASSERT stops the test before choice is dereferenced when the picker gave nothing.
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->hint, QStringLiteral("abcdefghijklmnopqrstuvwx"));
    EXPECT_EQ(counter, QStringLiteral("24/24"));
}

// gradientStart lightens the colour and gradientEnd darkens it. Each expected channel fits moving
// 18% of the way to 255 for the start and keeping 82% for the end. For example, green 200 gives
// 200 + 55·0.18 ≈ 210 and 200·0.82 = 164, and black starts at 255·0.18 ≈ 46.
TEST(IconBadgeTest, ShadesTheColourTowardsWhiteAndBlack)
{
    struct Case
    {
        QColor color;
        QColor start;
        QColor end;
    };
    const Case cases[] = {
        {QColor(100, 200, 50), QColor(128, 210, 87), QColor(82, 164, 41)},
        {QColor(0, 0, 0), QColor(46, 46, 46), QColor(0, 0, 0)},
        {QColor(255, 255, 255), QColor(255, 255, 255), QColor(209, 209, 209)},
        {QColor::fromRgba(0xFFE85D75), QColor(236, 122, 142), QColor(190, 76, 96)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IconBadge::gradientStart(c.color), c.start) << c.color.name().toStdString();
        EXPECT_EQ(IconBadge::gradientEnd(c.color), c.end) << c.color.name().toStdString();
    }

    IconBadge badge(QStringLiteral("tv"), QColor(100, 200, 50), 48);
    // The size argument sets both sides, giving a 48×48 widget.
    EXPECT_EQ(badge.size(), QSize(48, 48));
    const QImage image = badge.grab().toImage();
    // A point near the top left is compared with one near the bottom right, showing that the
    // gradient runs diagonally from light to dark.
    const QColor topLeft = image.pixelColor(14, 14);
    const QColor bottomRight = image.pixelColor(34 + 8, 34 + 8);
    EXPECT_GT(topLeft.lightness(), bottomRight.lightness()) << "light corner at the top left";
    // The corner pixel is fully transparent, so the badge is not filled out to its bounding
    // square.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corners";
    int white = 0;
    // Counts near-white pixels in the central 24×24 square. More than 40 of them means an icon was
    // drawn, not only the gradient.
    for (int y = 12; y < 36; ++y) {
        for (int x = 12; x < 36; ++x)
            white += image.pixelColor(x, y).lightness() > 230 ? 1 : 0;
    }
    EXPECT_GT(white, 40) << "the icon is drawn in white in the middle";

    // When the fourth argument is given, it becomes a child of the badge. The badge then owns it,
    // and it is deleted along with the badge.
    auto *drawing = new QLabel(QStringLiteral("A"));
    IconBadge withChild(QStringLiteral("tv"), QColor(100, 200, 50), 48, drawing);
    EXPECT_EQ(drawing->parentWidget(), &withChild);
}

// A surface holding a badge, which paints the badge's shadow itself when asked to.
class BadgeSurface : public QWidget
{
  public:
    // The badge sits at (20,16) in a 100×100 surface, which leaves room below it for its shadow.
    // When paintsShadow is set, the badge is told to leave its shadow to this parent.
    BadgeSurface(const QColor &colour, bool paintsShadow)
        : m_badge(new IconBadge(QStringLiteral("slideshow"), colour, 48, nullptr, this)),
          m_paintsShadow(paintsShadow)
    {
        resize(100, 100);
        m_badge->move(20, 16);
        if (paintsShadow) m_badge->leaveShadowToParent();
    }

  protected:
    // The background is filled first and the shadow painted on the same painter, so the shadow
    // lies over the surface colour. The badge, a child widget, is painted after its parent and so
    // sits over the shadow.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF4, 0xF7, 0xFB));
        if (m_paintsShadow) m_badge->paintShadow(painter);
    }

  private:
    // Parented to this surface at construction, so Qt deletes it with the surface.
    IconBadge *m_badge;
    bool m_paintsShadow;
};

// For each colour the surface is grabbed twice, once with the badge's own shadow and once with the
// parent painting it. No colour channel of any pixel may differ by more than 2 between the two
// images.
TEST(IconBadgeTest, AShadowLeftToTheParentLooksAsTheBadgesOwn)
{
    for (const QColor &colour : {QColor(100, 200, 50), QColor::fromRgba(0xFFE85D75),
                                 QColor(20, 30, 200), QColor(0, 0, 0)}) {
        SCOPED_TRACE(colour.name().toStdString());
        // Each surface is a temporary that lives only long enough to be grabbed.
        const QImage own = BadgeSurface(colour, false).grab().toImage();
        const QImage left = BadgeSurface(colour, true).grab().toImage();
        ASSERT_EQ(own.size(), left.size());
        int farthest = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QRgb a = own.pixel(x, y);
                const QRgb b = left.pixel(x, y);
                farthest =
                    std::max({farthest, std::abs(qRed(a) - qRed(b)),
                              std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        // A bound of 2 rather than 0 lets rounding between the two drawing paths pass. The check
        // after it confirms there is a shadow to compare. The point x = 44 is the badge's
        // horizontal centre (20 + 24), and y = 66 is two pixels below the badge's bottom edge (16
        // + 48). That point must be darker than y = 98 near the surface's edge, so two shadowless
        // images cannot pass.
        EXPECT_LE(farthest, 2);
        // There is a shadow to compare: below the badge, darker than the surface.
        EXPECT_LT(QColor(left.pixel(44, 16 + 48 + 2)).lightness(),
                  QColor(left.pixel(44, 98)).lightness());
    }
}

// Each status maps to a label text, a colour and either a static dot or a spinner. The colour is
// used both for the label's WindowText and for the spinner. Only checking gets the spinner.
TEST(StatusBadgeTest, ShowsColourLabelAndDotOrSpinner)
{
    struct Case
    {
        DeviceStatus status;
        QRgb color;
        const char *label;
        bool spinner;
    };
    const Case cases[] = {
        {DeviceStatus::unknown, 0xFF9E9E9E, "Inconnu", false},
        {DeviceStatus::checking, 0xFFFF9800, "Vérification…", true},
        {DeviceStatus::online, 0xFF4CAF50, "En ligne", false},
        {DeviceStatus::offline, 0xFFF44336, "Hors ligne", false},
    };
    for (const Case &c : cases) {
        StatusBadge badge(c.status);
        auto *label = badge.findChild<QLabel *>(QStringLiteral("statusLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(c.color));
        auto *spinner = badge.findChild<Spinner *>(QStringLiteral("statusSpinner"));
        EXPECT_EQ(spinner != nullptr, c.spinner) << c.label;
        // For each status exactly one of statusSpinner and statusDot exists.
        EXPECT_EQ(badge.findChild<QWidget *>(QStringLiteral("statusDot")) != nullptr, !c.spinner);
        if (spinner) {
            // The spinner uses the same colour as the label and is drawn 10×10 with a 2-pixel
            // stroke.
            EXPECT_EQ(spinner->color(), QColor::fromRgba(c.color));
            EXPECT_EQ(spinner->size(), QSize(10, 10));
            EXPECT_EQ(spinner->strokeWidth(), 2);
        }
    }
}

// Shows a 900×700 main window whose central widget parents every sheet, so sheet heights are
// measured against a known size.
class DevicePickerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(900, 700);
        window.setCentralWidget(new QWidget);
        window.show();
    }

    // act is registered before the sheet is shown and is expected to close it, by Escape or a row
    // tap. The result is the tapped Device or std::nullopt.
    std::optional<Device> pick(const QList<Device> &devices, std::function<void(QWidget *)> act)
    {
        test::whenModalOpens(std::move(act));
        return test::awaitTask(showDevicePickerSheet(window.centralWidget(), devices));
    }

    QMainWindow window;
};

// Fills only the four Device fields these tests look at. The name goes through UTF-8 so accented
// names work; the other strings are ASCII.
Device device(const char *id, const char *name, const char *ip, int port)
{
    Device d;
    d.id = QString::fromLatin1(id);
    d.name = QString::fromUtf8(name);
    d.ip = QString::fromLatin1(ip);
    d.port = port;
    return d;
}

// With no devices the sheet shows its title, the empty hint and no rows, and Escape gives
// std::nullopt.
TEST_F(DevicePickerTest, EmptyListShowsTheHintAndCanOnlyBeDismissed)
{
    QString hint;
    // Starting at -1, a value the sheet cannot produce, makes the rows check fail if the callback
    // never ran.
    int rows = -1;
    const auto chosen = pick({}, [&](QWidget *sheet) {
        EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("devicePickerTitle"))->text(),
                  QStringLiteral("Envoyer à quel écran ?"));
        hint = sheet->findChild<QLabel *>(QStringLiteral("devicePickerEmpty"))->text();
        rows = static_cast<int>(sheet->findChildren<ListRow *>().size());
        QTest::keyClick(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(rows, 0);
    // The expected hint goes through withNonBreakingSpaces, so the sheet's text must match that
    // processed form, not the raw sentence.
    EXPECT_EQ(hint, withNonBreakingSpaces(
                        QStringLiteral("Aucun écran enregistré pour l'instant. Ajoutez "
                                       "d'abord un écran depuis l'onglet « Écrans ».")));
}

// Rows are named devicePickerRow0 to devicePickerRow2 in list order. A blank name shows as "Écran
// sans nom", and markup in a name is shown literally because the title label uses plain text. The
// subtitle is ip:port.
TEST_F(DevicePickerTest, RowsShowNameAndAddressAndGiveTheTappedPlayer)
{
    const QList<Device> devices = {device("a", "Vitrine", "127.0.0.2", 8090),
                                   device("b", "", "127.0.0.3", 9000),
                                   device("c", "<b>Accueil</b>", "127.0.0.4", 1)};
    QStringList titles;
    QStringList subtitles;
    const auto chosen = pick(devices, [&](QWidget *sheet) {
        for (int i = 0; i < 3; ++i) {
            auto *row = sheet->findChild<ListRow *>(QStringLiteral("devicePickerRow%1").arg(i));
            ASSERT_NE(row, nullptr);
            titles << row->title();
            subtitles << row->subtitle();
            EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("listRowTitle"))->textFormat(),
                      Qt::PlainText);
        }
        // Tapping row 1 returns that device, compared as a whole against devices.at(1).
        QTest::mouseClick(sheet->findChild<ListRow *>(QStringLiteral("devicePickerRow1")),
                          Qt::LeftButton);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, devices.at(1));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Vitrine"), QStringLiteral("Écran sans nom"),
                                   QStringLiteral("<b>Accueil</b>")}));
    EXPECT_EQ(subtitles,
              (QStringList{QStringLiteral("127.0.0.2:8090"), QStringLiteral("127.0.0.3:9000"),
                           QStringLiteral("127.0.0.4:1")}));
}

// Forty rows overflow the sheet. The list must scroll (a scroll maximum above 0), and the panel
// must stay within the sheet while taking more than half of its height.
TEST_F(DevicePickerTest, LongListScrollsInsideTheSheet)
{
    QList<Device> devices;
    for (int i = 0; i < 40; ++i) {
        // Ids and names repeat. Only the ports, 8000 to 8039, tell the rows apart, and forty rows
        // are all the test needs.
        devices << device("id", "Écran", "127.0.0.1", 8000 + i);
    }
    int maximum = 0;
    int panelHeight = 0;
    int sheetHeight = 0;
    pick(devices, [&](QWidget *sheet) {
        auto *list = sheet->findChild<QScrollArea *>(QStringLiteral("devicePickerList"));
        ASSERT_NE(list, nullptr);
        maximum = list->verticalScrollBar()->maximum();
        panelHeight = sheet->findChild<QWidget *>(QStringLiteral("bottomSheetPanel"))->height();
        sheetHeight = sheet->height();
        QTest::keyClick(sheet, Qt::Key_Escape);
    });
    EXPECT_GT(maximum, 0);
    EXPECT_LE(panelHeight, sheetHeight);
    EXPECT_GT(panelHeight, sheetHeight / 2);
}

// Names too long for their place end with "…" and are shown whole in the tooltip; the label's
// text stays the whole name. Short names are left alone.
TEST(ElidedTextTest, LongNamesEndWithAnEllipsis)
{
    // The French phrase plus forty 'W' characters is meant to be far wider than 420 pixels in each
    // of the three widgets.
    const QString longName = QStringLiteral("Écran de la grande vitrine côté boulevard ") +
                             QString(40, QLatin1Char('W'));
    struct Case
    {
        const char *what;
        // make builds the widget around the given name; label is the objectName of the ElidedLabel
        // inside it.
        std::function<QWidget *(const QString &)> make;
        const char *label;
    };
    const Case cases[] = {
        {"player card",
         [](const QString &name) {
             Device device;
             device.id = QStringLiteral("d1");
             device.name = name;
             device.ip = QStringLiteral("127.0.0.2");
             return new DeviceTile(device, DeviceStatus::online);
         },
         "deviceTileName"},
        {"list row",
         [](const QString &name) {
             return new ListRow(QStringLiteral("tv"), name, QStringLiteral("127.0.0.2:8090"));
         },
         "listRowTitle"},
        {"app bar", [](const QString &name) { return new AppBar(name); }, "appBarTitle"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &name : {longName, QStringLiteral("Hall")}) {
            // The widget has no parent, so unique_ptr owns it and deletes it at the end of each
            // pass.
            std::unique_ptr<QWidget> widget(c.make(name));
            // The height comes from sizeHint, so only the 420-pixel width limits the name.
            widget->resize(420, widget->sizeHint().height());
            widget->show();
            // Waiting for exposure lets layout and resizing settle before elision is read.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
            auto *label = widget->findChild<ElidedLabel *>(QString::fromLatin1(c.label));
            ASSERT_NE(label, nullptr);
            // text() keeps the full name in every case; only shownText() is ever cut.
            EXPECT_EQ(label->text(), name);
            EXPECT_LE(label->width(), 420);
            if (name == longName) {
                EXPECT_TRUE(label->isElided());
                // 0x2026 is the horizontal ellipsis character "…".
                EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026)));
                // The cut text, ellipsis included, must fit the label's contents rect.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()),
                          label->contentsRect().width());
            } else {
                EXPECT_EQ(label->shownText(), name);
            }
        }
    }
}

// With two lines allowed, a long title wraps onto two lines and the second ends with "…". The
// label is then exactly two line spacings high. A short title stays on one line, one spacing high.
TEST(ElidedTextTest, ATwoLineLabelWrapsThenCutsItsSecondLine)
{
    const QString longTitle = QStringLiteral("Arrêté municipal portant réglementation temporaire "
                                             "de la circulation rue de la République");
    for (const QString &title : {longTitle, QStringLiteral("Arrêté court")}) {
        SCOPED_TRACE(title.toStdString());
        QWidget box;
        auto *column = new QVBoxLayout(&box);
        auto *label = new ElidedLabel(title, &box);
        label->setMaximumLines(2);
        column->addWidget(label);
        // The stretch below the label keeps the layout from handing it spare height, so height()
        // reflects the number of lines shown.
        column->addStretch(1);
        // A width of 200 pixels forces the long title to wrap.
        box.resize(200, 300);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(label->text(), title);
        // shownText() joins the displayed lines with '\n', so splitting it gives each line as
        // drawn.
        const QStringList lines = label->shownText().split(QLatin1Char('\n'));
        for (const QString &line : lines)
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width());
        const int spacing = label->fontMetrics().lineSpacing();
        if (title == longTitle) {
            EXPECT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
            EXPECT_TRUE(label->isElided());
            EXPECT_EQ(label->height(), 2 * spacing);
        } else {
            EXPECT_EQ(lines, QStringList{title});
            EXPECT_FALSE(label->isElided());
            EXPECT_EQ(label->height(), spacing);
        }
    }
}

// A card that leads nowhere yet neither shows the pointing hand nor reports clicks; its bin
// still works.
TEST(DeviceTileTest, OnlyATappableCardLooksAndActsClickable)
{
    Device device;
    device.id = QStringLiteral("d1");
    device.name = QStringLiteral("Hall");
    device.ip = QStringLiteral("127.0.0.2");
    // Each pass builds a fresh tile, so nothing from the tappable pass carries into the other.
    for (const bool tappable : {true, false}) {
        DeviceTile tile(device, DeviceStatus::online);
        tile.setTappable(tappable);
        tile.resize(600, 80);
        tile.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
        QSignalSpy tapped(&tile, &DeviceTile::tapped);
        QSignalSpy deleted(&tile, &DeviceTile::deleteRequested);
        // The click lands at the middle of the 600×80 tile.
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(300, 40));
        EXPECT_EQ(tapped.size(), tappable ? 1 : 0);
        EXPECT_EQ(tile.cursor().shape(), tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The delete button emits deleteRequested in both passes, so setTappable(false) leaves it
        // working.
        QTest::mouseClick(tile.findChild<QToolButton *>(QStringLiteral("deleteDeviceButton")),
                          Qt::LeftButton);
        EXPECT_EQ(deleted.size(), 1);
    }
}

// The busy line never reads as "full": a short stretch runs across, entering and leaving.
TEST(ThinProgressBarTest, RunningStretchCrossesWithoutFillingTheTrack)
{
    // Starting at -1 lets the first sample, whatever its start, pass the one-way check.
    qreal lastStart = -1;
    bool seenEmpty = false;
    // Samples every 50 ms over 1500 ms. The last check shows the stretch at 1500 equals the one at
    // 0, so this is one full cycle.
    for (qint64 ms = 0; ms < 1500; ms += 50) {
        const auto [from, to] = ThinProgressBar::runningStretch(ms);
        EXPECT_GE(from, 0);
        EXPECT_LE(to, 1);
        // The 1e-9 absorbs floating-point error at the 0.35 limit.
        EXPECT_LE(to - from, 0.35 + 1e-9) << ms;
        EXPECT_GE(from, lastStart) << "moves one way only, " << ms;
        lastStart = from;
        // to <= 0 means the stretch lies wholly before the track, so nothing of it is drawn.
        seenEmpty |= to <= 0;
    }
    EXPECT_TRUE(seenEmpty) << "starts off the track";
    EXPECT_EQ(ThinProgressBar::runningStretch(0), ThinProgressBar::runningStretch(1500));
}

// lightness is L* from 0 to 100, hue is in degrees from 0 up to 360, and chroma is the distance
// from grey in the a*b* plane.
struct CieLch
{
    double lightness, chroma, hue;
};

// CIE LCh (D65) of an sRGB colour, worked out here from the published formulas.
CieLch cieLch(const QColor &color)
{
    // Turns an 8-bit sRGB channel into linear light: a straight segment up to 0.04045, then the
    // 2.4-power curve.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(color.red()), g = linear(color.green()), b = linear(color.blue());
    // The Lab f function: a cube root above 216/24389, and a linear piece below it that joins it
    // smoothly.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    // X and Z are divided by the D65 white point (0.95047 and 1.08883), while Y's white is 1.
    // White therefore gives fx = fy = fz = 1 and L* = 100.
    const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    const double a = 500.0 * (fx - fy);
    const double bb = 200.0 * (fy - fz);
    // atan2 gives -180 to 180 degrees; the return statement adds 360 to negative hues so they fall
    // in [0, 360).
    const double hue = std::atan2(bb, a) * 180.0 / std::numbers::pi;
    // For a grey with channels of 119 (0x77), the linear value is about 0.1845 and fy ≈ 0.569.
    // That gives L* ≈ 116·0.569 − 16 ≈ 50, with a* = b* = 0.
    return {116.0 * fy - 16.0, std::hypot(a, bb), hue < 0 ? hue + 360.0 : hue};
}

TEST(ColorSchemeTest, LightSchemeFollowsTheSeedHue)
{
    const ColorScheme &scheme = appColorScheme();
    const QColor seed = QColor::fromRgba(kSeedColor);
    // The gap wraps around 360, so hues of 350 and 5 are 15 apart, not 345.
    const auto hueGap = [&](const QColor &c) {
        const int gap = std::abs(c.hslHue() - seed.hslHue());
        return std::min(gap, 360 - gap);
    };
    for (const QColor &accent :
         {scheme.primary, scheme.primaryContainer, scheme.onPrimaryContainer, scheme.secondary}) {
        // Each accent role must stay within 12 degrees of the seed's HSL hue.
        EXPECT_LE(hueGap(accent), 12) << accent.name().toStdString();
    }
    EXPECT_EQ(scheme.onPrimary, QColor(Qt::white));
    // The container is lighter than primary, so that text in onPrimaryContainer can stand on it.
    EXPECT_LT(scheme.primary.lightness(), scheme.primaryContainer.lightness());
    EXPECT_GT(scheme.surface.lightness(), 240);
    EXPECT_LT(scheme.onSurface.lightness(), 40);

    // Tones are CIE L*: 0 is black, 100 white, 50 the middle grey whatever the hue.
    EXPECT_EQ(ColorScheme::tone(200, 0, 0), QColor(0, 0, 0));
    // With chroma 0 the hue does not matter. L* 0 and 100 give pure black and pure white.
    EXPECT_EQ(ColorScheme::tone(200, 0, 100), QColor(255, 255, 255));
    // L* 50 gives channels of 119, matching the cieLch trace for the same grey.
    EXPECT_EQ(ColorScheme::tone(33, 0, 50), QColor(0x77, 0x77, 0x77));
    // A chroma sRGB cannot show is lowered, never clipped into another hue or tone: the colour
    // keeps the asked hue and L*, and its chroma is the largest sRGB holds there (a channel is
    // at the end of its range).
    for (const double hue : {double(seed.hslHue()), 30.0, 140.0, 300.0}) {
        // A chroma of 500 is far more than sRGB can show at L* 40 for these hues, so tone must
        // reduce it; the result is read back through cieLch.
        const QColor vivid = ColorScheme::tone(hue, 500, 40);
        const CieLch seen = cieLch(vivid);
        EXPECT_NEAR(seen.lightness, 40.0, 0.5) << hue;
        // std::remainder with 360 folds the difference into [-180, 180], so hues near 0 and near
        // 360 count as close.
        const double hueGap = std::abs(std::remainder(seen.hue - hue, 360.0));
        EXPECT_LT(hueGap, 1.5) << hue << " became " << seen.hue;
        // A chroma above 20 shows the reduction stops well short of grey.
        EXPECT_GT(seen.chroma, 20.0) << hue;
        const int lowest = std::min({vivid.red(), vivid.green(), vivid.blue()});
        const int highest = std::max({vivid.red(), vivid.green(), vivid.blue()});
        // One channel at 0 or 255 means the colour reached the edge of sRGB, so the chroma was
        // reduced no further than needed.
        EXPECT_TRUE(lowest == 0 || highest == 255) << vivid.name().toStdString();
    }
}

} // namespace
} // namespace vp
