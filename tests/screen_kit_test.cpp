// The shared pieces every screen uses: snack bars, alerts, busy and progress dialogs, sheets.
#include "support/modal_answer.h"
#include "widgets/alert_dialog.h"
#include "widgets/bottom_sheet.h"
#include "widgets/busy_dialog.h"
#include "widgets/progress_dialog.h"
#include "widgets/run_modal.h"
#include "widgets/snack_bar.h"
#include "widgets/upload_progress_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace vp {
namespace {

using namespace std::chrono_literals;

// Tests the shared screen widgets inside a real main window: each case shows an 800×600
// QMainWindow whose central widget, `screen`, is the parent handed to every helper. Modal helpers
// block until answered, so a case first registers a callback with test::whenModalOpens that
// inspects and answers the modal from inside its loop, then calls the helper and checks what it
// returns. Snack bars and the busy and progress dialogs go away on their own, so they are watched
// through QPointer guards and qWaitFor, which keeps the event loop running until the guard turns
// null. UploadProgressView is also checked alone, without the fixture.
class ScreenKitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fixed size gives the geometry checks known numbers, such as the snack bar's bottom
        // edge and the sheet's size.
        window.resize(800, 600);
        screen = new QWidget(&window);
        window.setCentralWidget(screen);
        // The window must be shown: the visibility and geometry checks below only hold for widgets
        // inside a visible window.
        window.show();
    }

    QMainWindow window;
    QWidget *screen = nullptr;
};

TEST_F(ScreenKitTest, SnackBarsLastFourSecondsOrEightWithAnAction)
{
    // Markup is passed on purpose, to prove it is shown as typed and not rendered.
    QPointer<SnackBar> plain = showSnackBar(screen, QStringLiteral("<b>Programme envoyé</b>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->duration(), 4000ms);
    // Although `screen` is passed, the bar is parented to the window itself.
    EXPECT_EQ(plain->parentWidget(), &window) << "floats over the whole window";
    auto *text = plain->findChild<QLabel *>(QStringLiteral("snackBarText"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText) << "messages from players are never markup";
    EXPECT_EQ(plain->text(), QStringLiteral("<b>Programme envoyé</b>"));
    // QRect::bottom() is top + height − 1, so a 12 px margin in a 600 px window puts the bottom at
    // 600 − 12 − 1 = 587.
    EXPECT_EQ(plain->geometry().bottom(), window.height() - 12 - 1);
    // A bar shown without an action has no button at all.
    EXPECT_EQ(plain->findChild<QPushButton *>(), nullptr);

    int published = 0;
    QPointer<SnackBar> offer = showSnackBarWithAction(
        screen, QStringLiteral("Envoyé."), QStringLiteral("Publier"), [&] { ++published; });
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->duration(), 8000ms);
    // Showing a second bar removes the first; the removal may come after the call returns, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !plain; })) << "the new message replaces the old";

    auto *action = offer->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Publier"));
    // Clicking the action runs the callback once and then closes the bar.
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offer; }));
}

TEST_F(ScreenKitTest, SnackBarClosesItselfWhenItsTimeIsUp)
{
    // A 30 ms duration makes the timeout happen well inside the 2000 ms wait below.
    QPointer<SnackBar> bar = showSnackBar(screen, QStringLiteral("Copié"), 30ms);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar; }, 2000));
    // Without a parent, no bar is made and null is returned.
    EXPECT_EQ(showSnackBar(nullptr, QStringLiteral("sans fenêtre")), nullptr);
}

TEST_F(ScreenKitTest, AlertsAndChoicesReturnWhatWasPressed)
{
    QString shownTitle;
    QString shownText;
    // The callback runs while the alert is modal; the labels and the close button are found by
    // object name.
    test::whenModalOpens([&](QWidget *modal) {
        shownTitle = modal->findChild<QLabel *>(QStringLiteral("alertTitle"))->text();
        shownText = modal->findChild<QLabel *>(QStringLiteral("alertText"))->text();
        auto *close = modal->findChild<QPushButton *>(QStringLiteral("alertClose"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("Fermer"));
        close->click();
    });
    // The title and the text, markup included, reach the labels unchanged.
    showAlert(screen, QStringLiteral("Échec de l'envoi"), QStringLiteral("<i>refusé</i>"));
    EXPECT_EQ(shownTitle, QStringLiteral("Échec de l'envoi"));
    EXPECT_EQ(shownText, QStringLiteral("<i>refusé</i>"));

    test::whenModalOpens([](QWidget *modal) {
        modal->findChild<QPushButton *>(QStringLiteral("alertChoice1"))->click();
    });
    // alertChoice1 is the second button, so the returned index is 1.
    EXPECT_EQ(askChoice(screen, QStringLiteral("Échec"),
                        QStringLiteral("Le lecteur ne répond pas."),
                        {QStringLiteral("Fermer"), QStringLiteral("Réessayer")}),
              std::optional<int>(1));

    // Escape counts as a refusal, so the confirmation returns false.
    test::whenModalOpens([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_FALSE(askConfirmation(screen, QStringLiteral("Supprimer ?"), QStringLiteral("Sûr ?"),
                                 QStringLiteral("Supprimer")));

    test::whenModalOpens([](QWidget *modal) {
        // The confirming button is alertChoice1, which makes askConfirmation return true.
        modal->findChild<QPushButton *>(QStringLiteral("alertChoice1"))->click();
    });
    EXPECT_TRUE(askConfirmation(screen, QStringLiteral("Supprimer ?"), QStringLiteral("Sûr ?"),
                                QStringLiteral("Supprimer")));
}

TEST_F(ScreenKitTest, AlertWhoseWindowClosesMeanwhileGivesNothing)
{
    // The parent is deleted while its modal is open; askChoice must then return nullopt instead of
    // an index.
    auto *doomed = new QWidget(screen);
    test::whenModalOpens([doomed](QWidget *) { delete doomed; });
    EXPECT_EQ(askChoice(doomed, QStringLiteral("Titre"), QStringLiteral("Texte"),
                        {QStringLiteral("Non"), QStringLiteral("Oui")}),
              std::nullopt);
}

TEST_F(ScreenKitTest, BusyAndProgressDialogsCloseOnlyWhenTheWorkIsDone)
{
    auto *busy = new BusyDialog(screen, QStringLiteral("Recherche des écrans…"));
    // The dialog deletes itself after finish(), so the guard tells whether that deletion has
    // happened.
    QPointer<BusyDialog> busyGuard(busy);
    busy->start();
    // start() does not block the test, so the case waits until the dialog has become the active
    // modal widget.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == busy; }));
    // Escape, close() and reject() are all ignored: only finish() may end a busy dialog.
    QTest::keyClick(busy, Qt::Key_Escape);
    busy->close();
    busy->reject();
    EXPECT_TRUE(busy->isVisible());
    busy->finish();
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !busyGuard; }));

    auto *progress = new ProgressDialog(screen, QStringLiteral("Envoi du programme"));
    QPointer<ProgressDialog> progressGuard(progress);
    progress->start();
    // 0.25 is shown as the whole percentage "25 %".
    progress->setProgress(0.25);
    EXPECT_EQ(progress->findChild<QLabel *>(QStringLiteral("uploadProgressPercent"))->text(),
              QStringLiteral("25 %"));
    // Escape is ignored by the progress dialog as well.
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_TRUE(progress->isVisible());
    progress->finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progressGuard; }));
}

