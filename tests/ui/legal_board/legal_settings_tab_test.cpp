// The "Réglages" page of the legal board editor driven as a user would: what a new board shows,
// each chip, tile and the switch against the saved board, the idle message field, and the two
// kiosk screens it opens without marking the board.
#include "support/legal_editor_fixture.h"
#include "support/qstring_printers.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/switch_row.h"
#include "ui/legal_board/legal_alerts_screen.h"
#include "ui/legal_board/legal_choice_tile.h"
#include "ui/legal_board/legal_mail_settings_screen.h"
#include "ui/legal_board/legal_settings_tab.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// A new board shows this message, and the counter check below expects 44/80 because it is 44
// characters long: "Touchez"(7) plus a space, "ici"(3), "pour"(4), "accéder"(7), "au"(2),
// "contenu"(7) and "souhaité"(8), with the spaces between them.
const QString kDefaultMessage = u"Touchez ici pour accéder au contenu souhaité"_s;

// The board's settings as the players read them, everything else as storedBoard() has it.
struct Settings
{
    // The defaults are what a new board shows: the 90 s chip, e-mail on, automatic expiry,
    // idleSwitchMin 0 (the "Jamais" chip) and a return to the home page rather than a loop.
    int inactivitySec = 90;
    bool emailEnabled = true;
    const char *expiry = "auto";
    int idleSwitchMin = 0;
    bool idleLoop = false;
    QString idleMessage = kDefaultMessage;
};

// Builds the whole expected JSON text, which saveAndRead() compares as a string, so the key order
// and spacing here must match the saved form exactly.
QString savedLegal(const Settings &s)
{
    const auto flag = [](bool on) { return on ? u"true"_s : u"false"_s; };
    // Each multi-argument arg() fills the lowest markers left: the first call fills %1, then %2
    // and %3, then %4, then %5 and %6. The message is placed between its quotes as it stands.
    return QString(uR"({"communeName":"Valbrune","subtitle":"Affichage légal","showClock":true,)"
                   uR"("ticker":{"mode":"none"},"background":{"color":"#163049"},)"
                   uR"("inactivitySec":%1,"emailEnabled":%2,"expiry":"%3","idleSwitchMin":%4,)"
                   uR"("idleLoop":%5,"idleMessage":"%6","rubrics":[],"documents":[]})"_s)
        .arg(s.inactivitySec)
        .arg(flag(s.emailEnabled), QString::fromLatin1(s.expiry))
        .arg(s.idleSwitchMin)
        .arg(flag(s.idleLoop), s.idleMessage);
}

// Only the commune is set, and every other field keeps its LegalBoardConfig default, which
// savedLegal() writes out as the fixed subtitle, clock, ticker and background.
LegalBoardConfig storedBoard()
{
    LegalBoardConfig board;
    board.communeName = u"Valbrune"_s;
    return board;
}

class LegalSettingsTabTest : public test::LegalEditorFixture
{
  protected:
    // Opens the editor (on `board`, or a new board) on its settings page.
    void openOn(std::optional<LegalBoardConfig> board)
    {
        // A board is opened through itemOf() as an existing item, while nullopt opens a new,
        // unsaved board.
        open(board ? std::optional(itemOf(*board)) : std::nullopt);
        ASSERT_TRUE(editor);
        // The page is looked up by its object name, so renaming it breaks every test in this file.
        page = editor->findChild<LegalSettingsTab *>(u"legalSettingsPage"_s);
        ASSERT_TRUE(page);
        // Makes the settings page the current tab, as a user would reach it, before any tap.
        editor->tabs()->setCurrentWidget(page);
    }

    // A missing widget is reported with its name as a non-fatal failure and comes back null. tap()
    // checks for null; the other helpers use the result directly.
    template <typename T> T *find(const QString &name) const
    {
        T *widget = page->findChild<T *>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }

    // isVisibleTo(page) judges visibility relative to the page, so hidden blocks read as hidden
    // whether or not the window itself is on screen.
    bool shown(const QString &name) const { return find<QWidget>(name)->isVisibleTo(page); }

    // The labels of the chips shown selected, in page order.
    QStringList selectedChips() const
    {
        // Hidden chips are skipped even when they are selected. This lets a loop choice kept
        // inside a hidden idle block drop out of the list.
        QStringList labels;
        for (ChoiceChip *chip : page->findChildren<ChoiceChip *>()) {
            if (chip->isSelected() && chip->isVisibleTo(page)) labels << chip->text();
        }
        return labels;
    }

    // Unlike selectedChips(), this also counts hidden and unselected chips, matched only by their
    // object-name prefix.
    QStringList chipLabels(const QString &prefix) const
    {
        QStringList labels;
        for (ChoiceChip *chip : page->findChildren<ChoiceChip *>()) {
            if (chip->objectName().startsWith(prefix)) labels << chip->text();
        }
        return labels;
    }

