// The add sheet driven as a user would: categories that open one at a time and are remembered by
// the rectangular sheet only, the search, the entry colours and tags, and a tap giving the choice
// on to the item dispatch.
#include "support/await_task.h"
#include "support/fake_services.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/recording_dialogs.h"
#include "support/run_queued_events.h"
#include "ui/editor/add_item_sheet.h"
#include "ui/editor/item_dispatch.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/icon_badge.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// What the user sees in the list: "category:<key>" and "+<key>" for an open one, and
// "entry:<choice>" per entry line, top to bottom; or the no-match line.
QStringList shown(AddItemSheet &sheet)
{
    QStringList lines;
    QWidget *list = sheet.findChild<QWidget *>(u"addItemList"_s);
    for (QWidget *child : list->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden()) continue;
        const QString name = child->objectName();
        if (name.startsWith(u"addItemCategory_"_s)) {
            const bool open = child->findChild<QLabel *>(u"addItemArrowDown"_s) != nullptr;
            lines << (open ? u"+"_s : u"category:"_s) + name.mid(16);
        } else if (name.startsWith(u"addItemEntry_"_s)) {
            lines << u"entry:"_s + name.mid(13);
        } else if (name == u"addItemNoMatch"_s) {
            lines << qobject_cast<QLabel *>(child)->text();
        }
    }
    return lines;
}

void tap(AddItemSheet &sheet, const QString &name)
{
    auto *line = sheet.findChild<QAbstractButton *>(name);
    ASSERT_NE(line, nullptr) << name.toStdString();
    QTest::mouseClick(line, Qt::LeftButton);
}

void search(AddItemSheet &sheet, const QString &text)
{
    QLineEdit *field = sheet.findChild<QLineEdit *>(u"addItemSearch"_s);
    field->clear();
    QTest::keyClicks(field, text);
}

class AddItemSheetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(640, 900);
        window.show();
    }

    // Opens the sheet, lets `steps` act in it and closes it (Escape) if they did not.
    std::optional<KindId> open(bool round, const std::function<void(AddItemSheet &)> &steps)
    {
        test::whenDialogNamed(u"addItemSheet"_s, [&steps](OverlayDialog *dialog) {
            auto *sheet = qobject_cast<AddItemSheet *>(dialog);
            ASSERT_NE(sheet, nullptr);
            steps(*sheet);
            if (sheet->isOpen()) sheet->reject();
        });
        return test::awaitTask(showAddItemSheet(&window, round, registry.addSheetCategory));
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry registry;
    QWidget window;
};

TEST_F(AddItemSheetTest, OpenCategoryIsRememberedByTheRectangularSheetOnly)
{
    const QStringList closed = {
        u"category:media"_s, u"category:info"_s,   u"category:business"_s,
        u"category:news"_s,  u"category:social"_s, u"category:transport"_s,
        u"category:shop"_s,  u"category:public"_s, u"category:funeral"_s,
    };
    open(false, [&](AddItemSheet &sheet) {
        EXPECT_EQ(shown(sheet), closed);
        tap(sheet, u"addItemCategory_info"_s);
        tap(sheet, u"addItemCategory_transport"_s);
        QStringList expected = closed;
        expected[5] = u"+transport"_s;
        expected.insert(6, u"entry:sncf"_s);
        expected.insert(7, u"entry:sncfArrivals"_s);
        EXPECT_EQ(shown(sheet), expected);
    });
    EXPECT_EQ(registry.addSheetCategory.openCategory(), u"transport"_s);

    // The round sheet opens on its modules and changes nothing that is remembered.
    open(true, [](AddItemSheet &sheet) {
        EXPECT_EQ(shown(sheet).first(), u"+round"_s);
        EXPECT_EQ(shown(sheet).size(), 14 + 2);
        tap(sheet, u"addItemCategory_media"_s);
        EXPECT_EQ(shown(sheet), (QStringList{u"category:round"_s, u"+media"_s, u"entry:media"_s,
                                             u"entry:unsplash"_s}));
    });
    EXPECT_EQ(registry.addSheetCategory.openCategory(), u"transport"_s);

    open(false, [](AddItemSheet &sheet) {
        EXPECT_TRUE(shown(sheet).contains(u"+transport"_s));
        // A tap on the open category closes it, which is remembered too.
        tap(sheet, u"addItemCategory_transport"_s);
        EXPECT_FALSE(shown(sheet).join(u' ').contains(u'+'));
    });
    EXPECT_EQ(registry.addSheetCategory.openCategory(), std::nullopt);
}

TEST_F(AddItemSheetTest, SearchShowsResultsOrTheNoMatchLine)
{
    open(false, [](AddItemSheet &sheet) {
        search(sheet, u"sheet"_s);
        EXPECT_EQ(shown(sheet), (QStringList{u"entry:kpi"_s, u"entry:menu"_s}));
        search(sheet, u"   "_s);
        EXPECT_EQ(shown(sheet).size(), 9);
        EXPECT_FALSE(sheet.findChild<QAction *>(u"addItemSearchClear"_s)->isVisible());
        search(sheet, u"meteo"_s);
        EXPECT_EQ(shown(sheet), QStringList{u"entry:weather"_s});
        QAction *clear = sheet.findChild<QAction *>(u"addItemSearchClear"_s);
        ASSERT_TRUE(clear->isVisible());
        clear->trigger();
        EXPECT_EQ(shown(sheet).size(), 9);
    });
    open(true, [](AddItemSheet &sheet) {
        search(sheet, u"canva"_s);
        EXPECT_EQ(shown(sheet), QStringList{u"Aucun module ne correspond."_s});
    });
}

