// The shared pieces every screen uses: snack bars, alerts, busy and progress dialogs, sheets,
// and the stack of screens.
#include "support/await_task.h"
#include "support/dated_keys.h"
#include "support/modal_answer.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/busy_dialog.h"
#include "ui/kit/list_row.h"
#include "ui/kit/loading_body.h"
#include "ui/kit/preview_tile.h"
#include "ui/kit/progress_dialog.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/upload_progress_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>

namespace vp {
namespace {

using namespace std::chrono_literals;

// Fixture for the screen tests: each test gets a fresh main window, shown, whose central widget is
// a plain `screen`. Tests that need a ScreenStack or LoadingBody put their own widget in its
// place, and QMainWindow then deletes the previous central widget, so `screen` must not be used
// after that.
class ScreenKitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fixed size keeps the geometry checks reproducible; the snack bar checks measure from
        // window.height() rather than from a literal.
        window.resize(800, 600);
        screen = new QWidget(&window);
        window.setCentralWidget(screen);
        // The window is shown before every test because isVisible() on a child is only true once
        // its window is shown.
        window.show();
    }

    // The window owns `screen` through its parent chain and deletes it when the fixture ends; the
    // raw pointer owns nothing.
    QMainWindow window;
    QWidget *screen = nullptr;
};

TEST_F(ScreenKitTest, SnackBarsLastFourSecondsOrEightWithAnAction)
{
    // The text carries markup so the test can tell plain text from rendered rich text: the label
    // must show the tags as typed.
    QPointer<SnackBar> plain = showSnackBar(screen, QStringLiteral("<b>Programme envoyé</b>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->duration(), 4000ms);
    EXPECT_EQ(plain->parentWidget(), &window) << "floats over the whole window";
    auto *text = plain->findChild<QLabel *>(QStringLiteral("snackBarText"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText) << "messages from players are never markup";
    EXPECT_EQ(plain->text(), QStringLiteral("<b>Programme envoyé</b>"));
    // A 12-pixel gap above the window's bottom edge; QRect::bottom() is top + height - 1, hence
    // the extra 1. In a 600-high window the bar's last row is 587.
    EXPECT_EQ(plain->geometry().bottom(), window.height() - 12 - 1);
    EXPECT_EQ(plain->findChild<QPushButton *>(), nullptr);
    // Dismissed first, because a second snack bar raised while this one is shown would wait behind
    // it (see SecondSnackBarWaitsForTheFirst) and not be visible yet.
    plain->dismiss();

    int published = 0;
    QPointer<SnackBar> offer = showSnackBarWithAction(
        screen, QStringLiteral("Envoyé."), QStringLiteral("Publier"), [&] { ++published; });
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->duration(), 8000ms);
    EXPECT_TRUE(offer->isVisible());

    auto *action = offer->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Publier"));
    // Clicking the action runs the callback once and closes the bar; the QPointer turns null only
    // on deletion, so the wait checks that the bar is destroyed, not just hidden.
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offer; }));
}

// Bars along the bottom of the window stay uncovered while they are shown: the message floats
// above the highest of them.
TEST_F(ScreenKitTest, SnackBarsFloatAboveTheBottomBars)
{
    // A column with a stretch on top pushes the two bars to the bottom of the screen, the send bar
    // above the navigation bar.
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto *sendBar = new QWidget(screen);
    sendBar->setFixedHeight(64);
    // Registering the bar makes snack bars float above it while it is visible.
    keepClearOfSnackBars(sendBar);
    column->addWidget(sendBar);
    auto *navigation = new QWidget(screen);
    navigation->setFixedHeight(80);
    keepClearOfSnackBars(navigation);
    column->addWidget(navigation);
    // Waiting for the window to be exposed lets the layout settle, so mapTo() gives the bars'
    // final positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Two passes: with the send bar shown it is the highest registered bar; once hidden, the
    // navigation bar is, and the message must drop down to just above it.
    for (const bool sendBarShown : {true, false}) {
        sendBar->setVisible(sendBarShown);
        // Lets the layout apply the visibility change before the snack bar measures where the bars
        // are.
        QApplication::processEvents();
        QPointer<SnackBar> bar = showSnackBar(screen, QStringLiteral("Programme enregistré."));
        ASSERT_TRUE(bar);
        const QWidget *highest = sendBarShown ? sendBar : navigation;
        // The same 12-pixel gap and off-by-one as in the plain case, now counted from the top of
        // the highest visible bar in window coordinates.
        EXPECT_EQ(bar->geometry().bottom(), highest->mapTo(&window, QPoint(0, 0)).y() - 12 - 1)
            << sendBarShown;
        bar->dismiss();
        // Waiting for deletion keeps the next pass's bar from queueing behind this one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !bar; }));
    }
}

