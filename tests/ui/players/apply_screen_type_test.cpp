// Sending a screen type to a fake player on loopback and the orientation question that follows.
#include "models/players/orientation_change.h"
#include "services/players/device_api.h"
#include "support/await_task.h"
#include "support/fake_player.h"
#include "support/modal_answer.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/snack_bar.h"
#include "ui/players/apply_screen_type.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace vp {
namespace {

using test::FakePlayer;
using test::FakeReply;
using test::FakeRequest;

using namespace std::chrono_literals;

// Filled by apply() from the question dialog and reset with question = {} between calls.
struct Question
{
    bool asked = false;
    QString title;
    QString text;
    QStringList buttons;
};

class ApplyScreenTypeTest : public ::testing::Test
{
  protected:
    // The central widget is the parent given to applyScreenType, and the snack bar is later found
    // under the window.
    void SetUp() override
    {
        window.resize(800, 600);
        window.setCentralWidget(new QWidget);
        window.show();
    }

    // Only width and height are set; every other field keeps its default.
    static DeviceInfo resolution(int width, int height)
    {
        DeviceInfo info;
        info.width = width;
        info.height = height;
        return info;
    }

    // Applies `type`; a question, if one comes, is read and answered with the button `press`
    // (0 "Laisser tel quel", 1 "Passer en …", -1 Escape).
    bool apply(ScreenType type, std::optional<DeviceInfo> info, int press = 1)
    {
        // The returned timer is deleted once the task has finished, so a watcher still waiting
        // because no question came does not carry over into the next apply().
        QPointer<QTimer> answering = test::whenModalOpens(
            [this, press](QWidget *modal) {
                question.asked = true;
                question.title = modal->findChild<QLabel *>(QStringLiteral("alertTitle"))->text();
                question.text = modal->findChild<QLabel *>(QStringLiteral("alertText"))->text();
                // Both button texts, alertChoice0 and alertChoice1, are read before either is
                // pressed.
                for (int i = 0; i < 2; ++i) {
                    question.buttons
                        << modal->findChild<QPushButton *>(QStringLiteral("alertChoice%1").arg(i))
                               ->text();
                }
                // A negative press rejects the dialog, as Escape would.
                if (press < 0) {
                    static_cast<OverlayDialog *>(modal)->reject();
                } else {
                    modal->findChild<QPushButton *>(QStringLiteral("alertChoice%1").arg(press))
                        ->click();
                }
            },
            1500);
        // The task finishes only after any question has been answered; delivered records whether
        // the type reached the player.
        const ScreenTypeApplied applied = test::awaitTask(
            applyScreenType(window.centralWidget(), api, info, player.host(), player.port(), type));
        delete answering.data();
        delivered = applied.delivered;
        return applied.orientationSwitched;
    }

    // JSON bodies of the requests to /command, in order; requests without a JSON body are skipped.
    QList<Json> commands() const
    {
        QList<Json> bodies;
        for (const FakeRequest &request : player.requests()) {
            if (request.path == QLatin1String("/command") && request.json) {
                bodies << *request.json;
            }
        }
        return bodies;
    }

    QMainWindow window;
    FakePlayer player;
    // One 2 s timeout for every kind of request.
    DeviceApi api{DeviceApiTimeouts::uniform(2s)};
    Question question;
    bool delivered = false;
};

// When a type calls for switching the player's picture: the decision behind the question.
TEST(OrientationChangeTest, OnlyATypeThatNeedsTheOtherOrientationOfAKnownPicture)
{
    using Mode = ScreenOrientationMode;
    // For example, 1920 × 1080 is landscape, so bannerVertical calls for portrait; 1080 × 1080
    // counts as landscape, so portrait needs a change and landscape does not.
    struct Case
    {
        ScreenType type;
        std::optional<std::pair<int, int>> size;
        std::optional<OrientationChange> expected;
    };
    // round never asks, and a zero or negative size, or no info at all, gives no change.
    const Case cases[] = {
        {ScreenType::bannerVertical, std::pair{1920, 1080},
         OrientationChange{Mode::landscape, Mode::portrait}},
        {ScreenType::doubleFace, std::pair{1920, 1080},
         OrientationChange{Mode::landscape, Mode::portrait}},
        {ScreenType::portrait, std::pair{1080, 1080},
         OrientationChange{Mode::landscape, Mode::portrait}},
        {ScreenType::landscape, std::pair{1080, 1920},
         OrientationChange{Mode::portrait, Mode::landscape}},
        {ScreenType::bannerHorizontal, std::pair{1080, 3840},
         OrientationChange{Mode::portrait, Mode::landscape}},
        {ScreenType::landscape, std::pair{1080, 1080}, std::nullopt}, // a square is landscape
        {ScreenType::portrait, std::pair{1080, 1920}, std::nullopt},
        {ScreenType::round, std::pair{1920, 1080}, std::nullopt},
        {ScreenType::portrait, std::pair{0, 1080}, std::nullopt},
        {ScreenType::portrait, std::pair{1920, -1}, std::nullopt},
        {ScreenType::portrait, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        std::optional<DeviceInfo> info;
        if (c.size) {
            info.emplace();
            info->width = c.size->first;
            info->height = c.size->second;
        }
        // Without a size, the failure message prints -1x-1.
        EXPECT_EQ(orientationChangeFor(c.type, info), c.expected)
            << wireName(c.type).toStdString() << " " << (c.size ? c.size->first : -1) << "x"
            << (c.size ? c.size->second : -1);
    }
}

TEST_F(ApplyScreenTypeTest, VerticalBannerOnALandscapePlayerOffersPortrait)
{
    EXPECT_TRUE(apply(ScreenType::bannerVertical, resolution(1920, 1080)));
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(question.asked);
    EXPECT_EQ(question.title, QStringLiteral("Passer l'écran en portrait ?"));
    EXPECT_EQ(question.text, withNonBreakingSpaces(QStringLiteral(
                                 "L'écran affiche actuellement en paysage (1920 × 1080). Pour un "
                                 "écran « Bandeau vertical », l'image doit être en portrait. "
                                 "L'affichage redémarre 1 à 2 secondes.")));
    EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("Laisser tel quel"),
                                             QStringLiteral("Passer en portrait")}));
    // The type is sent before the orientation, in two separate commands.
    const QList<Json> sent = commands();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0), (Json{{"action", "set_screen_type"}, {"screenType", "banner_vertical"}}));
    EXPECT_EQ(sent.at(1), (Json{{"action", "set_orientation"}, {"orientation", "portrait"}}));
}