TEST_F(AddItemSheetTest, EntriesWearTheirCategoryColourAndTag)
{
    open(false, [](AddItemSheet &sheet) {
        search(sheet, u"publications"_s);
        auto *line = sheet.findChild<QWidget *>(u"addItemEntry_socialFeed"_s);
        ASSERT_NE(line, nullptr);
        auto *badge = line->findChild<IconBadge *>(u"addItemEntryBadge"_s);
        EXPECT_EQ(badge->color().rgba(), 0xFFE0A100u);
        EXPECT_EQ(badge->badgeSize(), 34);
        auto *tag = line->findChild<QLabel *>(u"addItemNewTag"_s);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->text(), u"nouveau"_s);
    });
}

TEST_F(AddItemSheetTest, TappedEntryIsAddedThroughItsDialog)
{
    test::RecordingDialogs dialogs(registry);
    test::whenDialogNamed(u"addItemSheet"_s, [](OverlayDialog *dialog) {
        auto &sheet = *qobject_cast<AddItemSheet *>(dialog);
        search(sheet, u"qr"_s);
        tap(sheet, u"addItemEntry_roundQr"_s);
    });
    const QList<PlaylistItem> added =
        test::awaitTask(ItemDispatch::add(&window, *services, registry, true));
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls.at(0).entry, u"roundQr"_s);
    EXPECT_EQ(added.size(), 1);

    // Closing the sheet adds nothing and opens nothing.
    dialogs.calls.clear();
    test::whenDialogNamed(u"addItemSheet"_s, [](OverlayDialog *dialog) { dialog->reject(); });
    EXPECT_TRUE(test::awaitTask(ItemDispatch::add(&window, *services, registry, false)).isEmpty());
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

// In the program's look, with every category closed, the rectangular sheet shows all its
// categories and the round-screen note without scrolling in the windows of small laptops.
TEST_F(AddItemSheetTest, ClosedCategoriesFitSmallWindowsWithoutScrolling)
{
    window.setStyleSheet(appStyleSheet());
    for (const QSize size : {QSize(1280, 720), QSize(1024, 640)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        registry.addSheetCategory.remember(std::nullopt);
        int scrollRange = -1;
        bool noteShown = false;
        open(false, [&](AddItemSheet &sheet) {
            test::runQueuedEvents();
            scrollRange = sheet.scrollArea()->verticalScrollBar()->maximum();
            auto *note = sheet.findChild<QLabel *>(u"addItemNote"_s);
            noteShown =
                note && note->isVisible() &&
                sheet.scrollArea()->viewport()->rect().contains(
                    QRect(note->mapTo(sheet.scrollArea()->viewport(), QPoint(0, 0)), note->size()));
        });
        EXPECT_EQ(scrollRange, 0);
        EXPECT_TRUE(noteShown);
    }
}

// A tap on a category header keeps that header under the pointer while the list opens or closes
// around it, whichever category was open: a second tap at the same place reaches the same header
// (a double click never opens the entry that slid under it). Once the pointer leaves the sheet,
// the sheet takes the height of its content again.
TEST_F(AddItemSheetTest, TappedHeaderStaysUnderThePointer)
{
    struct Case
    {
        const char *openBefore;
        const char *tapped;
        QSize window;
    };
    const Case cases[] = {
        {"", "media", {1280, 720}},         {"info", "business", {1280, 720}},
        {"business", "media", {1280, 720}}, {"", "funeral", {1024, 640}},
        {"media", "business", {640, 480}},  {"business", "business", {1024, 640}},
    };
    window.setStyleSheet(appStyleSheet());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.openBefore) + " -> " + c.tapped);
        window.resize(c.window);
        const QString before = QString::fromLatin1(c.openBefore);
        registry.addSheetCategory.remember(before.isEmpty() ? std::nullopt
                                                            : std::optional<QString>(before));
        const QString name = u"addItemCategory_"_s + QLatin1String(c.tapped);
        open(false, [&](AddItemSheet &sheet) {
            test::runQueuedEvents();
            const QRect opened = sheet.panel()->geometry();
            const std::optional<QString> openedOn = sheet.openCategory();
            auto *header = sheet.findChild<QWidget *>(name);
            ASSERT_NE(header, nullptr);
            const QPoint pointer = header->mapTo(&window, header->rect().center());
            // Two taps where the pointer stands, as a double click would.
            for (int tap = 0; tap < 2; ++tap) {
                SCOPED_TRACE(tap);
                QWidget *under = window.childAt(pointer);
                ASSERT_NE(under, nullptr);
                ASSERT_EQ(under->objectName(), name);
                test::clickAt(&window, pointer);
                test::runQueuedEvents();
                ASSERT_TRUE(sheet.isOpen());
                const bool open = sheet.openCategory() == QLatin1String(c.tapped);
                EXPECT_EQ(open, (tap == 0) != (before == QLatin1String(c.tapped)));
                QWidget *now = window.childAt(pointer);
                ASSERT_NE(now, nullptr);
                EXPECT_EQ(now->objectName(), name);
            }
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(sheet.panel(), &leave);
            test::runQueuedEvents();
            if (sheet.openCategory() == openedOn) {
                EXPECT_EQ(sheet.panel()->geometry(), opened);
            }
        });
    }
}

} // namespace
} // namespace vp