TEST_F(ScreenKitTest, SnackBarClosesItselfWhenItsTimeIsUp)
{
    // An explicit 30 ms replaces the default four seconds, so the self-close is seen quickly.
    QPointer<SnackBar> bar = showSnackBar(screen, QStringLiteral("Copié"), 30ms);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar; }, 2000));
    // Without a widget there is no window to float over: nothing is shown and null comes back.
    EXPECT_EQ(showSnackBar(nullptr, QStringLiteral("sans fenêtre")), nullptr);
}

// A message that comes while another is shown waits for it, whichever of the two is the failure:
// the user reads both, in order.
TEST_F(ScreenKitTest, SecondSnackBarWaitsForTheFirst)
{
    const QString success = QStringLiteral("Écran « Hall » enregistré.");
    const QString failure = QStringLiteral("Commande refusée : orientation inconnue");
    // Both orders run, so neither a success nor a failure message takes the place of one already
    // shown.
    for (const auto &[first, second] : {std::pair{success, failure}, std::pair{failure, success}}) {
        QPointer<SnackBar> shown = showSnackBar(screen, first, 60ms);
        QPointer<SnackBar> waiting = showSnackBar(screen, second, 60ms);
        ASSERT_TRUE(shown && waiting);
        EXPECT_TRUE(shown->isVisible()) << first.toStdString();
        EXPECT_FALSE(waiting->isVisible()) << "the second is not drawn over the first";
        // The first bar must close by its own timer before the second is drawn.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown; }, 2000));
        // The queued bar still exists after the first is gone, and only then becomes visible.
        ASSERT_TRUE(waiting) << "the second message is not lost";
        EXPECT_TRUE(waiting->isVisible()) << second.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !waiting; }, 2000));
    }
}

// The snack bar belongs to the window: the sheet that raised it may close at once.
TEST_F(ScreenKitTest, SnackBarRaisedFromASheetOutlivesIt)
{
    auto *sheet = new BottomSheet(screen);
    auto *label = new QLabel(QStringLiteral("Contenu"), sheet->body());
    sheet->contentLayout()->addWidget(label);
    QPointer<SnackBar> bar;
    // The callback runs once the sheet is open: it raises a snack bar from a label inside the
    // sheet, then closes the sheet at once.
    test::whenModalOpens([&](QWidget *) {
        bar = showSnackBar(label, QStringLiteral("Commande refusée : occupé"));
        sheet->accept();
    });
    EXPECT_EQ(test::awaitTask(sheet->run()), OverlayDialog::Accepted);
    test::runQueuedEvents(); // lets the closed sheet be deleted
    ASSERT_TRUE(bar);
    // Parented to the window and not to the label or sheet, which is why the bar survives the
    // sheet's deletion.
    EXPECT_EQ(bar->parentWidget(), &window);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), QStringLiteral("Commande refusée : occupé"));
    bar->dismiss();
}