    void tap(const QString &name)
    {
        QWidget *widget = find<QWidget>(name);
        ASSERT_TRUE(widget);
        // Clicks a fixed point 8 px in from the widget's top-left corner rather than its centre.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, 8));
    }

    QString idleLoopNote() const { return find<QLabel>(u"legalIdleLoopNote"_s)->text(); }

    // Saves and gives the players' form of the saved board.
    std::string saveAndRead()
    {
        // If the editor does not close or gives no result, the marker string is returned, and it
        // differs from any expected JSON, so the comparison fails and shows it.
        editor->findChild<QPushButton *>(u"legalSave"_s)->click();
        if (!waitClosed() || !result) return "<not saved>";
        return result->extra.at("legal").dump();
    }

    QPointer<LegalSettingsTab> page;
};

TEST_F(LegalSettingsTabTest, ANewBoardShowsTheUsualChoices)
{
    openOn(std::nullopt);
    EXPECT_EQ(chipLabels(u"legalInactivity_"_s),
              (QStringList{u"60 s"_s, u"90 s"_s, u"120 s"_s, u"180 s"_s}));
    EXPECT_EQ(
        chipLabels(u"legalIdleSwitch_"_s),
        (QStringList{u"Jamais"_s, u"2 min"_s, u"5 min"_s, u"10 min"_s, u"15 min"_s, u"30 min"_s}));
    // Only the inactivity and idle-switch rows are visible at first, so exactly two chips read as
    // selected.
    EXPECT_EQ(selectedChips(), (QStringList{u"90 s"_s, u"Jamais"_s}));
    EXPECT_FALSE(shown(u"legalIdleBlock"_s)) << "the kiosk never leaves the board";
    EXPECT_TRUE(find<LegalChoiceTile>(u"legalExpiryAuto"_s)->isSelected());
    EXPECT_FALSE(find<LegalChoiceTile>(u"legalExpiryManual"_s)->isSelected());
    EXPECT_TRUE(find<SwitchRow>(u"legalEmailEnabled"_s)->isOn());
    EXPECT_TRUE(shown(u"legalMailSettings"_s));
    EXPECT_EQ(find<QPushButton>(u"legalMailSettings"_s)->text(),
              u"Réglages de la messagerie des bornes"_s);
    EXPECT_TRUE(shown(u"legalAlerts"_s));
    EXPECT_EQ(find<QPushButton>(u"legalAlerts"_s)->text(), u"Alertes en cas de panne"_s);
    EXPECT_EQ(find<QLabel>(u"legalSettingsClosing"_s)->text(),
              withNonBreakingSpaces(
                  u"La borne s'adapte toute seule au portrait et au paysage. Les documents "
                  "restent consultables sans Internet ; chacun disparaît de la borne le "
                  "lendemain de son dernier jour d'affichage."_s));

    // Passing to the other items brings what follows them.
    tap(u"legalIdleSwitch_2"_s);
    // Leaving "Jamais" reveals the idle block. Because idleLoop is false, the return-to-home
    // choice shows selected, and it is a chip too.
    EXPECT_TRUE(shown(u"legalIdleBlock"_s));
    EXPECT_EQ(selectedChips(),
              (QStringList{u"90 s"_s, u"2 min"_s, u"Revient seule à l'accueil tactile"_s}));
    EXPECT_EQ(idleLoopNote(),
              withNonBreakingSpaces(u"Après un tour du contenu, la borne revient d'elle-même à "
                                    "l'Affichage légal, puis repart après le délai."_s));
    EXPECT_EQ(find<QLineEdit>(u"legalIdleMessage"_s)->text(), kDefaultMessage);
    // The counter shows the current length over the 80-character limit: 44 for the default
    // message.
    EXPECT_EQ(find<QLabel>(u"legalIdleMessageCounter"_s)->text(), u"44/80"_s);
    tap(u"legalIdleLoop"_s);
    EXPECT_EQ(selectedChips(),
              (QStringList{u"90 s"_s, u"2 min"_s, u"En boucle jusqu'à un toucher"_s}));
    EXPECT_EQ(idleLoopNote(),
              withNonBreakingSpaces(u"Le contenu tourne sans s'arrêter : l'Affichage légal ne "
                                    "revient que lorsque quelqu'un touche l'écran."_s));
    // Going back to "Jamais" hides the block again, along with its selected chips.
    tap(u"legalIdleSwitch_0"_s);
    EXPECT_FALSE(shown(u"legalIdleBlock"_s));

    // The mail settings go with the public's e-mail button; the alerts stay.
    tap(u"legalEmailEnabled"_s);
    EXPECT_FALSE(find<SwitchRow>(u"legalEmailEnabled"_s)->isOn());
    // Switching e-mail off hides the whole mail block, and the alerts button lies outside it.
    EXPECT_FALSE(shown(u"legalMailBlock"_s));
    EXPECT_TRUE(shown(u"legalAlerts"_s));
    tap(u"legalEmailEnabled"_s);
    EXPECT_TRUE(shown(u"legalMailSettings"_s));
}

