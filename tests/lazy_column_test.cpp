#include "ui/kit/lazy_column.h"

#include "support/qstring_printers.h"
#include "support/run_queued_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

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

// Rows that take the focus themselves, as cards do: the arrows walk them, making those not made
// yet, and the row with the focus is always in view, however it got there.
TEST_F(LazyColumnTest, ArrowsWalkTheRowsAndTheFocusedRowIsScrolledIntoView)
{
    column->setRows(QList<int>(100, kRowHeight), [](int index, QWidget *parent) {
        auto *row = new QFrame(parent);
        row->setObjectName(QString::number(index));
        row->setFocusPolicy(Qt::TabFocus);
        return row;
    });
    test::runQueuedEvents();
    scroll.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scroll));
    const auto focusedRow = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName().toInt() : -1;
    };
    const auto inView = [this] {
        QWidget *focus = QApplication::focusWidget();
        const QRect place(focus->mapTo(scroll.viewport(), QPoint()), focus->size());
        return scroll.viewport()->rect().contains(place);
    };
    column->rowWidget(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(focusedRow(), 0);
    EXPECT_EQ(scroll.verticalScrollBar()->value(), 0) << "the list stays where it was";
    for (int row = 1; row < 100; ++row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(focusedRow(), row);
        ASSERT_TRUE(inView()) << row;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(focusedRow(), 99);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(focusedRow(), 98);
    EXPECT_TRUE(inView());

    // A row made around the view, a screenful away, reached by Tab.
    scroll.verticalScrollBar()->setValue(0);
    test::runQueuedEvents();
    QWidget *below = column->rowWidget(20);
    ASSERT_NE(below, nullptr);
    below->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(inView());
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

// A window with a button above the list and one below it; each row holds two fields. Tab must go
// from the first button through the rows' fields, top to bottom, to the second button, however
// the rows were made.
// A dialog is laid out at the full height of its content before it is placed: meanwhile its
// viewport is taller than the window, and no more rows are made than the window could show.
TEST(LazyColumnTallViewport, MakesNoMoreRowsThanTheWindowShows)
{
    QWidget window;
    window.resize(200, 300);
    auto *scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *column = new LazyColumn(scroll, QMargins(), 0);
    scroll->setWidgetResizable(true);
    scroll->setGeometry(0, 0, 200, 1000 * kRowHeight);
    window.show();
    test::runQueuedEvents();
    int made = 0;
    column->setRows(QList<int>(1000, kRowHeight), [&made](int, QWidget *parent) {
        ++made;
        return new QLabel(parent);
    });
    test::runQueuedEvents();
    // The band of a view of 800 px at least: 1600 px below the top.
    EXPECT_EQ(made, 32);
}

TEST(LazyColumnTabOrder, TabGoesThroughTheRowsInTheirOrderWhereverTheyWereMade)
{
    QWidget window;
    window.resize(200, 400);
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("Avant"));
    before->setObjectName(QStringLiteral("before"));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *after = new QPushButton(QStringLiteral("Après"));
    after->setObjectName(QStringLiteral("after"));
    layout->addWidget(before);
    layout->addWidget(scroll);
    layout->addWidget(after);
    auto *column = new LazyColumn(scroll, QMargins(), 0);
    window.show();
    test::runQueuedEvents();

    const auto setRows = [column](const QStringList &keys) {
        column->setKeyedRows(
            keys, [count = keys.size()](int) { return QList<int>(count, kRowHeight); },
            [keys](int index, QWidget *parent) {
                auto *row = new QWidget(parent);
                auto *fields = new QHBoxLayout(row);
                for (const char *side : {"a", "b"}) {
                    auto *field = new QLineEdit(row);
                    field->setObjectName(keys.at(index) + QLatin1String(side));
                    fields->addWidget(field);
                }
                return row;
            },
            [keys](int index, QWidget *row) {
                const QList<QLineEdit *> fields = row->findChildren<QLineEdit *>();
                fields.at(0)->setObjectName(keys.at(index) + QLatin1String("a"));
                fields.at(1)->setObjectName(keys.at(index) + QLatin1String("b"));
                return true;
            });
        test::runQueuedEvents();
    };
    // The named stops in the window's Tab order, and the order they should have.
    const auto tabOrder = [&window] {
        QStringList names;
        for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
                names << w->objectName();
        }
        return names.join(QLatin1Char(' '));
    };
    const auto rowOrder = [column] {
        QStringList names{QStringLiteral("before")};
        for (int i = 0; i < column->rowCount(); ++i) {
            if (QWidget *row = column->rowWidget(i)) {
                const QList<QLineEdit *> fields = row->findChildren<QLineEdit *>();
                names << fields.at(0)->objectName() << fields.at(1)->objectName();
            }
        }
        return (names << QStringLiteral("after")).join(QLatin1Char(' '));
    };

    QStringList keys;
    for (int i = 0; i < 100; ++i)
        keys << QStringLiteral("r%1").arg(i);
    setRows(keys);
    EXPECT_EQ(tabOrder(), rowOrder());

    // Rows made while scrolling down, then up again.
    QScrollBar *bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    test::runQueuedEvents();
    EXPECT_EQ(tabOrder(), rowOrder());
    bar->setValue(bar->maximum() / 4);
    test::runQueuedEvents();
    EXPECT_EQ(tabOrder(), rowOrder());

    // Kept rows moved among themselves.
    keys.move(30, 40);
    keys.move(45, 28);
    setRows(keys);
    EXPECT_EQ(tabOrder(), rowOrder());
}

} // namespace
} // namespace vp
