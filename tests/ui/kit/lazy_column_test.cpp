#include "ui/kit/lazy_column.h"

#include "ui/kit/lazy_column_model.h"
#include "ui/kit/lazy_row_widgets.h"

#include "support/qstring_printers.h"
#include "support/run_queued_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <functional>
#include <thread>

namespace vp {
namespace {

constexpr int kRowHeight = 50;

// Hands a column's requests for widgets to a test's rows, which stay the test's.
class WidgetsOf : public LazyRowWidgets
{
  public:
    explicit WidgetsOf(LazyRowWidgets &rows) : m_rows(rows) {}

    int sizeHint(int kind, int width) override { return m_rows.sizeHint(kind, width); }
    bool measured(int kind) const override { return m_rows.measured(kind); }
    int measure(int row, int width) override { return m_rows.measure(row, width); }
    QWidget *make(int row, QWidget *parent) override { return m_rows.make(row, parent); }
    bool reuse(int row, QWidget *widget) override { return m_rows.reuse(row, widget); }

  private:
    LazyRowWidgets &m_rows;
};

// Lists `rows`, a model that draws its own rows, in `column`.
template <typename Rows> void show(LazyColumn *column, Rows &rows)
{
    column->setModel(&rows, std::make_unique<WidgetsOf>(rows));
}

// Rows of 50 px, made by `makeRow` and kept by `updateRow`, keyed by `keys` or by their place.
class FixedRows : public LazyColumnModel, public LazyRowWidgets
{
  public:
    // Lists `rowKeys` anew, or `count` rows keyed by their place.
    void set(QStringList rowKeys)
    {
        keys = std::move(rowKeys);
        rows = int(keys.size());
        emit reset();
    }
    void set(int count)
    {
        keys.clear();
        for (int i = 0; i < count; ++i)
            keys << QString::number(i);
        rows = count;
        emit reset();
    }
    // The model's own announcements of a change, `keys` already changed.
    void insertRows(int first, int count)
    {
        rows = int(keys.size());
        emit inserted(first, count);
    }
    void removeRows(int first, int count)
    {
        rows = int(keys.size());
        emit removed(first, count);
    }
    void moveRows(int first, int count, int to) { emit moved(first, count, to); }

    int count() const override { return rows; }
    int sizeHint(int, int width) override
    {
        widths << width;
        return kRowHeight;
    }
    QString key(int row) const override { return keys.value(row); }
    QWidget *make(int row, QWidget *parent) override { return makeRow(row, parent); }
    bool reuse(int row, QWidget *widget) override { return updateRow && updateRow(row, widget); }

    QStringList keys;
    int rows = 0;
    std::function<QWidget *(int row, QWidget *parent)> makeRow;
    std::function<bool(int row, QWidget *widget)> updateRow;
    // The widths the hint was asked for.
    QList<int> widths;
};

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
        show(column, fixed);
        scroll.setWidgetResizable(true);
        scroll.show();
        test::runQueuedEvents();
    }