// Each case opens a stored board (storedBoard() plus its tweak), taps in order, and then checks
// the dirty mark, the chips, the tiles and the switch before comparing the saved JSON.
TEST_F(LegalSettingsTabTest, EveryChoiceMarksTheBoardAndIsSaved)
{
    struct Case
    {
        const char *name;
        std::function<void(LegalBoardConfig &)> stored;
        QStringList taps;
        Settings saved;
        QStringList selected; // the chips shown selected once tapped; none: 90 s and "Jamais"
    };
    // This tweak keeps storedBoard() as it is.
    const auto none = [](LegalBoardConfig &) {};
    const Case cases[] = {
        {"60 s", none, {u"legalInactivity_60"_s}, {.inactivitySec = 60}, {u"60 s"_s, u"Jamais"_s}},
        {"the selected chip again", none, {u"legalInactivity_90"_s}, {}, {u"90 s"_s, u"Jamais"_s}},
        {"a value no chip offers stays",
         [](LegalBoardConfig &b) { b.inactivitySec = 75; },
         {u"legalExpiryManual"_s},
         {.inactivitySec = 75, .expiry = "manual"},
         {u"Jamais"_s}},
        {"until a chip is tapped",
         [](LegalBoardConfig &b) { b.inactivitySec = 75; },
         {u"legalInactivity_180"_s},
         {.inactivitySec = 180},
         {u"180 s"_s, u"Jamais"_s}},
        {"2 min in a loop",
         none,
         {u"legalIdleSwitch_2"_s, u"legalIdleLoop"_s},
         {.idleSwitchMin = 2, .idleLoop = true},
         {u"90 s"_s, u"2 min"_s, u"En boucle jusqu'à un toucher"_s}},
        {"never again keeps the hidden loop and message",
         none,
         {u"legalIdleSwitch_30"_s, u"legalIdleLoop"_s, u"legalIdleSwitch_0"_s},
         {.idleLoop = true},
         {u"90 s"_s, u"Jamais"_s}},
        {"back to the home page",
         [](LegalBoardConfig &b) {
             b.idleSwitchMin = 5;
             b.idleLoop = true;
         },
         {u"legalIdleReturn"_s},
         {.idleSwitchMin = 5},
         {u"90 s"_s, u"5 min"_s, u"Revient seule à l'accueil tactile"_s}},
        {"an idle time no chip offers",
         [](LegalBoardConfig &b) { b.idleSwitchMin = 3; },
         {u"legalInactivity_120"_s},
         {.inactivitySec = 120, .idleSwitchMin = 3},
         {u"120 s"_s, u"Revient seule à l'accueil tactile"_s}},
        {"documents stay", none, {u"legalExpiryManual"_s}, {.expiry = "manual"}, {}},
        {"documents go",
         [](LegalBoardConfig &b) { b.keepExpired = true; },
         {u"legalExpiryAuto"_s},
         {},
         {}},
        {"the selected tile again", none, {u"legalExpiryAuto"_s}, {}, {}},
        {"e-mail off", none, {u"legalEmailEnabled"_s}, {.emailEnabled = false}, {}},
        {"e-mail on",
         [](LegalBoardConfig &b) { b.emailEnabled = false; },
         {u"legalEmailEnabled"_s},
         {},
         {}},
    };
    // The editor is reopened for every case, so no case sees the taps of an earlier one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegalBoardConfig board = storedBoard();
        c.stored(board);
        openOn(board);
        EXPECT_FALSE(editor->isDirty());
        for (const QString &name : c.taps)
            tap(name);
        // Every case expects the mark, even re-tapping the already-selected chip or tile, whose
        // saved form is unchanged. Here a tap counts, not a change of value.
        EXPECT_TRUE(editor->isDirty());
        const QStringList usual = {u"90 s"_s, u"Jamais"_s};
        // An empty selected list means the usual pair. With 75 s stored, no inactivity chip shows
        // selected, and 75 is saved as it was.
        EXPECT_EQ(selectedChips(), c.selected.isEmpty() ? usual : c.selected);
        // The two expiry tiles must mirror the saved expiry: "manual" selects the manual tile, and
        // anything else selects the auto tile.
        const bool keep = QString::fromLatin1(c.saved.expiry) == u"manual"_s;
        EXPECT_EQ(find<LegalChoiceTile>(u"legalExpiryManual"_s)->isSelected(), keep);
        EXPECT_EQ(find<LegalChoiceTile>(u"legalExpiryAuto"_s)->isSelected(), !keep);
        EXPECT_EQ(find<SwitchRow>(u"legalEmailEnabled"_s)->isOn(), c.saved.emailEnabled);
        // In the "documents go" case, keepExpired = true opens as the manual tile, and tapping
        // auto saves "auto".
        EXPECT_EQ(saveAndRead(), savedLegal(c.saved).toStdString());
    }
}