TEST_F(ScreenKitTest, AlertsAndChoicesReturnWhatWasPressed)
{
    QString shownTitle;
    QString shownText;
    test::whenModalOpens([&](QWidget *modal) {
        // The alert is an overlay inside the window, not a separate top-level window.
        EXPECT_EQ(modal->parentWidget(), &window) << "drawn inside the window, not a window";
        shownTitle = modal->findChild<QLabel *>(QStringLiteral("alertTitle"))->text();
        shownText = modal->findChild<QLabel *>(QStringLiteral("alertText"))->text();
        auto *close = modal->findChild<QPushButton *>(QStringLiteral("alertClose"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("Fermer"));
        // The close button resolves the alert's task, which lets awaitTask return.
        close->click();
    });
    test::awaitTask(
        showAlert(screen, QStringLiteral("Échec de l'envoi"), QStringLiteral("<i>refusé</i>")));
    EXPECT_EQ(shownTitle, QStringLiteral("Échec de l'envoi"));
    // Text from the caller comes back unchanged, markup included.
    EXPECT_EQ(shownText, QStringLiteral("<i>refusé</i>"));

    // alertChoice1 is the second button, so askChoice must yield index 1, "Réessayer".
    test::whenModalOpens([](QWidget *modal) {
        modal->findChild<QPushButton *>(QStringLiteral("alertChoice1"))->click();
    });
    EXPECT_EQ(test::awaitTask(askChoice(screen, QStringLiteral("Échec"),
                                        QStringLiteral("Le lecteur ne répond pas."),
                                        {QStringLiteral("Fermer"), QStringLiteral("Réessayer")})),
              std::optional<int>(1));

    // For a confirmation, the second button is the confirming one ("Supprimer"), so pressing it
    // yields true.
    test::whenModalOpens([](QWidget *modal) {
        modal->findChild<QPushButton *>(QStringLiteral("alertChoice1"))->click();
    });
    EXPECT_TRUE(
        test::awaitTask(askConfirmation(screen, QStringLiteral("Supprimer ?"),
                                        QStringLiteral("Sûr ?"), QStringLiteral("Supprimer"))));
    // No modal is left open once the answers are in.
    EXPECT_EQ(test::openDialog(), nullptr);
}

// Whatever the keyboard or the mouse does besides pressing "Supprimer", nothing is deleted.
TEST_F(ScreenKitTest, ConfirmationWithoutAClearYesIsACancel)
{
    // Each case names a way of leaving the dialog other than pressing the confirming button, and
    // performs it on the open dialog.
    struct Case
    {
        const char *name;
        std::function<void(QWidget *)> act;
    };
    const Case cases[] = {
        {"Enter", [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Escape", [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"click on the cover",
         [](QWidget *dialog) { QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3)); }},
    };
    // The window must be active for the key clicks sent to QApplication::focusWidget() to reach a
    // widget.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case &c : cases) {
        QString focused;
        bool stayedInside = true;
        test::whenModalOpens([&](QWidget *dialog) {
            // Read before any key, so it records the focus the dialog opened with.
            focused = QApplication::focusWidget()->objectName();
            // Tab goes round the dialog's buttons, never to the screen under it.
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                stayedInside = stayedInside && dialog->isAncestorOf(QApplication::focusWidget());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // For the cover case, (3, 3) lies at the dialog's corner, outside its panel.
            c.act(dialog);
        });
        // Enter, Escape and a click on the cover must each give false.
        EXPECT_FALSE(
            test::awaitTask(askConfirmation(screen, QStringLiteral("Supprimer ?"),
                                            QStringLiteral("Sûr ?"), QStringLiteral("Supprimer"))))
            << c.name;
        EXPECT_EQ(focused, QStringLiteral("alertChoice0")) << "the safe choice has the focus";
        EXPECT_TRUE(stayedInside) << c.name;
    }
}

TEST_F(ScreenKitTest, AlertWhoseScreenClosesMeanwhileGivesNothing)
{
    // A child of the screen that the question is asked for; deleting it mimics its screen closing
    // while the alert is open.
    auto *doomed = new QWidget(screen);
    test::whenModalOpens([doomed](QWidget *) { delete doomed; });
    // With its owner gone and nothing pressed, the choice resolves to no answer instead of an
    // index.
    EXPECT_EQ(test::awaitTask(askChoice(doomed, QStringLiteral("Titre"), QStringLiteral("Texte"),
                                        {QStringLiteral("Non"), QStringLiteral("Oui")})),
              std::nullopt);
    // The alert does not outlive the widget it was asked for.
    EXPECT_EQ(test::openDialog(), nullptr);
}

