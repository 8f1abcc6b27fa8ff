// The round-screen warning and the face choice that every send to a player passes, driven as a
// user would against a fake player on loopback.
#include "models/modules/round_item.h"
#include "services/players/device_api.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_player.h"
#include "support/item_builders.h"
#include "support/modal_answer.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/list_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/sending/face_guard.h"
#include "ui/sending/round_screen_guard.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace vp {
namespace {

using test::FakePlayer;
using test::FakeReply;
using namespace std::chrono_literals;

// Labels may hold the no-break spaces of French typography; tests compare the words.
QString withPlainSpaces(QString text)
{
    // Replaces each U+00A0 in the by-value copy, so the label's own text is untouched; other
    // spaces pass through as they are.
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// How the scripted user answers the round-screen dialog. sendAnyway and edit press a button by
// object name, and clickOutside clicks the cover. none means the dialog is not expected to open,
// so the watcher is armed with 300 instead of 3000.
enum class Answer { sendAnyway, edit, clickOutside, none };

// What the round-screen dialog showed.
struct Shown
{
    // Set only inside the modal watcher, so it stays false when the guard decides without showing
    // a dialog.
    bool opened = false;
    QString title;
    QString paragraph;
    QStringList lines;
    // The line counting the unfit items beyond those listed, for example "… et 1 autre" when 6 are
    // unfit and 5 are listed; empty when the label is absent.
    QString hidden;
    QString hint;
    // Read from the icon label's WindowText palette role; left invalid when the dialog has no
    // icon.
    QColor iconColour;
    QStringList buttons;
    // Text of the overlay's default button; empty when it has none.
    QString defaultButton;
    // The texts of the face dialog's rows cut with "…".
    QStringList cut;
};

// A shown main window whose central widget owns `screen`, the parent handed to both guards. Each
// test gets a fresh fake player and a DeviceApi whose every request times out after 2 s.
class SendGuardsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(900, 700);
        window.setCentralWidget(new QWidget);
        // `screen` is a child of the central widget, so a test may delete it: Qt unhooks a deleted
        // child from its parent, and the window does not delete it twice.
        screen = new QWidget(window.centralWidget());
        window.show();
    }

    // The raw optional is handed to setScreenTypeWire as given, so tests can try an absent type, a
    // wrong case and a trailing space.
    static Device roundDevice(std::optional<QString> screenType)
    {
        Device device;
        device.id = QStringLiteral("p1");
        device.name = QStringLiteral("Hall rond");
        device.setScreenTypeWire(screenType);
        return device;
    }

    // `unfit` text items named "Élément 1"… with items that fit a round screen between them.
    static QList<PlaylistItem> programmeWith(int unfit)
    {
        // For unfit = 2 the list is image, "Élément 1", round module, "Élément 2", round module,
        // video. Only the text items are unfit, and they are numbered 1..unfit; with 0 only the
        // image and the video remain.
        QList<PlaylistItem> items{test::itemOfKind(PlaylistItemType::image)};
        for (int i = 1; i <= unfit; ++i) {
            items << test::itemOfKind(PlaylistItemType::text, [i](PlaylistItem &item) {
                item.text = QStringLiteral("Élément %1").arg(i);
            });
            // Uses the first raw type RoundItem lists, so the module counts as one made for a
            // round screen.
            items << test::moduleWith(RoundItem::rawTypes().first().toUtf8().constData());
        }
        items << test::itemOfKind(PlaylistItemType::video);
        return items;
    }

    // Arms a modal watcher, runs confirmRoundScreenSend to its end and returns its bool. Whatever
    // the dialog showed is left in `shown`.
    bool confirm(const Device &device, const QList<PlaylistItem> &items, Answer answer)
    {
        // Reset first, so a case where no dialog opens leaves `opened` false rather than the
        // previous case's value.
        shown = {};
        QPointer<QTimer> answering = test::whenModalOpens(
            [this, answer](QWidget *dialog) {
                shown.opened = true;
                read(dialog);
                if (answer == Answer::sendAnyway) {
                    dialog->findChild<QPushButton *>(QStringLiteral("roundGuardSendAnyway"))
                        ->click();
                } else if (answer == Answer::edit) {
                    dialog->findChild<QPushButton *>(QStringLiteral("roundGuardEdit"))->click();
                } else {
                    // On the dimmed cover, well away from the panel.
                    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
                }
            },
            answer == Answer::none ? 300 : 3000);
        const bool go = test::awaitTask(confirmRoundScreenSend(screen, device, items));
        // Deleting the timer through the QPointer disarms a watcher that never fired, so it cannot
        // answer a later dialog. If it is already gone, the pointer is null and the delete does
        // nothing.
        delete answering.data();
        return go;
    }

