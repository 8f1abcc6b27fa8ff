// The kit's tappable frame, under the cards and the legal board's rows: what runs its action
// (a tap, a press key on it) and what does not (a tap that leaves it, another button, a key a
// control inside it left), and an action that replaces itself as it runs.
#include "ui/kit/tappable_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace vp {
namespace {

class TappableFrameTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(300, 200);
        auto *layout = new QVBoxLayout(&window);
        frame = new TappableFrame(&window);
        frame->setMinimumHeight(80);
        auto *inside = new QVBoxLayout(frame);
        field = new QLineEdit(frame);
        inside->addWidget(field);
        layout->addWidget(frame);
        frame->setAction([this] { ++runs; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    TappableFrame *frame = nullptr;
    QLineEdit *field = nullptr;
    int runs = 0;
};

TEST_F(TappableFrameTest, ATapOrAPressKeyOnTheFrameRunsItsActionAndNothingElseDoes)
{
    const QPoint inside(5, 5);
    QTest::mouseClick(frame, Qt::LeftButton, {}, inside);
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(frame, Qt::RightButton, {}, inside);
    // Pressed on the frame, released off it: no tap.
    QTest::mousePress(frame, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(runs, 1);
    // A card lights up between the press and the release of a tap.
    QTest::mousePress(frame, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(frame->isPressed());
    QTest::mouseRelease(frame, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(frame->isPressed());
    EXPECT_EQ(runs, 2);
    // A release whose press went elsewhere (a button inside, dragged out) is no tap.
    QTest::mouseRelease(frame, Qt::LeftButton, {}, inside);
    EXPECT_EQ(runs, 2);
    // The list is read again during a tap, and gives the card it keeps its action anew.
    QTest::mousePress(frame, Qt::LeftButton, {}, inside);
    frame->setAction([this] { ++runs; });
    QTest::mouseRelease(frame, Qt::LeftButton, {}, inside);
    EXPECT_EQ(runs, 3);

    frame->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(frame, key);
    EXPECT_EQ(runs, 6);
    // The field inside leaves Return to its parents: it is not meant for the frame.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(runs, 6);

    // Without an action the frame is a plain one: no Tab stop, no pointing hand, no tap.
    frame->setAction(nullptr);
    EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(frame, Qt::LeftButton, {}, inside);
    EXPECT_EQ(runs, 6);
}

// The list that holds the frame is drawn again by its action, which gives the frame, kept, an
// action anew: the one running is not freed under itself, by a tap as by a key.
TEST_F(TappableFrameTest, AnActionMayReplaceItself)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key" : "tap");
        auto held = std::make_shared<int>(0);
        frame->setAction([this, held] {
            frame->setAction([this] { ++runs; });
            // Read after the replacement: a freed closure would be read here.
            ++*held;
        });
        if (byKey) {
            frame->setFocus(Qt::TabFocusReason);
            QTest::keyClick(frame, Qt::Key_Space);
        } else {
            QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5));
        }
        EXPECT_EQ(*held, 1);
        EXPECT_EQ(held.use_count(), 1);
    }
}

// A press held long does the long press, and its release makes no tap; a short one is a tap.
TEST_F(TappableFrameTest, APressHeldLongIsNoTap)
{
    int held = 0;
    frame->setLongPress([&held] { ++held; });
    const QPoint inside(5, 5);
    QTest::mousePress(frame, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(QTest::qWaitFor([&held] { return held == 1; }, 5000));
    EXPECT_FALSE(frame->isPressed());
    QTest::mouseRelease(frame, Qt::LeftButton, {}, inside);
    EXPECT_EQ(runs, 0);
    QTest::mouseClick(frame, Qt::LeftButton, {}, inside);
    EXPECT_EQ(runs, 1);
    QTest::qWait(TappableFrame::kLongPressMs + 100);
    EXPECT_EQ(held, 1) << "a tap's release stops the long press";
}

} // namespace
} // namespace vp
