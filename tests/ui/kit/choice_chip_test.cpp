// The kit's choice chip under the application's style sheet: where the keyboard is shows.
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace vp {
namespace {

// For the chip both unselected and selected, the test expects keyboard focus to change how the
// chip is drawn and to leave its size as it was.
TEST(ChoiceChipTest, KeyboardFocusIsDrawnAndTheSizeStays)
{
    QWidget window;
    // The style sheet is set on the window, so the chip and the other button are drawn under the
    // same rules as in the program.
    window.setStyleSheet(appStyleSheet());
    auto *row = new QHBoxLayout(&window);
    auto *other = new QPushButton(QStringLiteral("Autre"), &window);
    auto *chip = new ChoiceChip(QStringLiteral("A · Accueil"), QString(), &window);
    row->addWidget(other);
    row->addWidget(chip);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus lands only in the active window, so the test stops here if activation never
    // comes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        chip->setSelected(selected);
        // Focus moves to the other button first, so the reference size and image are taken with
        // the chip unfocused.
        other->setFocus();
        const QSize size = chip->size();
        const QImage plain = chip->grab().toImage();
        chip->setFocus();
        ASSERT_TRUE(chip->hasFocus());
        // With focus on the chip, its grab must differ from the unfocused one.
        EXPECT_NE(chip->grab().toImage(), plain);
        EXPECT_EQ(chip->size(), size);
    }
}

} // namespace
} // namespace vp