    // Gives the column the rows of `keys`, every one as high; `refused` is made anew instead of
    // being kept.
    void setKeys(const QStringList &keys, const QString &refused = QString())
    {
        fixed.makeRow = [this, keys](int index, QWidget *parent) {
            made << keys.at(index);
            auto *row = new QLabel(keys.at(index), parent);
            row->setObjectName(keys.at(index));
            return row;
        };
        fixed.updateRow = [this, keys, refused](int index, QWidget *widget) {
            if (widget->objectName() == refused) return false;
            static_cast<QLabel *>(widget)->setText(keys.at(index));
            updated << keys.at(index);
            return true;
        };
        fixed.set(keys);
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
    FixedRows fixed;
    QStringList made;
    QStringList updated;
};

// Rows stated as a model: each row has a text, which its label shows, and a kind; rows of kind 0
// take its hint, rows of kind 1 are measured, as tall as `measuredHeights` says for their text.
class TextRows : public LazyColumnModel, public LazyRowWidgets
{
  public:
    int count() const override { return int(texts.size()); }
    int kind(int row) const override { return kinds.value(row); }
    bool measured(int kind) const override { return kind == 1; }
    int sizeHint(int kind, int) override
    {
        ++hintsAsked;
        return kind == 0 ? kRowHeight : 2 * kRowHeight;
    }
    int measure(int row, int width) override
    {
        measuredRows << row;
        widths << width;
        if (slowMeasures) std::this_thread::sleep_for(std::chrono::microseconds(300));
        return measuredHeights.value(texts.at(row), kRowHeight);
    }
    std::size_t face(int row) const override { return qHash(texts.at(row)) | 1; }
    QString key(int row) const override { return keys.at(row); }
    QWidget *make(int row, QWidget *parent) override
    {
        made << row;
        return new QLabel(texts.at(row), parent);
    }
    bool reuse(int row, QWidget *widget) override
    {
        updated << row;
        if (texts.at(row) == refused) return false;
        static_cast<QLabel *>(widget)->setText(texts.at(row));
        return true;
    }

    void resetRows() { emit reset(); }
    void changeRows(int first, int count) { emit changed(first, count); }

    QStringList texts;
    QStringList keys;
    QList<int> kinds;
    QHash<QString, int> measuredHeights;
    QString refused;
    bool slowMeasures = false;
    QList<int> made;
    QList<int> updated;
    QList<int> measuredRows;
    QList<int> widths;
    int hintsAsked = 0;
};

class LazyColumnModelTest : public LazyColumnTest
{
  public:
    // The width stays when the rows grow taller than the view: each width is measured anew.
    void SetUp() override
    {
        LazyColumnTest::SetUp();
        scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        test::runQueuedEvents();
    }

    // `count` rows r0, r1… keyed by their text, all of `kind`.
    void state(int count, int kind = 0)
    {
        rows.texts = keysFrom(0, count - 1);
        rows.keys = rows.texts;
        rows.kinds = QList<int>(count, kind);
    }

    // The texts of the labels made, top to bottom, each checked to stand where its row does.
    QStringList madeTexts() const
    {
        QStringList texts;
        int top = 0;
        for (int i = 0; i < column->rowCount(); ++i) {
            if (auto *row = static_cast<QLabel *>(column->rowWidget(i))) {
                EXPECT_EQ(row->geometry(), QRect(0, top, column->width(), column->rowHeight(i)));
                texts << row->text();
            }
            top += column->rowHeight(i);
        }
        return texts;
    }