    void read(QWidget *dialog)
    {
        auto text = [dialog](const char *name) {
            auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
            // A missing label reads as an empty string, so optional parts such as the hidden-count
            // line compare equal to an empty expected value.
            return label ? withPlainSpaces(label->text()) : QString();
        };
        shown.title = text("roundGuardTitle");
        shown.paragraph = text("roundGuardText");
        shown.hidden = text("roundGuardHidden");
        shown.hint = text("roundGuardHint");
        // Item lines are looked up as roundGuardItem0, 1, 2… and the first missing index ends the
        // list, so the count equals the number of consecutive names.
        for (int i = 0;; ++i) {
            auto *line =
                dialog->findChild<ElidedLabel *>(QStringLiteral("roundGuardItem%1").arg(i));
            if (!line) break;
            shown.lines << withPlainSpaces(line->text());
            // Every listed line must not word-wrap, so a long name stays on one line.
            EXPECT_FALSE(line->wordWrap());
        }
        if (auto *icon = dialog->findChild<QLabel *>(QStringLiteral("roundGuardIcon"))) {
            shown.iconColour = icon->palette().color(QPalette::WindowText);
        }
        auto *overlay = static_cast<OverlayDialog *>(dialog);
        // Only footer entries that are push buttons are taken, in layout order, so spacers and
        // other widgets do not enter `buttons`.
        for (int i = 0; i < overlay->footerLayout()->count(); ++i) {
            if (auto *button =
                    qobject_cast<QPushButton *>(overlay->footerLayout()->itemAt(i)->widget())) {
                shown.buttons << button->text();
            }
        }
        if (overlay->defaultButton()) shown.defaultButton = overlay->defaultButton()->text();
    }

    // Counterpart of confirm for the face dialog. An empty `answer` means no dialog is expected
    // and the watcher gets the short 300. The result is whatever pickFacesForSend yields.
    std::optional<SendFaces> pick(int port, const std::function<void(QWidget *)> &answer = {})
    {
        faceDialog = {};
        QPointer<QTimer> answering = test::whenModalOpens(
            [this, answer](QWidget *dialog) {
                faceDialog.opened = true;
                faceDialog.title = withPlainSpaces(
                    dialog->findChild<QLabel *>(QStringLiteral("faceDialogTitle"))->text());
                faceDialog.paragraph = withPlainSpaces(
                    dialog->findChild<QLabel *>(QStringLiteral("faceDialogQuestion"))->text());
                // The rows are read in A, B, AB order as "title / subtitle", so `lines` compares
                // against a fixed list.
                for (const char *key : {"A", "B", "AB"}) {
                    auto *row = dialog->findChild<ListRow *>(QStringLiteral("faceOption") +
                                                             QLatin1String(key));
                    faceDialog.lines << row->title() + QStringLiteral(" / ") + row->subtitle();
                }
                // Flushes pending layout requests so the labels have their final widths before
                // isElided is asked; otherwise elision would reflect sizes from before layout.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                for (ElidedLabel *label : dialog->findChildren<ElidedLabel *>()) {
                    if (label->isElided()) faceDialog.cut << label->text();
                }
                if (answer) answer(dialog);
            },
            answer ? 3000 : 300);
        std::optional<SendFaces> faces =
            test::awaitTask(pickFacesForSend(screen, api, player.host(), port));
        delete answering.data();
        return faces;
    }

    // Returns an answer that clicks the face row whose object name ends in `key`; `key` must
    // outlive the call, which string literals do.
    static std::function<void(QWidget *)> choose(const char *key)
    {
        return [key](QWidget *dialog) {
            QTest::mouseClick(
                dialog->findChild<ListRow *>(QStringLiteral("faceOption") + QLatin1String(key)),
                Qt::LeftButton);
        };
    }

    QMainWindow window;
    QWidget *screen = nullptr;
    FakePlayer player;
    // One timeout, 2 s, for every kind of request this API makes.
    DeviceApi api{DeviceApiTimeouts::uniform(2s)};
    Shown shown;
    // Reuses Shown for the face dialog. Only opened, title, paragraph, lines and cut are filled
    // in.
    Shown faceDialog;
};

TEST_F(SendGuardsTest, RoundWarningOnlyForARoundPlayerWithUnfitItems)
{
    struct Case
    {
        std::optional<QString> type;
        int unfit;
    };
    // Each of these must return true with no dialog. The wire name must match "round" exactly, so
    // "Round" and "round " stay silent, as do a missing type and "portrait". With 0 unfit items,
    // the image, video and round modules alone never warn.
    const Case silent[] = {
        {std::nullopt, 7},
        {QStringLiteral("portrait"), 7},
        {QStringLiteral("Round"), 3}, // only the exact wire name
        {QStringLiteral("round "), 3},
        {QStringLiteral("round"), 0}, // photos, videos and round modules only
    };
    for (const Case &c : silent) {
        SCOPED_TRACE(c.type.value_or(QStringLiteral("(none)")).toStdString());
        // With no dialog, the guard lets the send go on.
        EXPECT_TRUE(confirm(roundDevice(c.type), programmeWith(c.unfit), Answer::none));
        EXPECT_FALSE(shown.opened);
    }
}