TEST_F(ApplyScreenTypeTest, DeclinedOrDismissedQuestionSendsNoOrientation)
{
    // Pressing 0 ("Laisser tel quel") or dismissing both send no orientation.
    EXPECT_FALSE(apply(ScreenType::doubleFace, resolution(1920, 1080), 0));
    EXPECT_TRUE(question.asked);
    question = {};
    EXPECT_FALSE(apply(ScreenType::landscape, resolution(1080, 1920), -1));
    EXPECT_EQ(question.title, QStringLiteral("Passer l'écran en paysage ?"));
    // No requests were cleared between the two calls, so two commands mean one type per call and
    // nothing else.
    EXPECT_EQ(commands().size(), 2) << "only the two screen types were sent";
}

TEST_F(ApplyScreenTypeTest, NoQuestionWhenNothingNeedsToChange)
{
    struct Case
    {
        ScreenType type;
        std::optional<DeviceInfo> info;
    };
    const Case cases[] = {
        {ScreenType::round, resolution(1920, 1080)},     // round needs no orientation
        {ScreenType::landscape, resolution(1920, 1080)}, // already right
        {ScreenType::portrait, resolution(1080, 1920)},
        {ScreenType::portrait, std::nullopt},        // unreachable player
        {ScreenType::portrait, resolution(0, 1080)}, // unknown resolution
    };
    for (const Case &c : cases) {
        // Requests are cleared each round, so commands() sees only this call's.
        player.clearRequests();
        question = {};
        EXPECT_FALSE(apply(c.type, c.info));
        EXPECT_FALSE(question.asked) << wireName(c.type).toStdString();
        // The type is sent even when no question is asked.
        ASSERT_EQ(commands().size(), 1) << "the type is sent all the same";
        EXPECT_EQ(commands().at(0).at("screenType"), wireName(c.type).toStdString());
    }
}

TEST_F(ApplyScreenTypeTest, SquareResolutionCountsAsLandscape)
{
    EXPECT_TRUE(apply(ScreenType::portrait, resolution(1080, 1080)));
    EXPECT_TRUE(question.title.contains(QStringLiteral("portrait")));
    EXPECT_TRUE(
        question.text.contains(withNonBreakingSpaces(QStringLiteral("en paysage (1080 × 1080)"))));
}

TEST_F(ApplyScreenTypeTest, FailedTypeIsSilentAndFailedSwitchIsReported)
{
    // Every POST /command answers 500, so both the type and the accepted switch fail.
    player.setReply("POST", QStringLiteral("/command"),
                    FakeReply::json({{"error", "refusé"}}, 500));
    // The question is still asked and accepted with the default press of 1, yet
    // orientationSwitched is false because the switch did not go through.
    EXPECT_FALSE(apply(ScreenType::portrait, resolution(1920, 1080)));
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(question.asked) << "a failed type send does not stop the question";
    auto *bar = window.findChild<SnackBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->text().isEmpty());
    // Only the failed switch is reported, in a snack bar shown for 4000 ms.
    EXPECT_EQ(bar->duration(), 4000ms);
}

TEST_F(ApplyScreenTypeTest, ScreenClosedDuringTheSendAsksNothing)
{
    FakeReply slow;
    // The 200 ms delay on the command reply keeps the type send pending while the screen is
    // deleted.
    slow.delayMs = 200;
    player.setReply("POST", QStringLiteral("/command"), slow);
    // The screen is a child of the central widget and is given to applyScreenType as the parent.
    auto *screen = new QWidget(window.centralWidget());
    auto task = applyScreenType(screen, api, resolution(1920, 1080), player.host(), player.port(),
                                ScreenType::portrait);
    delete screen;
    EXPECT_FALSE(test::awaitTask(std::move(task)).orientationSwitched);
    EXPECT_EQ(test::openDialog(), nullptr);
    // Only the type command was sent; no question and no orientation followed the screen's
    // deletion.
    EXPECT_EQ(commands().size(), 1);
}

} // namespace
} // namespace vp