    TextRows rows;
};

TEST_F(LazyColumnModelTest, OnlyTheRowsInTheBandAreMadeAndTheyFollowTheScroll)
{
    state(1000);
    show(column, rows);
    // The view at once, the rest of the band a turn later: 1600 px below the top.
    EXPECT_EQ(rows.made.size(), 6);
    test::runQueuedEvents();
    EXPECT_EQ(madeTexts(), keysFrom(0, 31));
    EXPECT_TRUE(rows.measuredRows.isEmpty()) << "rows of a kind of one height are not measured";
    EXPECT_EQ(column->minimumHeight(), 1000 * kRowHeight);

    QScrollBar *bar = scroll.verticalScrollBar();
    bar->setValue(500 * kRowHeight);
    test::runQueuedEvents();
    // From 800 px above the view to 1600 px below its top.
    EXPECT_EQ(madeTexts(), keysFrom(483, 531));
    EXPECT_EQ(column->rowWidget(0), nullptr);

    // A row added at the end after a reset: the rows made are kept, none made again.
    rows.made.clear();
    rows.texts << QStringLiteral("last");
    rows.keys << QStringLiteral("last");
    rows.kinds << 0;
    rows.resetRows();
    test::runQueuedEvents();
    EXPECT_EQ(column->rowCount(), 1001);
    EXPECT_TRUE(rows.made.isEmpty());
    EXPECT_EQ(madeTexts(), keysFrom(483, 531));
}

TEST_F(LazyColumnModelTest, AChangedRangeUpdatesItsRowsAndMeasuresThemAgain)
{
    state(100, 1);
    show(column, rows);
    test::runQueuedEvents();
    ASSERT_EQ(madeTexts(), keysFrom(0, 31));
    const QPointer<QWidget> second = column->rowWidget(1);
    const QPointer<QWidget> third = column->rowWidget(2);
    rows.made.clear();
    rows.measuredRows.clear();

    // Rows 1 to 3 and row 50, out of the band, change; row 2 cannot keep its widget.
    rows.texts[1] = QStringLiteral("tall");
    rows.texts[2] = QStringLiteral("refused");
    rows.texts[50] = QStringLiteral("tall");
    rows.refused = QStringLiteral("refused");
    rows.measuredHeights.insert(QStringLiteral("tall"), 3 * kRowHeight);
    rows.changeRows(1, 3);
    rows.changeRows(50, 1);
    test::runQueuedEvents();
    EXPECT_EQ(rows.updated, QList<int>({1, 2, 3}));
    EXPECT_EQ(rows.measuredRows, QList<int>({1, 2, 3, 50}));
    EXPECT_EQ(column->rowWidget(1), second.data());
    EXPECT_TRUE(third.isNull());
    // The taller row pushes the others down: the band ends 2 rows earlier.
    EXPECT_EQ(rows.made, QList<int>({2}));
    EXPECT_EQ(column->rowHeight(1), 3 * kRowHeight);
    EXPECT_EQ(column->rowHeight(50), 3 * kRowHeight);
    QStringList texts = keysFrom(0, 29);
    texts[1] = QStringLiteral("tall");
    texts[2] = QStringLiteral("refused");
    EXPECT_EQ(madeTexts(), texts);
    EXPECT_EQ(column->minimumHeight(), 104 * kRowHeight);
}

TEST_F(LazyColumnModelTest, RowsTakeTheHintOfTheirKindOrAreMeasuredAndKeptByKeyAndFace)
{
    // Rows of kind 0 and of kind 1 by turns, every row of kind 1 measured taller than its hint.
    state(40);
    for (int i = 1; i < 40; i += 2) {
        rows.kinds[i] = 1;
        rows.measuredHeights.insert(rows.texts.at(i), 3 * kRowHeight);
    }
    scroll.hide();
    show(column, rows);
    // Hidden, the column knows no width: measured rows take their hint until it shows.
    EXPECT_TRUE(rows.measuredRows.isEmpty());
    EXPECT_EQ(column->rowHeight(1), 2 * kRowHeight);
    EXPECT_EQ(rows.hintsAsked, 2) << "a hint per kind";
    scroll.show();
    test::runQueuedEvents();
    EXPECT_EQ(rows.measuredRows.size(), 20);
    EXPECT_EQ(rows.widths.first(), column->width());
    EXPECT_EQ(column->rowHeight(0), kRowHeight);
    EXPECT_EQ(column->rowHeight(1), 3 * kRowHeight);
    EXPECT_EQ(column->minimumHeight(), 20 * kRowHeight + 20 * 3 * kRowHeight);
    madeTexts();

    // Drawn again with a row gone and one changed: only the changed one is measured, the others
    // keep the heights measured under their key and face.
    rows.measuredRows.clear();
    rows.texts.removeAt(4);
    rows.keys.removeAt(4);
    rows.kinds.removeAt(4);
    rows.texts[0] = QStringLiteral("changed");
    rows.kinds[0] = 1;
    rows.resetRows();
    EXPECT_EQ(rows.measuredRows, QList<int>({0}));
    EXPECT_EQ(column->rowHeight(0), kRowHeight);
    EXPECT_EQ(column->rowHeight(4), 3 * kRowHeight);
    madeTexts();

    // Another width is measured anew.
    rows.measuredRows.clear();
    const int width = column->width();
    scroll.resize(150, 300);
    test::runQueuedEvents();
    ASSERT_NE(column->width(), width);
    EXPECT_EQ(rows.measuredRows.size(), 21);
    EXPECT_EQ(rows.widths.last(), column->width());
}

// Measuring that takes long leaves the rows far from the view with their hint, measured at the
// next turns of the event loop, so that the first frame waits for none of them.
TEST_F(LazyColumnModelTest, RowsFarFromTheViewAreMeasuredAtLaterTurns)
{
    state(400, 1);
    for (const QString &text : std::as_const(rows.texts))
        rows.measuredHeights.insert(text, kRowHeight);
    rows.slowMeasures = true;
    show(column, rows);
    EXPECT_EQ(column->rowHeight(0), kRowHeight) << "the rows in the band are measured at once";
    EXPECT_EQ(column->rowHeight(399), 2 * kRowHeight);
    EXPECT_LT(rows.measuredRows.size(), 400);
    EXPECT_TRUE(QTest::qWaitFor([this] { return column->rowHeight(399) == kRowHeight; }));
    EXPECT_EQ(rows.measuredRows.size(), 400) << "each row measured once";
    EXPECT_EQ(column->minimumHeight(), 400 * kRowHeight);
}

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

// Records the reasons of the focus's moves: the scroll areas follow a move by the keyboard only.
class FocusReasons : public QObject
{
  public:
    FocusReasons() { qApp->installEventFilter(this); }
    ~FocusReasons() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            reasons << static_cast<QFocusEvent *>(event)->reason();
        return false;
    }