// Each case gives an input, the expected label, and whether the bar is indeterminate, which
// QProgressBar means by a maximum of 0.
TEST(UploadProgressViewTest, ShowsTheClampedWholePercentage)
{
    struct Case
    {
        double progress;
        const char *text;
        bool indeterminate;
    };
    // 0.0 and NaN give a busy bar showing "0 %"; 0.004 rounds down to "0 %" yet keeps a normal
    // bar; 0.126 rounds to 13; 1.7 and −0.2 are clamped to 100 and 0.
    const Case cases[] = {
        {0.0, "0 %", true},    {0.5, "50 %", false},
        {1.7, "100 %", false}, {1.0, "100 %", false},
        {0.004, "0 %", false}, {0.126, "13 %", false},
        {-0.2, "0 %", false},  {std::numeric_limits<double>::quiet_NaN(), "0 %", true},
    };
    UploadProgressView view;
    auto *bar = view.findChild<QProgressBar *>(QStringLiteral("uploadProgressBar"));
    auto *label = view.findChild<QLabel *>(QStringLiteral("uploadProgressPercent"));
    for (const Case &c : cases) {
        view.setProgress(c.progress);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.progress;
        // The static percentText must agree with the label for every input.
        EXPECT_EQ(UploadProgressView::percentText(c.progress), QString::fromUtf8(c.text));
        EXPECT_EQ(bar->maximum() == 0, c.indeterminate) << c.progress;
        if (!c.indeterminate) {
            // For a normal bar the value is the clamped progress times the bar's maximum, rounded
            // to the nearest integer.
            EXPECT_EQ(bar->value(), std::lround(std::clamp(c.progress, 0.0, 1.0) * bar->maximum()));
        }
    }
}

TEST_F(ScreenKitTest, BottomSheetSitsAtTheBottomAndIsDismissedOutside)
{
    // Builds a sheet holding one label, registers the answer that runs once the sheet is modal,
    // and returns runModal's result code.
    const auto openSheet = [&](std::function<void(BottomSheet *)> answer) {
        auto *sheet = new BottomSheet(screen);
        auto *label = new QLabel(QStringLiteral("Contenu"), sheet->panel());
        sheet->contentLayout()->addWidget(label);
        test::whenModalOpens([answer](QWidget *modal) {
            auto *shown = qobject_cast<BottomSheet *>(modal);
            ASSERT_NE(shown, nullptr);
            answer(shown);
        });
        return runModal(sheet);
    };

    EXPECT_EQ(openSheet([&](BottomSheet *sheet) {
                  // The sheet covers the whole window; its panel is what is laid out at the
                  // bottom.
                  EXPECT_EQ(sheet->size(), window.size()) << "the sheet covers its window";
                  const QRect panel = sheet->panel()->geometry();
                  EXPECT_EQ(panel.bottom(), sheet->height() - 1);
                  EXPECT_LE(panel.width(), BottomSheet::kMaxWidth);
                  // The margins on both sides are equal: the left edge equals width − 1 − right
                  // edge.
                  EXPECT_EQ(panel.left(), sheet->width() - 1 - panel.right()) << "centred";
                  EXPECT_LT(panel.height(), sheet->height() / 2) << "only as tall as its content";
                  QTest::mouseClick(sheet->panel(), Qt::LeftButton);
                  EXPECT_TRUE(sheet->isVisible()) << "a click on the panel keeps it open";
                  // A click at (5, 5), outside the panel, dismisses the sheet, which runModal
                  // reports as Rejected.
                  QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
              }),
              QDialog::Rejected);
    // Escape rejects the sheet as well.
    EXPECT_EQ(openSheet([](BottomSheet *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); }),
              QDialog::Rejected);
    // Once both sheets are closed, no modal widget is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace vp