TEST_F(ScreenKitTest, BusyAndProgressDialogsCloseOnlyWhenTheWorkIsDone)
{
    auto *busy = new BusyDialog(screen, QStringLiteral("Recherche des écrans…"));
    // The QPointer turns null when the dialog is deleted, which tells closing from destruction.
    QPointer<BusyDialog> busyGuard(busy);
    busy->start();
    EXPECT_EQ(test::openDialog(), busy);
    // Escape, a click on the cover, close() and reject(): each usual way of closing is tried, and
    // each leaves the dialog shown.
    QTest::keyClick(busy, Qt::Key_Escape);
    QTest::mouseClick(busy, Qt::LeftButton, {}, QPoint(3, 3));
    busy->close();
    busy->reject();
    EXPECT_TRUE(busy->isVisible());
    // Only finish() hides it; deletion follows later, which the wait below checks.
    busy->finish();
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !busyGuard; }));

    auto *progress = new ProgressDialog(screen, QStringLiteral("Envoi du programme"));
    QPointer<ProgressDialog> progressGuard(progress);
    progress->start();
    // A fraction from 0 to 1 shown as a whole percentage with a space before the sign: 0.25 gives
    // "25 %".
    progress->setProgress(0.25);
    EXPECT_EQ(progress->findChild<QLabel *>(QStringLiteral("uploadProgressPercent"))->text(),
              QStringLiteral("25 %"));
    // Escape leaves the progress dialog shown too until finish().
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_TRUE(progress->isVisible());
    progress->finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progressGuard; }));
}

// A button showing a wait comes back as it was: its text, and enabled or not as it was itself
// before the wait, whatever its panel was meanwhile.
TEST_F(ScreenKitTest, BusyButtonComesBackEnabledOnlyIfItWas)
{
    struct Case
    {
        const char *what;
        bool enabled;
        bool panelEnabled;
    };
    for (const Case &c :
         {Case{"enabled", true, true}, Case{"disabled for its own reason", false, true},
          Case{"enabled in a disabled panel", true, false}}) {
        SCOPED_TRACE(c.what);
        // Owned by unique_ptr so each case's panel and button are deleted at the end of the
        // iteration and do not pile up under `screen`.
        const auto panel = std::make_unique<QWidget>(screen);
        // QWidget::isEnabled() reports the effective state, so a disabled panel makes the button
        // read as disabled even with its own flag on.
        panel->setEnabled(c.panelEnabled);
        auto *button = new QPushButton(QStringLiteral("Lire"), panel.get());
        button->setEnabled(c.enabled);
        panel->show();

        // While busy the button is disabled and its text emptied; the text comes back afterwards.
        setButtonBusy(button, true);
        EXPECT_TRUE(isButtonBusy(button));
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->text().isEmpty());
        setButtonBusy(button, false);
        // The panel is re-enabled before the check so the result reflects the button's own flag:
        // in the third case the button was disabled only through its panel when the wait began,
        // and must come back enabled.
        panel->setEnabled(true);
        EXPECT_FALSE(isButtonBusy(button));
        EXPECT_EQ(button->text(), QStringLiteral("Lire"));
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }
}

// A slide's preview puts the label on at most two lines; a line break the user typed starts a new
// line instead of being drawn over the others.
TEST(PreviewTileTest, LinesOfTheLabel)
{
    using namespace Qt::StringLiterals;
    // The mark appended to a line that was cut.
    const QString more = QString(QChar(0x2026));
    struct Case
    {
        const char *name;
        QString label;
        QStringList lines;
    };
    // A trailing break adds no empty line; a third line is dropped with the mark on the second; in
    // "A\n\n\nB" the second shown line is empty and ends with the mark because more lines follow.
    const Case cases[] = {
        {"one short line", u"Soldes"_s, {u"Soldes"_s}},
        {"typed break", u"Soldes d'hiver\n-30 %"_s, {u"Soldes d'hiver"_s, u"-30 %"_s}},
        {"break at the end", u"Soldes\n"_s, {u"Soldes"_s}},
        {"three typed lines", u"A\nB\nC"_s, {u"A"_s, u"B"_s + more}},
        {"blank lines between", u"A\n\n\nB"_s, {u"A"_s, QString() + more}},
    };
    QFont font;
    font.setPixelSize(20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // At 400 pixels none of these short labels wraps, so only typed breaks and the two-line
        // limit decide the lines.
        EXPECT_EQ(PreviewTile::shownLines(c.label, font, 400), c.lines);
    }
    // A long label wraps and its second line is cut.
    const QStringList wrapped = PreviewTile::shownLines(QString(u"mot "_s).repeated(60), font, 200);
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_TRUE(wrapped[1].endsWith(more));
    // The cut line, mark included, still fits in the width given.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(wrapped[1]), 200);
}