    QList<Qt::FocusReason> reasons;
};

// Rows that are Tab stops themselves, named after their keys.
QWidget *makeCard(const QStringList &keys, int index, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(keys.at(index));
    row->setFocusPolicy(Qt::TabFocus);
    return row;
}

// A list read again keeps the focus in the row of its key, made anew or not, gives it to the
// neighbour of a row gone, and never hands it on as a Tab does: nothing scrolls after it.
TEST_F(LazyColumnTest, AChangeOfTheListKeepsTheFocusedRowByItsKey)
{
    QStringList keys = keysFrom(0, 999);
    fixed.makeRow = [this](int index, QWidget *parent) {
        return makeCard(fixed.keys, index, parent);
    };
    QString refused;
    fixed.updateRow = [this, &refused](int index, QWidget *widget) {
        if (fixed.keys.at(index) == refused) return false;
        widget->setObjectName(fixed.keys.at(index));
        return true;
    };
    fixed.set(keys);
    test::runQueuedEvents();
    scroll.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scroll));
    QScrollBar *bar = scroll.verticalScrollBar();
    bar->setValue(500 * kRowHeight);
    test::runQueuedEvents();
    column->rowWidget(502)->setFocus(Qt::OtherFocusReason);
    const auto focused = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    };
    FocusReasons moves;

    // The focused row cannot be kept: its key's new widget takes the focus, in the same place.
    refused = QStringLiteral("r502");
    fixed.set(keys);
    test::runQueuedEvents();
    EXPECT_EQ(focused(), QStringLiteral("r502"));
    EXPECT_EQ(bar->value(), 500 * kRowHeight);

    // Rows above the view removed: the rows in view stay where they were on the screen.
    refused.clear();
    keys.remove(10, 100);
    fixed.set(keys);
    test::runQueuedEvents();
    EXPECT_EQ(focused(), QStringLiteral("r502"));
    EXPECT_EQ(bar->value(), 400 * kRowHeight);

    // The focused row gone: the row now in its place takes the focus.
    keys.removeOne(QStringLiteral("r502"));
    fixed.set(keys);
    test::runQueuedEvents();
    EXPECT_EQ(focused(), QStringLiteral("r503"));
    EXPECT_EQ(bar->value(), 400 * kRowHeight);

    // Moved to the top, as a programme just changed is: the list follows it there.
    keys.move(keys.indexOf(QStringLiteral("r503")), 0);
    fixed.set(keys);
    test::runQueuedEvents();
    EXPECT_EQ(focused(), QStringLiteral("r503"));
    EXPECT_EQ(bar->value(), 0);
    for (const Qt::FocusReason reason : std::as_const(moves.reasons))
        EXPECT_EQ(reason, Qt::OtherFocusReason);
}