TEST_F(SendGuardsTest, RoundWarningListsTheUnfitItems)
{
    const QString head = QStringLiteral("« Hall rond » est un écran rond. ");
    const QString tail = QStringLiteral(" pour un écran rectangulaire : ");
    struct Case
    {
        int unfit;
        QString paragraph;
        int lines;
        QString hidden;
    };
    // One unfit item uses the singular and has no hidden line. With 6 and 7, only 5 lines are
    // listed and the rest are counted: 6 − 5 = 1 "autre", 7 − 5 = 2 "autres".
    const Case cases[] = {
        {1,
         head + QStringLiteral("Cet élément est pensé") + tail +
             QStringLiteral("ses bords seraient coupés."),
         1,
         {}},
        {6,
         head + QStringLiteral("Ces 6 éléments sont pensés") + tail +
             QStringLiteral("leurs bords seraient coupés."),
         5, QStringLiteral("… et 1 autre")},
        {7,
         head + QStringLiteral("Ces 7 éléments sont pensés") + tail +
             QStringLiteral("leurs bords seraient coupés."),
         5, QStringLiteral("… et 2 autres")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unfit);
        EXPECT_TRUE(confirm(roundDevice(QStringLiteral("round")), programmeWith(c.unfit),
                            Answer::sendAnyway));
        ASSERT_TRUE(shown.opened);
        EXPECT_EQ(shown.title, QStringLiteral("Éléments pas adaptés à cet écran rond"));
        EXPECT_EQ(shown.paragraph, c.paragraph);
        QStringList expected;
        for (int i = 1; i <= c.lines; ++i)
            expected << QStringLiteral("•  Élément %1").arg(i);
        EXPECT_EQ(shown.lines, expected);
        EXPECT_EQ(shown.hidden, c.hidden);
        EXPECT_EQ(shown.hint,
                  QStringLiteral("Conseil : gardez les photos, les vidéos et les modules « Faits "
                                 "pour cet écran rond » (bouton +)."));
        EXPECT_EQ(shown.iconColour, QColor::fromRgba(0xFFB26A00));
        EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("Envoyer quand même"),
                                              QStringLiteral("Modifier le programme")}));
        // The default button is the edit choice, not the send.
        EXPECT_EQ(shown.defaultButton, QStringLiteral("Modifier le programme"));
        // Waits for each dialog to close before the next case, so the next watcher cannot catch
        // the dialog that is closing.
        EXPECT_TRUE(test::waitForNoDialog());
    }
}

// Only sendAnyway returns true. `opened` after edit and after the click outside shows that the
// false came from the user's answer and not from a skipped guard.
TEST_F(SendGuardsTest, OnlySendAnywayGoesOn)
{
    const Device round = roundDevice(QStringLiteral("round"));
    EXPECT_TRUE(confirm(round, programmeWith(2), Answer::sendAnyway));
    EXPECT_FALSE(confirm(round, programmeWith(2), Answer::edit));
    EXPECT_TRUE(shown.opened);
    EXPECT_FALSE(confirm(round, programmeWith(2), Answer::clickOutside));
    EXPECT_TRUE(shown.opened);
    EXPECT_TRUE(test::waitForNoDialog());
}

TEST_F(SendGuardsTest, LongTitleStaysOnOneLineWithAnEllipsis)
{
    // A single 300-character text item, far wider than the dialog.
    QList<PlaylistItem> items{test::itemOfKind(
        PlaylistItemType::text, [](PlaylistItem &item) { item.text = QString(300, u'x'); })};
    QPointer<QTimer> answering = test::whenModalOpens([](QWidget *dialog) {
        auto *line = dialog->findChild<ElidedLabel *>(QStringLiteral("roundGuardItem0"));
        EXPECT_TRUE(line->isElided());
        EXPECT_TRUE(line->shownText().endsWith(QChar(0x2026)));
        // The content stays at most 420 wide whatever the item's length.
        EXPECT_LE(dialog->findChild<QWidget *>(QStringLiteral("roundGuardContent"))->width(), 420);
        // Closes the dialog by rejecting it, which the guard reports as false.
        static_cast<OverlayDialog *>(dialog)->reject();
    });
    EXPECT_FALSE(test::awaitTask(
        confirmRoundScreenSend(screen, roundDevice(QStringLiteral("round")), items)));
    // The watcher's timer is expected to be gone by the time the guard has returned.
    EXPECT_TRUE(answering.isNull());
}