TEST(UploadProgressViewTest, ShowsTheClampedWholePercentage)
{
    struct Case
    {
        double progress;
        const char *text;
        bool indeterminate;
    };
    // A progress of exactly 0 or NaN makes the bar indeterminate (maximum 0), while 0.004 and -0.2
    // are determinate but read "0 %"; 0.126 rounds to "13 %" and 1.7 clamps to "100 %".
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
        // The static formatter must agree with what the label shows.
        EXPECT_EQ(UploadProgressView::percentText(c.progress), QString::fromUtf8(c.text));
        EXPECT_EQ(bar->maximum() == 0, c.indeterminate) << c.progress;
        if (!c.indeterminate) {
            // The bar's value is the clamped fraction times its maximum, rounded: 0.126 with a
            // maximum of 1000 would give 126.
            EXPECT_EQ(bar->value(), std::lround(std::clamp(c.progress, 0.0, 1.0) * bar->maximum()));
        }
    }
}

TEST_F(ScreenKitTest, BottomSheetSitsAtTheBottomAndIsDismissedOutside)
{
    // Builds a sheet holding one label, arranges for `answer` to act on it once it opens, and
    // returns how the sheet's run ended.
    const auto openSheet = [&](std::function<void(BottomSheet *)> answer) {
        auto *sheet = new BottomSheet(screen);
        auto *label = new QLabel(QStringLiteral("Contenu"), sheet->body());
        sheet->contentLayout()->addWidget(label);
        test::whenModalOpens([answer](QWidget *modal) {
            auto *shown = qobject_cast<BottomSheet *>(modal);
            ASSERT_NE(shown, nullptr);
            answer(shown);
        });
        return test::awaitTask(sheet->run());
    };

    EXPECT_EQ(openSheet([&](BottomSheet *sheet) {
                  // The sheet's cover spans the whole window; its panel is what sits at the
                  // bottom.
                  EXPECT_EQ(sheet->geometry(), window.rect()) << "the cover spans its window";
                  const QRect panel = sheet->panel()->geometry();
                  EXPECT_EQ(panel.bottom(), sheet->height() - 1);
                  EXPECT_LE(panel.width(), BottomSheet::kMaxWidth);
                  // Equal space on the left and right of the panel.
                  EXPECT_EQ(panel.left(), sheet->width() - 1 - panel.right()) << "centred";
                  EXPECT_LT(panel.height(), sheet->height() / 2) << "only as tall as its content";
                  // A click on the panel keeps the sheet open; the following click at (5, 5), on
                  // the cover, rejects it.
                  QTest::mouseClick(sheet->panel(), Qt::LeftButton);
                  EXPECT_TRUE(sheet->isVisible()) << "a click on the panel keeps it open";
                  QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
              }),
              OverlayDialog::Rejected);
    // Escape rejects too.
    EXPECT_EQ(openSheet([](BottomSheet *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); }),
              OverlayDialog::Rejected);
    EXPECT_EQ(test::openDialog(), nullptr);
}

// A control that takes itself away for good (a clear button, once there is nothing to clear)
// leaves the keyboard beside it, where it stood: on the control before it, or after it when it
// was the first; Tab goes on from there.
TEST_F(ScreenKitTest, AControlGoneForGoodLeavesTheFocusBesideIt)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case
    {
        const char *name;
        int gone;
        QString focused;
        QString afterTab;
    };
    // When the middle button goes, the focus moves back to b0; when the first goes, it moves on to
    // b1. Tab then reaches b2 in both cases, passing over the hidden button.
    const Case cases[] = {
        {"the middle one", 1, QStringLiteral("b0"), QStringLiteral("b2")},
        {"the first one", 0, QStringLiteral("b1"), QStringLiteral("b2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *sheet = new BottomSheet(screen);
        auto *row = new QHBoxLayout;
        for (int i = 0; i < 3; ++i) {
            auto *button = new QPushButton(QStringLiteral("Bouton %1").arg(i), sheet->body());
            button->setObjectName(QStringLiteral("b%1").arg(i));
            // Clicking a button hides it, a control that takes itself away.
            QObject::connect(button, &QPushButton::clicked, button, &QWidget::hide);
            row->addWidget(button);
        }
        sheet->contentLayout()->addLayout(row);
        // open() rather than run(): nothing awaits the result, and the case ends with reject().
        sheet->open();
        auto *gone = sheet->findChild<QPushButton *>(QStringLiteral("b%1").arg(c.gone));
        gone->setFocus(Qt::TabFocusReason);
        QTest::keyClick(gone, Qt::Key_Return);
        // Lets any queued focus move finish before the focus is read.
        test::runQueuedEvents();
        ASSERT_FALSE(gone->isVisible());
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.afterTab);
        // Rejected and flushed so this sheet is gone before the next case builds its own.
        sheet->reject();
        test::runQueuedEvents();
    }
}