// The model's own announcements: rows inserted, removed and moved keep the widgets made and
// shift the heights measured, and the rows in view stay where they were on the screen.
TEST_F(LazyColumnTest, InsertedRemovedAndMovedRowsShiftWhatTheColumnKeeps)
{
    QStringList keys = keysFrom(0, 199);
    setKeys(keys);
    QScrollBar *bar = scroll.verticalScrollBar();
    bar->setValue(100 * kRowHeight);
    test::runQueuedEvents();
    const QPointer<QWidget> hundredth = column->rowWidget(100);
    ASSERT_NE(hundredth, nullptr);
    made.clear();

    // Inserted above the view: the rows in view stay where they were on the screen.
    fixed.keys = QStringList{QStringLiteral("a"), QStringLiteral("b")} + keys;
    fixed.insertRows(0, 2);
    test::runQueuedEvents();
    EXPECT_EQ(column->rowCount(), 202);
    EXPECT_EQ(column->rowWidget(102), hundredth.data());
    EXPECT_EQ(bar->value(), 102 * kRowHeight);

    // Removed just below the top of the view.
    const QPointer<QWidget> below = column->rowWidget(106);
    fixed.keys.remove(103, 3);
    fixed.removeRows(103, 3);
    test::runQueuedEvents();
    EXPECT_EQ(column->rowCount(), 199);
    EXPECT_EQ(column->rowWidget(102), hundredth.data());
    EXPECT_EQ(column->rowWidget(103), below.data());
    EXPECT_EQ(bar->value(), 102 * kRowHeight);

    // Moved within the view, below its top row: the widget goes with its row.
    const QPointer<QWidget> next = column->rowWidget(104);
    fixed.keys.move(104, 103);
    fixed.moveRows(104, 1, 103);
    test::runQueuedEvents();
    EXPECT_EQ(column->rowWidget(102), hundredth.data());
    EXPECT_EQ(column->rowWidget(103), next.data());
    EXPECT_EQ(column->rowWidget(104), below.data());
    EXPECT_EQ(bar->value(), 102 * kRowHeight);
    for (int i = 0; i < column->rowCount(); ++i) {
        if (auto *row = static_cast<QLabel *>(column->rowWidget(i))) {
            EXPECT_EQ(row->geometry().top(), i * kRowHeight) << i;
        }
    }
}