TEST_F(LegalSettingsTabTest, TheIdleMessageMarksTheBoardAtEachKeyAndStopsAt80)
{
    LegalBoardConfig board = storedBoard();
    // A non-zero idle switch shows the idle block, so the message field is reachable.
    board.idleSwitchMin = 10;
    board.idleMessage = u"Touchez l'écran"_s;
    openOn(board);
    // The QPointer turns null if the field is deleted, so the identity check below cannot compare
    // a dangling pointer.
    QPointer<QLineEdit> field = find<QLineEdit>(u"legalIdleMessage"_s);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"Touchez l'écran"_s);
    EXPECT_FALSE(editor->isDirty());

    field->setFocus();
    // The text typed here goes after "Touchez l'écran": "Touchez l'écran" (15) plus " ici" (4)
    // gives 19, the cursor position checked below.
    QTest::keyClicks(field, u" ici"_s);
    EXPECT_TRUE(editor->isDirty());
    // texts() holds the text as typed, updated at each key, before any save.
    EXPECT_EQ(editor->texts().idleMessage, u"Touchez l'écran ici"_s);
    EXPECT_EQ(page->findChild<QLineEdit *>(u"legalIdleMessage"_s), field.data())
        << "typing does not rebuild the field under the cursor";
    EXPECT_EQ(field->cursorPosition(), 19);

    field->selectAll();
    // Typing 100 letters over the selection keeps only 80, the field's limit, and the counter
    // reads 80/80.
    QTest::keyClicks(field, QString(100, u'a'));
    EXPECT_EQ(field->text(), QString(80, u'a'));
    EXPECT_EQ(find<QLabel>(u"legalIdleMessageCounter"_s)->text(), u"80/80"_s);

    // Spaces only: no message on the kiosk.
    field->selectAll();
    QTest::keyClicks(field, u"   "_s);
    // A message of three spaces is saved as an empty string. The rest keeps the defaults, with the
    // stored 10-minute switch.
    EXPECT_EQ(saveAndRead(), savedLegal({.idleSwitchMin = 10, .idleMessage = u""_s}).toStdString());
}

TEST_F(LegalSettingsTabTest, TheKioskScreensOpenWithoutMarkingTheBoard)
{
    openOn(storedBoard());
    // The commune as just typed on the layout page, not saved.
    editor->texts().commune = u"  Saint-Exemple "_s;

    tap(u"legalAlerts"_s);
    // The 5000 passed to ASSERT_EVENTUALLY bounds the wait for the pushed screen to reach the top
    // of the stack.
    ASSERT_EVENTUALLY(qobject_cast<LegalAlertsScreen *>(stack->top()), 5000);
    QPointer<QWidget> alerts = stack->top();
    // The field is read only after loading ends, so that it holds the screen's filled-in group.
    ASSERT_EVENTUALLY(!static_cast<LegalAlertsScreen *>(alerts.data())->isLoading(), 5000);
    EXPECT_EQ(alerts->findChild<QLineEdit *>(u"alertGroup"_s)->text(), u"Saint-Exemple"_s);
    EXPECT_FALSE(editor->isDirty());
    // The screen is popped and the editor must be on top again before the next button is tapped.
    stack->pop(alerts.data());
    ASSERT_EVENTUALLY(stack->top() == editor.data(), 5000);

    tap(u"legalMailSettings"_s);
    ASSERT_EVENTUALLY(qobject_cast<LegalMailSettingsScreen *>(stack->top()), 5000);
    QPointer<QWidget> mail = stack->top();
    ASSERT_EVENTUALLY(!static_cast<LegalMailSettingsScreen *>(mail.data())->isLoading(), 5000);
    EXPECT_FALSE(editor->isDirty());
    stack->pop(mail.data());
    ASSERT_EVENTUALLY(stack->top() == editor.data(), 5000);
    EXPECT_FALSE(editor->isDirty());
    // Opening both screens leaves the board's saved commune untouched.
    EXPECT_EQ(editor->board().communeName, u"Valbrune"_s);
}

} // namespace
} // namespace vp