TEST_F(SendGuardsTest, SingleFacePlayersAndSilentPlayersGetOneSendWithoutFace)
{
    // A SendFaces holding nullopt: one send addressed to no face. It differs from an empty
    // optional<SendFaces>, which means no send.
    const SendFaces once{std::nullopt};
    struct Case
    {
        const char *what;
        Json faceCount; // null: the key is left out
    };
    // A count of 0, a count of 1, and a null Json used as a marker to erase the key, so the player
    // reports no count at all.
    const Case cases[] = {{"0 faces", 0}, {"1 face", 1}, {"no count", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Json info = player.info();
        if (c.faceCount.is_null()) {
            info.erase("faceCount");
        } else {
            info["faceCount"] = c.faceCount;
        }
        player.setInfo(info);
        EXPECT_EQ(pick(player.port()), once);
        EXPECT_FALSE(faceDialog.opened);
    }

    // Refused at once, and a player that takes the request and never answers.
    EXPECT_EQ(pick(test::closedPort()), once);
    FakeReply silent;
    silent.neverReply = true;
    player.setReply("GET", QStringLiteral("/info"), silent);
    // A short 150 ms timeout keeps the never-answering player from holding the test for the
    // fixture's 2 s.
    DeviceApi impatient(DeviceApiTimeouts::uniform(150ms));
    EXPECT_EQ(test::awaitTask(pickFacesForSend(screen, impatient, player.host(), player.port())),
              once);
    // None of these paths leaves a dialog open.
    EXPECT_EQ(test::openDialog(), nullptr);
}

TEST_F(SendGuardsTest, DoubleFacedPlayerIsAskedWhichFace)
{
    struct Case
    {
        int faceCount;
        const char *answer; // nullptr: dismissed
        std::optional<SendFaces> expected;
    };
    // A count of 3 still asks. "AB" yields both faces in A, B order, and dismissing with Escape
    // yields no send at all.
    const Case cases[] = {
        {2, "A", SendFaces{QStringLiteral("A")}},
        {2, "B", SendFaces{QStringLiteral("B")}},
        {3, "AB", SendFaces{QStringLiteral("A"), QStringLiteral("B")}},
        {2, nullptr, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "dismissed");
        // The small laptop's window: the rows' texts still show whole.
        window.resize(1024, 640);
        Json info = player.info();
        info["faceCount"] = c.faceCount;
        player.setInfo(info);
        // Lets the test check that each pick sends exactly one new /info request rather than
        // reusing an earlier answer.
        const int before = player.requestCount();
        const std::function<void(QWidget *)> answer =
            c.answer ? choose(c.answer)
                     : [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
        EXPECT_EQ(pick(player.port(), answer), c.expected);
        ASSERT_TRUE(faceDialog.opened);
        EXPECT_EQ(player.requestCount(), before + 1) << "a fresh information request each time";
        EXPECT_EQ(faceDialog.title, QStringLiteral("Écran double face"));
        EXPECT_EQ(faceDialog.paragraph, QStringLiteral("Sur quelle face envoyer ce programme ?"));
        EXPECT_EQ(faceDialog.lines,
                  (QStringList{QStringLiteral("Face A / Écran principal"),
                               QStringLiteral("Face B / Écran du dos"),
                               QStringLiteral("Les 2 faces / Même programme des deux côtés")}));
        // At this window size no row text is cut.
        EXPECT_EQ(faceDialog.cut, QStringList());
        EXPECT_TRUE(test::waitForNoDialog());
    }
}

TEST_F(SendGuardsTest, ScreenClosedWhileThePlayerIsAskedGivesNothing)
{
    Json info = player.info();
    info["faceCount"] = 2;
    player.setInfo(info);
    // The /info answer reports two faces but arrives after 200 ms, leaving time to delete the
    // screen while the request is pending.
    FakeReply slow = FakeReply::json(info);
    slow.delayMs = 200;
    player.setReply("GET", QStringLiteral("/info"), slow);
    auto task = pickFacesForSend(screen, api, player.host(), player.port());
    // Deletes the screen only once the request has reached the player, so the deletion happens
    // mid-question.
    ASSERT_TRUE(player.waitForRequestCount(1));
    delete screen;
    // Losing the screen gives no send at all, not a send without a face, and no dialog is left
    // open.
    EXPECT_EQ(test::awaitTask(std::move(task)), std::nullopt);
    EXPECT_EQ(test::openDialog(), nullptr);
}

} // namespace
} // namespace vp