// A sheet opened by a key takes none of the keys that belong to it: its release, the repeats of
// it held down, and the second press of a double press that began before the sheet could be seen
// (sooner after the first than the keyboard's interval between two presses). A press after that
// is the sheet's, at once after a pause.
TEST_F(ScreenKitTest, ASheetTakesNoKeyThatBeganBeforeItOpened)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *opener = new QPushButton(QStringLiteral("Ajouter"), screen);
    opener->show();
    std::optional<int> chosen;
    QPointer<BottomSheet> sheet;
    // Each click of the opener builds a new sheet with two rows; choosing a row records its index
    // and accepts.
    QObject::connect(opener, &QPushButton::clicked, screen, [&] {
        sheet = new BottomSheet(screen);
        for (int i = 0; i < 2; ++i) {
            auto *row = new ListRow(QStringLiteral("tv"), QStringLiteral("Écran %1").arg(i),
                                    QString(), sheet->body());
            // The raw pointer is captured at creation because `sheet` is reassigned when the next
            // case opens a new sheet.
            QObject::connect(row, &ListRow::clicked, sheet, [&chosen, i, s = sheet.data()] {
                chosen = i;
                s->accept();
            });
            sheet->contentLayout()->addWidget(row);
        }
        sheet->open();
    });
    // The platform's longest gap between two presses of one double press; the cases use it to
    // place a press just far enough after the last Return.
    const quint64 interval = QGuiApplication::styleHints()->keyboardInputInterval();
    using test::KeyMove;
    struct Case
    {
        const char *name;
        // Keys after the press that opened the sheet at 1000 ms, each with its time; the focus
        // takes them.
        QList<std::tuple<KeyMove, Qt::Key, quint64>> keys;
        bool chosen;
    };
    // The pause is counted from the last Return release: in the last case, presses 70 ms apart
    // keep being ignored, and only the press one full interval after the release at 1230 is the
    // sheet's.
    const QList<Case> cases = {
        {"the release of the key that opened it",
         {{KeyMove::release, Qt::Key_Return, 1080}},
         false},
        {"the key held down",
         {{KeyMove::repeat, Qt::Key_Return, 1500}, {KeyMove::repeat, Qt::Key_Return, 1530}},
         false},
        {"a double press",
         {{KeyMove::release, Qt::Key_Return, 1080}, {KeyMove::press, Qt::Key_Return, 1150}},
         false},
        {"a quick third press",
         {{KeyMove::release, Qt::Key_Return, 1080},
          {KeyMove::press, Qt::Key_Return, 1150},
          {KeyMove::release, Qt::Key_Return, 1230},
          {KeyMove::press, Qt::Key_Return, 1300}},
         false},
        {"Space once the sheet is open",
         {{KeyMove::release, Qt::Key_Return, 1080},
          {KeyMove::press, Qt::Key_Space, 1150},
          {KeyMove::release, Qt::Key_Space, 1230}},
         true},
        {"Enter after a pause",
         {{KeyMove::release, Qt::Key_Return, 1080},
          {KeyMove::press, Qt::Key_Return, 1080 + interval}},
         true},
        {"Enter after a double press and a pause",
         {{KeyMove::release, Qt::Key_Return, 1080},
          {KeyMove::press, Qt::Key_Return, 1150},
          {KeyMove::release, Qt::Key_Return, 1230},
          {KeyMove::press, Qt::Key_Return, 1230 + interval}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chosen.reset();
        opener->setFocus(Qt::TabFocusReason);
        // A dated press at 1000 ms; the assert below expects the sheet open, with the focus inside
        // it, after this press alone.
        test::sendDatedKey(opener, KeyMove::press, Qt::Key_Return, 1000);
        ASSERT_TRUE(sheet && sheet->isOpen());
        ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
        for (const auto &[move, key, at] : c.keys)
            test::sendDatedKey(nullptr, move, key, at);
        test::runQueuedEvents();
        EXPECT_EQ(chosen.has_value(), c.chosen);
        if (c.chosen) {
            // The sheet opens with the focus on its first row, so a key that it takes chooses row
            // 0.
            EXPECT_EQ(chosen, 0) << "the row the sheet opened on";
        }
        // An accepted sheet may already be gone, hence the check.
        if (sheet) sheet->reject();
        test::runQueuedEvents();
    }
}

// A sheet with more content than its window can hold: the content scrolls, the action stays.
TEST_F(ScreenKitTest, SheetTallerThanItsWindowScrollsAndKeepsItsButton)
{
    // At 720 x 540 the panel should be exactly as wide as the window, below the 900-pixel maximum
    // set next, and no taller than 90 % of the height, 486 pixels.
    window.resize(720, 540);
    auto *sheet = new BottomSheet(screen);
    sheet->setMaximumPanelWidth(900);
    for (int i = 0; i < 40; ++i) {
        sheet->contentLayout()->addWidget(
            new QLabel(QStringLiteral("Ligne %1").arg(i), sheet->body()));
    }
    // The button goes in the footer, outside the scrolling content, which is what keeps it in
    // view.
    auto *save = new QPushButton(QStringLiteral("Enregistrer cet écran"), sheet);
    sheet->footerLayout()->addWidget(save);
    QObject::connect(save, &QPushButton::clicked, sheet, &OverlayDialog::accept);

    test::whenModalOpens([&](QWidget *) {
        const QRect panel = sheet->panel()->geometry();
        EXPECT_EQ(panel.width(), 720) << "as wide as its content rule allows, up to the window";
        EXPECT_LE(panel.height(), qRound(540 * 0.9));
        EXPECT_GT(sheet->scrollArea()->verticalScrollBar()->maximum(), 0) << "the content scrolls";
        EXPECT_TRUE(save->isVisible());
        // The button's rectangle in the sheet's coordinates, to compare with the panel's geometry.
        const QRect button(save->mapTo(sheet, QPoint(0, 0)), save->size());
        EXPECT_TRUE(panel.contains(button)) << "the button stays in view";
        EXPECT_LE(button.bottom(), window.height());
        save->click();
    });
    EXPECT_EQ(test::awaitTask(sheet->run()), OverlayDialog::Accepted);
}

// Back leaves a pushed screen from the keyboard and the mouse, but a dialog open over the screen
// takes Escape for itself.
TEST_F(ScreenKitTest, EscapeAndTheBackButtonLeaveAPushedScreen)
{
    // The stack becomes the central widget; the fixture's `screen` is deleted by QMainWindow here.
    auto *stack = new ScreenStack;
    window.setCentralWidget(stack);
    // The base screen gives the depth of 1 that every back action must return to.
    stack->push(new QWidget);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case
    {
        const char *name;
        std::function<void(QLineEdit *)> back;
    };
    const Case cases[] = {
        {"Escape", [](QLineEdit *field) { QTest::keyClick(field, Qt::Key_Escape); }},
        {"Alt+Left",
         [](QLineEdit *field) { QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier); }},
        // Released on the stack, which outlives the screen the press took away: a button left
        // down would reach the next test's clicks.
        {"mouse back button",
         [stack](QLineEdit *field) {
             QTest::mousePress(field, Qt::BackButton);
             QTest::mouseRelease(stack, Qt::BackButton);
         }},
    };
    // Each case pushes a fresh screen with the focus in a line edit, so the back keys come from
    // inside an editor.
    for (const Case &c : cases) {
        auto *pushed = new QWidget;
        auto *field = new QLineEdit(pushed);
        stack->push(pushed);
        field->setFocus();
        ASSERT_EQ(stack->depth(), 2);
        c.back(field);
        EXPECT_EQ(stack->depth(), 1) << c.name;
    }

    auto *pushed = new QWidget;
    auto *field = new QLineEdit(pushed);
    stack->push(pushed);
    field->setFocus();
    // With a dialog open over the pushed screen, Escape must close the dialog and nothing else.
    test::whenModalOpens(
        [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(test::awaitTask(askChoice(pushed, QStringLiteral("Quitter ?"), QString(),
                                        {QStringLiteral("Non"), QStringLiteral("Oui")})),
              std::nullopt);
    EXPECT_EQ(stack->depth(), 2) << "Escape closed the dialog only";
    // Once the dialog is gone, the focus returns to the field it came from.
    EXPECT_EQ(QApplication::focusWidget(), field) << "focus comes back where it was";
}

TEST_F(ScreenKitTest, NewContentKeepsTheReadersPlace)
{
    // LoadingBody replaces the fixture's screen as central widget.
    auto *body = new LoadingBody(QStringLiteral("page"));
    window.setCentralWidget(body);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A tall page with a field far down, and a second button of a name another one has too.
    const auto page = [] {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *spacer = new QWidget(content);
        spacer->setFixedHeight(1500);
        column->addWidget(spacer);
        auto *field = new QLineEdit(content);
        field->setObjectName(QStringLiteral("field"));
        column->addWidget(field);
        for (int i = 0; i < 2; ++i) {
            auto *button = new QPushButton(QStringLiteral("Appeler"), content);
            button->setObjectName(QStringLiteral("call"));
            column->addWidget(button);
        }
        return content;
    };
    body->setContent(page());
    QScrollBar *bar = body->scrollArea()->verticalScrollBar();
    auto *field = body->scrollArea()->widget()->findChild<QLineEdit *>(QStringLiteral("field"));
    field->setFocus();
    // The field sits below a 1500-pixel spacer, so showing it scrolls the page.
    body->scrollArea()->ensureWidgetVisible(field);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // Content of the same shape keeps the scroll position, and the focus moves to the new widget
    // with the focused one's object name.
    body->setContent(page());
    EXPECT_EQ(bar->value(), scrolled);
    auto *again = body->scrollArea()->widget()->findChild<QLineEdit *>(QStringLiteral("field"));
    // The focused widget is a new object, not the old one carried over.
    ASSERT_NE(again, field);
    EXPECT_TRUE(again->hasFocus());

    // A name that is not the only one of the new page takes the focus nowhere in it.
    body->scrollArea()->widget()->findChild<QPushButton *>(QStringLiteral("call"))->setFocus();
    // Two buttons share the name "call", so the focus is not restored to either of them.
    body->setContent(page());
    EXPECT_FALSE(body->scrollArea()->widget()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ScreenKitTest, StillShownUntilClosedNotOnlyUntilDeleted)
{
    auto *stack = new ScreenStack;
    window.setCentralWidget(stack);
    stack->push(new QWidget);
    // This local shadows the fixture's member, whose widget was deleted when the stack became
    // central.
    auto *screen = new QWidget;
    stack->push(screen);
    auto *tabs = new QStackedWidget(screen);
    auto *firstTab = new QWidget(tabs);
    auto *secondTab = new QWidget(tabs);
    tabs->addWidget(firstTab);
    tabs->addWidget(secondTab);
    auto *dialog = new AlertDialog(screen, QStringLiteral("Titre"), QString());
    dialog->open();
    // A plain child object of the dialog; its state follows the dialog's.
    auto *dialogState = new QObject(dialog);
    QPointer<QWidget> alive(screen);

    // A null object is never shown.
    EXPECT_FALSE(stillShown(static_cast<QObject *>(nullptr)));
    EXPECT_TRUE(stillShown(screen));
    EXPECT_TRUE(stillShown(secondTab)) << "a tab not selected is still open";
    // A widget never shown yet but not hidden by anyone counts as shown.
    EXPECT_TRUE(stillShown(new QWidget(screen))) << "not shown yet, hidden by nobody";
    EXPECT_TRUE(stillShown(dialog));
    EXPECT_TRUE(stillShown(dialogState));

    // A screen covered by another pushed screen is still open.
    stack->push(new QWidget);
    EXPECT_TRUE(stillShown(alive)) << "a screen under another is still open";
    stack->pop();

    // Closed, and deleted only on a later turn of the event loop.
    QPointer<QObject> state(dialogState);
    // Rejecting closes the dialog while its children stay alive, so the result rests on closing,
    // not on deletion.
    dialog->reject();
    ASSERT_TRUE(state);
    EXPECT_FALSE(stillShown(state));
    QPointer<QWidget> tab(firstTab);
    // Popping closes the screen; the asserts below show it still exists afterwards, until the
    // event loop runs.
    stack->pop();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(stillShown(alive));
    EXPECT_FALSE(stillShown(tab));
    // Lets the deferred deletion happen, after which the QPointer is null.
    test::runQueuedEvents();
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace vp
