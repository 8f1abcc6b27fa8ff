#include "ui/kit/lazy_column.h"

#include "support/qstring_printers.h"
#include "support/run_queued_events.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace vp {
namespace {

constexpr int kRowHeight = 50;

// Rows of 50 px in a 300 px high view: the band made is the view, 800 px above it and 1600 px
// below its top.
class LazyColumnTest : public ::testing::Test
{
  public:
    void SetUp() override
    {
        scroll.resize(200, 300);
        scroll.setFrameShape(QFrame::NoFrame);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column = new LazyColumn(&scroll, QMargins(), 0);
        scroll.setWidgetResizable(true);
        scroll.show();
        test::runQueuedEvents();
    }

    // Gives the column the rows of `keys`, every one as high; `refused` is made anew instead of
    // being kept.
    void setKeys(const QStringList &keys, const QString &refused = QString())
    {
        column->setKeyedRows(
            keys, [count = keys.size()](int) { return QList<int>(count, kRowHeight); },
            [this, keys](int index, QWidget *parent) {
                made << keys.at(index);
                auto *row = new QLabel(keys.at(index), parent);
                row->setObjectName(keys.at(index));
                return row;
            },
            [this, keys, refused](int index, QWidget *widget) {
                if (widget->objectName() == refused) return false;
                static_cast<QLabel *>(widget)->setText(keys.at(index));
                updated << keys.at(index);
                return true;
            });
        test::runQueuedEvents();
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (int i = 0; i < column->rowCount(); ++i) {
            if (auto *row = static_cast<QLabel *>(column->rowWidget(i))) {
                EXPECT_TRUE(row->isVisible());
                EXPECT_EQ(row->geometry(), QRect(0, i * kRowHeight, column->width(), kRowHeight));
                texts << row->text();
            }
        }
        return texts;
    }

    static QStringList keysFrom(int first, int last)
    {
        QStringList keys;
        for (int i = first; i <= last; ++i)
            keys << QStringLiteral("r%1").arg(i);
        return keys;
    }

    QScrollArea scroll;
    LazyColumn *column = nullptr;
    QStringList made;
    QStringList updated;
};

TEST_F(LazyColumnTest, KeyedRowsKeepTheirWidgetsWhereverTheyMove)
{
    const QStringList keys = keysFrom(0, 99);
    setKeys(keys);
    EXPECT_EQ(made, keysFrom(0, 31));
    EXPECT_EQ(column->rowWidget(32), nullptr);
    const QPointer<QWidget> first = column->rowWidget(0);
    const QPointer<QWidget> second = column->rowWidget(1);

    // The first row moved to the third place, the last to the top: only that one is made.
    QStringList moved = keys;
    moved.move(0, 2);
    moved.move(99, 0);
    made.clear();
    setKeys(moved);
    EXPECT_EQ(made, QStringList{QStringLiteral("r99")});
    // Every kept row learns its new place, the one then pushed out of the band too.
    EXPECT_EQ(updated, moved.mid(1, 32));
    EXPECT_EQ(column->rowWidget(3), first.data());
    EXPECT_EQ(column->rowWidget(1), second.data());
    EXPECT_EQ(shownTexts(), moved.mid(0, 32));

    // A row gone, and a row that cannot be kept, are let go; the refused one is made again.
    moved.removeOne(QStringLiteral("r0"));
    made.clear();
    setKeys(moved, QStringLiteral("r1"));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(made, (QStringList{QStringLiteral("r1"), QStringLiteral("r31")}));
    EXPECT_EQ(shownTexts(), moved.mid(0, 32));

    // Scrolled to the end, the band follows.
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    test::runQueuedEvents();
    EXPECT_EQ(column->rowWidget(0), nullptr);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("r98"));
}

TEST_F(LazyColumnTest, TheRowHoldingTheFocusStaysUntilItLosesIt)
{
    setKeys(keysFrom(0, 99));
    scroll.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scroll));
    const QPointer<QWidget> focused = column->rowWidget(0);
    const QPointer<QWidget> other = column->rowWidget(1);
    focused->setFocusPolicy(Qt::StrongFocus);
    focused->setFocus();
    ASSERT_TRUE(focused->hasFocus());
    QScrollBar *bar = scroll.verticalScrollBar();
    bar->setValue(bar->maximum());
    test::runQueuedEvents();
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(column->rowWidget(0), focused.data());
    EXPECT_TRUE(focused->hasFocus());

    focused->clearFocus();
    bar->setValue(bar->maximum() - kRowHeight);
    test::runQueuedEvents();
    EXPECT_TRUE(focused.isNull());
}

TEST_F(LazyColumnTest, HeightsAskedWhileHiddenAreAskedAgainOnceShown)
{
    setKeys(keysFrom(0, 2));
    scroll.hide();
    QList<int> widths;
    column->setKeyedRows(
        keysFrom(0, 2),
        [&widths](int width) {
            widths << width;
            return QList<int>(3, kRowHeight);
        },
        [](int, QWidget *parent) { return new QWidget(parent); },
        [](int, QWidget *) { return true; });
    ASSERT_EQ(widths.size(), 1);
    scroll.show();
    test::runQueuedEvents();
    // Asked again once shown, though the width did not change.
    EXPECT_EQ(widths, QList<int>({column->width(), column->width()}));
}

} // namespace
} // namespace vp