// Rows that take the focus themselves, as cards do: the arrows walk them, making those not made
// yet, and the row with the focus is always in view, however it got there.
TEST_F(LazyColumnTest, ArrowsWalkTheRowsAndTheFocusedRowIsScrolledIntoView)
{
    fixed.makeRow = [](int index, QWidget *parent) {
        auto *row = new QFrame(parent);
        row->setObjectName(QString::number(index));
        row->setFocusPolicy(Qt::TabFocus);
        return row;
    };
    fixed.set(100);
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

TEST_F(LazyColumnTest, HintsAskedWhileHiddenAreAskedAgainOnceShown)
{
    setKeys(keysFrom(0, 2));
    scroll.hide();
    fixed.widths.clear();
    fixed.set(keysFrom(0, 2));
    ASSERT_EQ(fixed.widths.size(), 1);
    scroll.show();
    test::runQueuedEvents();
    // Asked again once shown, though the width did not change.
    EXPECT_EQ(fixed.widths, QList<int>({column->width(), column->width()}));
}

// A window with a button above the list and one below it; each row holds two fields. Tab must go
// from the first button through the rows' fields, top to bottom, to the second button, however
// the rows were made.
// A dialog is laid out at the full height of its content before it is placed: meanwhile its
// viewport is taller than the window, and no more rows are made than the window could show.
TEST(LazyColumnTallViewport, MakesNoMoreRowsThanTheWindowShows)
{
    FixedRows rows;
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
    rows.makeRow = [&made](int, QWidget *parent) {
        ++made;
        return new QLabel(parent);
    };
    rows.set(1000);
    show(column, rows);
    test::runQueuedEvents();
    // The band of a view of 800 px at least: 1600 px below the top.
    EXPECT_EQ(made, 32);
}

TEST(LazyColumnTabOrder, TabGoesThroughTheRowsInTheirOrderWhereverTheyWereMade)
{
    FixedRows rows;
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
    show(column, rows);
    window.show();
    test::runQueuedEvents();

    rows.makeRow = [&rows](int index, QWidget *parent) {
        auto *row = new QWidget(parent);
        auto *fields = new QHBoxLayout(row);
        for (const char *side : {"a", "b"}) {
            auto *field = new QLineEdit(row);
            field->setObjectName(rows.keys.at(index) + QLatin1String(side));
            fields->addWidget(field);
        }
        return row;
    };
    rows.updateRow = [&rows](int index, QWidget *row) {
        const QList<QLineEdit *> fields = row->findChildren<QLineEdit *>();
        fields.at(0)->setObjectName(rows.keys.at(index) + QLatin1String("a"));
        fields.at(1)->setObjectName(rows.keys.at(index) + QLatin1String("b"));
        return true;
    };
    const auto setKeys = [&rows](const QStringList &keys) {
        rows.set(keys);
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
    setKeys(keys);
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
    setKeys(keys);
    EXPECT_EQ(tabOrder(), rowOrder());
}

// A model that holds its list again says what changed as the one inserted, removed or moved range
// it was, when it was one, so that the column keeps the widgets and the focus of the rows that
// stay.
TEST(LazyColumnModelAnnounce, AListHeldAgainIsAnnouncedAsTheOneRangeThatChanged)
{
    class Rows : public LazyColumnModel
    {
      public:
        int count() const override { return int(keys.size()); }
        QString key(int row) const override { return keys.at(row); }
        void hold(const QString &now)
        {
            const QStringList before =
                std::exchange(keys, now.split(QString(), Qt::SkipEmptyParts));
            announceKeys(before, keys);
        }

        QStringList keys;
    };
    struct Case
    {
        const char *before;
        const char *after;
        const char *said;
    };
    // One letter a row; a capital with the small letters after it, as a folder with its own.
    const Case cases[] = {
        {"abc", "abc", ""},
        {"abc", "axbc", "inserted 1 1"},
        {"abc", "abcxy", "inserted 3 2"},
        {"abcd", "ad", "removed 1 2"},
        {"ApqBC", "BApqC", "moved 3 1 0"},
        {"ABbC", "BbAC", "moved 0 1 2"},
        {"abcd", "cdab", "moved 2 2 0"},
        {"abcde", "aecdb", "reset"},
        {"abc", "cax", "reset"},
        {"ab", "bac", "reset"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " > " + c.after);
        Rows rows;
        rows.hold(QString::fromLatin1(c.before));
        QStringList said;
        const auto note = [&said](const char *what, std::initializer_list<int> numbers) {
            QString text = QString::fromLatin1(what);
            for (const int n : numbers)
                text += QLatin1Char(' ') + QString::number(n);
            said << text;
        };
        QObject::connect(&rows, &LazyColumnModel::reset, [&] { note("reset", {}); });
        QObject::connect(&rows, &LazyColumnModel::inserted, [&](int first, int count) {
            note("inserted", {first, count});
        });
        QObject::connect(&rows, &LazyColumnModel::removed, [&](int first, int count) {
            note("removed", {first, count});
        });
        QObject::connect(&rows, &LazyColumnModel::moved, [&](int first, int count, int to) {
            note("moved", {first, count, to});
        });
        rows.hold(QString::fromLatin1(c.after));
        EXPECT_EQ(said.join(u'/'), QString::fromLatin1(c.said));
    }
}

} // namespace
} // namespace vp
