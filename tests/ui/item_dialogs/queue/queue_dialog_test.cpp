// The queue display dialog driven as a user would: how stored settings are read, what its queue
// and desk editors and the arrow choice change, and the exact item a save gives; then the whole
// road from the editor to a fake player.
#include "app_services.h"
#include "models/modules/service_item.h"
#include "support/dialog_services.h"
#include "support/editor_round_trip.h"
#include "support/item_dialog_driver.h"
#include "support/modal_answer.h"
#include "support/prompt_answer.h"
#include "support/qstring_printers.h"
#include "support/room_dialog_fixture.h"
#include "support/run_queued_events.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::answerPrompt;
using test::childOf;
using test::waitForDialog;
using Steps = std::function<void(test::ItemDialogDriver &)>;

// A stored queue display with `queue` as its settings and one key of `extra` the dialog does not
// know.
PlaylistItem storedQueue(const char *queue, int seconds = 120)
{
    // The item's id and the unknown "note" key are set after building, so each expected JSON below
    // can check that a save keeps both.
    PlaylistItem item =
        serviceModuleItem(ApiKeys{}, Json::parse(queue), seconds, std::nullopt, u"queue"_s);
    item.id = u"queue-1"_s;
    item.extra["note"] = "kept";
    return item;
}

// The letters a queue editor offers, and the one selected.
QString letters(OverlayDialog *prompt)
{
    // Chip texts are joined in child order, with brackets around the selected one: "[A]CDEFGH"
    // means A is chosen and C to H are also offered.
    QString offered;
    for (ChoiceChip *chip : prompt->findChildren<ChoiceChip *>())
        offered += chip->isSelected() ? u'[' + chip->text() + u']' : chip->text();
    return offered;
}

// Opens the arrow picker from the desk's arrow button, picks a cell, optionally types a hint and
// confirms. It then waits until the item dialog is in front again, so the caller's next step acts
// on the item dialog and not on the closing picker.
void pickArrow(test::ItemDialogDriver &d, int desk, const QString &cell, const QString &hint = {})
{
    d.press(u"deskArrow_%1"_s.arg(desk));
    OverlayDialog *picker = waitForDialog(u"arrowPickerDialog"_s);
    ASSERT_NE(picker, nullptr);
    childOf(picker, cell)->click();
    if (!hint.isEmpty()) childOf<QLineEdit>(picker, u"arrowHint"_s)->setText(hint);
    childOf(picker, u"arrowOk"_s)->click();
    ASSERT_TRUE(test::waitUntilInFront(d.dialog()));
}

// Each test gets fresh services and a dialog registry built from them, so no state is carried
// between tests.
class QueueDialogTest : public ::testing::Test
{
  protected:
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);
};

TEST_F(QueueDialogTest, TitlesAndWhatANewDisplayOffers)
{
    // A new display is titled "File d'attente" and shows 3600 seconds. A stored one is titled
    // "Modifier la file d'attente" and shows its own 120.
    const std::pair<std::optional<PlaylistItem>, QString> modes[] = {
        {std::nullopt, u"File d'attente"_s},
        {storedQueue(R"({"queues":[{"letter":"A"}],"desks":[{"name":"G"}]})"),
         u"Modifier la file d'attente"_s},
    };
    for (const auto &[initial, title] : modes) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::queue, initial);
        EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), title);
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
        EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(),
                  initial ? u"120"_s : u"3600"_s);
        EXPECT_EQ(driver.find<QLineEdit>(u"titleField"_s)->placeholderText(), u"Numéro appelé"_s);
        auto *call = driver.find<QComboBox>(u"callSecondsField"_s);
        QStringList offered;
        for (int i = 0; i < call->count(); ++i)
            offered << call->itemText(i);
        // Six call durations are offered, with 15 seconds marked as advised.
        EXPECT_EQ(offered,
                  (QStringList{u"10 secondes"_s, u"15 secondes (conseillé)"_s, u"20 secondes"_s,
                               u"30 secondes"_s, u"45 secondes"_s, u"60 secondes"_s}));
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }

    // A new display starts with one queue, "Accueil", and two desks. The only queue cannot be
    // removed, while either desk can as long as there are two.
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::queue, std::nullopt);
    EXPECT_EQ(driver.find<QLabel>(u"queueCount"_s)->text(), u"Files (1)"_s);
    EXPECT_EQ(driver.find<QLabel>(u"deskCount"_s)->text(), u"Guichets (2)"_s);
    EXPECT_FALSE(driver.find<QToolButton>(u"queueRemove_0"_s)->isEnabled());
    EXPECT_TRUE(driver.find<QToolButton>(u"deskRemove_0"_s)->isEnabled());
    EXPECT_EQ(driver.find<QPushButton>(u"queueRow_0"_s)->findChild<QLabel *>()->text(),
              u"Accueil"_s);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

// Each case opens a display, acts as a user, and either finds the save button off or compares
// the saved item as the player receives it.
TEST_F(QueueDialogTest, EdgeCasesSaveTheExactSettings)
{
    // The odd settings mix a lower-case letter, an empty name, unknown keys (color, arrow, floor,
    // custom) and values of the wrong type or outside the offered choices. In the expected JSON,
    // callSeconds 25, sound "oui", band 0 and theme "DARK" become 15, true, true and "light". The
    // numeric title is dropped, while every unknown key survives.
    const char *odd =
        R"({"queues":[{"letter":"a","name":"Accueil","color":"red"},{"letter":"B","name":""}],"desks":[{"name":"Guichet 1","arrow":"n","floor":2},{"name":"Bureau"}],"callSeconds":25,"sound":"oui","band":0,"theme":"DARK","title":5,"custom":{"a":1}})";
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        Steps act;
        // The player's JSON of the saved item; none when the save button must be off.
        std::optional<const char *> expected;
    };
    // The stored cases show two points. Case three: callSeconds 20.7 is cut to 20, and the typed
    // title loses its surrounding spaces. Case four: a blank title removes the stored "title" key.
    const Case cases[] = {
        {"new display saved at once",
         std::nullopt,
         {},
         R"({"id":"","type":"queue","queue":{"queues":[{"letter":"A","name":"Accueil"}],"desks":[{"name":"Guichet 1"},{"name":"Guichet 2"}],"theme":"light","sound":true,"band":true,"callSeconds":15},"durationSec":3600})"},
        {"odd values read leniently, unknown keys kept",
         storedQueue(odd),
         {},
         R"({"id":"queue-1","type":"queue","queue":{"queues":[{"letter":"a","name":"Accueil","color":"red"},{"letter":"B","name":""}],"desks":[{"name":"Guichet 1","arrow":"n","floor":2},{"name":"Bureau"}],"callSeconds":15,"sound":true,"band":true,"theme":"light","custom":{"a":1}},"note":"kept","durationSec":120})"},
        {"callSeconds 20.7, dark, a title trimmed",
         storedQueue(
             R"({"queues":[{"letter":"C"}],"desks":[{"name":"G"}],"callSeconds":20.7,"theme":"dark","sound":false,"band":false})"),
         [](test::ItemDialogDriver &d) { d.type(u"titleField"_s, u"  Appel  "_s); },
         R"({"id":"queue-1","type":"queue","queue":{"queues":[{"letter":"C"}],"desks":[{"name":"G"}],"callSeconds":20,"theme":"dark","sound":false,"band":false,"title":"Appel"},"note":"kept","durationSec":120})"},
        {"blank title removed",
         storedQueue(R"({"title":"Avant","queues":[{"letter":"C"}],"desks":[{"name":"G"}]})"),
         [](test::ItemDialogDriver &d) { d.type(u"titleField"_s, u"   "_s); },
         R"({"id":"queue-1","type":"queue","queue":{"queues":[{"letter":"C"}],"desks":[{"name":"G"}],"theme":"light","sound":true,"band":true,"callSeconds":15},"note":"kept","durationSec":120})"},
        {"stored without queues: nothing to save",
         storedQueue(R"({"desks":[{"name":"G"}]})"),
         {},
         std::nullopt},
        {"stored without desks: nothing to save",
         storedQueue(R"({"queues":"A","desks":[]})"),
         {},
         std::nullopt},
        {"a lower-case letter is offered the first free one; the edited queue is exactly two keys",
         storedQueue(odd),
         [](test::ItemDialogDriver &d) {
             // Queue "a" is not among A to H, so A, the first free letter, is preselected. B is
             // taken by the other queue and is not offered. " Mairie " is saved trimmed, and the
             // queue keeps only letter and name, losing "red".
             answerPrompt(d, u"queueRow_0"_s, u"queueEditor"_s, u" Mairie "_s, true,
                          [](OverlayDialog *prompt) {
                              EXPECT_EQ(letters(prompt), u"[A]CDEFGH"_s);
                              EXPECT_EQ(childOf<QLineEdit>(prompt, u"promptField"_s)->text(),
                                        u"Accueil"_s);
                          });
             // The unnamed queue shows its letter; editing it offers its own letter first.
             EXPECT_EQ(d.find<QPushButton>(u"queueRow_1"_s)->findChild<QLabel *>()->text(),
                       u"File B"_s);
             // Answering with no text keeps the empty name while the letter changes from B to D.
             answerPrompt(d, u"queueRow_1"_s, u"queueEditor"_s, std::nullopt, true,
                          [](OverlayDialog *prompt) {
                              EXPECT_EQ(letters(prompt), u"[B]CDEFGH"_s);
                              childOf(prompt, u"letter_D"_s)->click();
                          });
         },
         R"({"id":"queue-1","type":"queue","queue":{"queues":[{"letter":"A","name":"Mairie"},{"letter":"D","name":""}],"desks":[{"name":"Guichet 1","arrow":"n","floor":2},{"name":"Bureau"}],"callSeconds":15,"sound":true,"band":true,"theme":"light","custom":{"a":1}},"note":"kept","durationSec":120})"},
        {"desks: a rename keeps the arrow and unknown keys, a blank one changes nothing, arrows",
         storedQueue(odd),
         [](test::ItemDialogDriver &d) {
             // " Caisse " is trimmed and keeps floor 2. The "n" arrow is cleared later by the None
             // cell. A blank name leaves "Bureau" unchanged, and a cancelled prompt discards
             // "Ignoré".
             answerPrompt(d, u"deskRow_0"_s, u"deskEditor"_s, u" Caisse "_s);
             answerPrompt(d, u"deskRow_1"_s, u"deskEditor"_s, u"   "_s);
             answerPrompt(d, u"deskRow_1"_s, u"deskEditor"_s, u"Ignoré"_s, false);
             pickArrow(d, 0, u"arrowCellNone"_s);
             pickArrow(d, 1, u"arrowCell_e"_s, u"Couloir"_s);
             // "Guichet " and the count plus one, at most 24 characters.
             answerPrompt(d, u"addDesk"_s, u"deskEditor"_s, std::nullopt, true,
                          [](OverlayDialog *prompt) {
                              auto *field = childOf<QLineEdit>(prompt, u"promptField"_s);
                              EXPECT_EQ(field->text(), u"Guichet 3"_s);
                              // With two desks the suggestion is "Guichet 3", and the field takes
                              // at most 24 characters.
                              EXPECT_EQ(field->maxLength(), 24);
                          });
         },
         R"({"id":"queue-1","type":"queue","queue":{"queues":[{"letter":"a","name":"Accueil","color":"red"},{"letter":"B","name":""}],"desks":[{"name":"Caisse","floor":2},{"name":"Bureau","arrow":"e"},{"name":"Guichet 3"}],"callSeconds":15,"sound":true,"band":true,"theme":"light","custom":{"a":1}},"note":"kept","durationSec":120})"},
        {"switches, theme, call duration and removals", std::nullopt,
         [](test::ItemDialogDriver &d) {
             // Both switches are turned off, and index 5 is "60 secondes", saved as 60. The
             // "Foncé" chip saves theme "dark". Removing the first desk leaves only "Guichet 2",
             // whose remove button is then disabled.
             d.find<SwitchRow>(u"soundSwitch"_s)->toggle()->click();
             d.find<SwitchRow>(u"bandSwitch"_s)->toggle()->click();
             d.find<QComboBox>(u"callSecondsField"_s)->setCurrentIndex(5);
             for (ChoiceChip *chip : d.dialog()->findChildren<ChoiceChip *>()) {
                 if (chip->text() == u"Foncé"_s) chip->click();
             }
             d.press(u"deskRemove_0"_s);
             EXPECT_FALSE(d.find<QToolButton>(u"deskRemove_0"_s)->isEnabled());
         },
         R"({"id":"","type":"queue","queue":{"queues":[{"letter":"A","name":"Accueil"}],"desks":[{"name":"Guichet 2"}],"theme":"dark","sound":false,"band":false,"callSeconds":60},"durationSec":3600})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::queue, c.initial);
        if (c.act) c.act(driver);
        auto *save = driver.find<QPushButton>(u"saveButton"_s);
        // A case with no expected JSON only checks that save is off and that cancelling yields no
        // item.
        if (!c.expected) {
            EXPECT_FALSE(save->isEnabled());
            driver.press(u"cancelButton"_s);
            EXPECT_EQ(driver.result(), std::nullopt);
            continue;
        }
        ASSERT_TRUE(save->isEnabled());
        save->click();
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item);
        // The saved item is serialized the way the player receives it, using the services' API
        // keys, and compared with the parsed expected JSON.
        EXPECT_EQ(item->toJson(services->apiKeys), Json::parse(*c.expected));
    }
}

// Under the application's style the queue and desk rows are pills, rounded at each end over half
// their height: each one's text stands clear of those ends.
TEST_F(QueueDialogTest, TheRowsTextStandsInsideItsPill)
{
    test::ItemDialogDriver driver;
    // The app style sheet is set before opening, and queued events are run so that style and
    // layout are applied before any geometry is read.
    driver.window()->setStyleSheet(appStyleSheet());
    driver.openEntry(dialogs, KindId::queue, std::nullopt);
    test::runQueuedEvents();
    for (const QString &name : {u"queueRow_0"_s, u"deskRow_0"_s, u"deskRow_1"_s}) {
        SCOPED_TRACE(name.toStdString());
        auto *pill = driver.find<QPushButton>(name);
        ASSERT_NE(pill, nullptr);
        auto *text = pill->findChild<QLabel *>(u"rowTitle"_s);
        // The pill's rounded ends are half its height wide. With a height of 40, for example, the
        // text must start at x ≥ 20 and end at least 20 pixels before the right edge.
        const int end = pill->height() / 2;
        EXPECT_GE(text->x(), end);
        EXPECT_LE(text->geometry().right(), pill->width() - end);
    }
    driver.press(u"cancelButton"_s);
}

TEST_F(QueueDialogTest, ADisplayShorterThanTenSecondsIsTakenAsAnHour)
{
    // Values under ten, non-numbers and an empty field save 3600. Surrounding spaces are ignored,
    // and exactly 10 is kept.
    const std::pair<QString, int> cases[] = {
        {u"9"_s, 3600}, {u"10"_s, 10}, {u" 45 "_s, 45}, {u"abc"_s, 3600}, {u""_s, 3600}};
    for (const auto &[typed, seconds] : cases) {
        SCOPED_TRACE(typed.toStdString());
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, KindId::queue, std::nullopt);
        driver.type(u"durationField"_s, typed);
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->durationSec, seconds);
    }
}

TEST_F(QueueDialogTest, QueueLettersRunFromAToH)
{
    const char *seven =
        R"({"queues":[{"letter":"A"},{"letter":"B"},{"letter":"C"},{"letter":"D"},{"letter":"E"},{"letter":"F"},{"letter":"G"}],"desks":[{"name":"G"}]})";
    test::ItemDialogDriver driver;
    // Seven queues use A to G, leaving only H free.
    driver.openEntry(dialogs, KindId::queue, storedQueue(seven));
    // Editing a queue offers its own letter among the free ones.
    answerPrompt(driver, u"queueRow_2"_s, u"queueEditor"_s, std::nullopt, false,
                 [](OverlayDialog *prompt) { EXPECT_EQ(letters(prompt), u"[C]H"_s); });
    // Adding a queue offers only H, preselected, with an empty name. Eight queues fill A to H, so
    // "addQueue" turns off. Removing one frees a letter and turns it back on.
    answerPrompt(driver, u"addQueue"_s, u"queueEditor"_s, u"Colis"_s, true,
                 [](OverlayDialog *prompt) {
                     EXPECT_EQ(letters(prompt), u"[H]"_s);
                     EXPECT_EQ(childOf<QLineEdit>(prompt, u"promptField"_s)->text(), QString());
                 });
    EXPECT_EQ(driver.find<QLabel>(u"queueCount"_s)->text(), u"Files (8)"_s);
    EXPECT_FALSE(driver.find<QPushButton>(u"addQueue"_s)->isEnabled());
    EXPECT_EQ(driver.find<QPushButton>(u"queueRow_7"_s)->findChild<QLabel *>()->text(), u"Colis"_s);
    driver.press(u"queueRemove_0"_s);
    EXPECT_TRUE(driver.find<QPushButton>(u"addQueue"_s)->isEnabled());
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(QueueDialogTest, TheEditorRoundTripSendsTheDisplayToThePlayer)
{
    // The new display gets a second queue, which takes B as the next free letter, and a 600-second
    // duration. The JSON the player receives is then checked against the expected JSON, which has
    // no id.
    const test::RoundTrip sent =
        test::addThroughEditor(*services, dialogs, KindId::queue, [](test::ItemDialogDriver &d) {
            answerPrompt(d, u"addQueue"_s, u"queueEditor"_s, u"Colis"_s);
            d.type(u"durationField"_s, u"600"_s);
            d.press(u"saveButton"_s);
        });
    ASSERT_TRUE(sent.sent);
    EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(R"({
        "type":"queue",
        "queue":{"queues":[{"letter":"A","name":"Accueil"},{"letter":"B","name":"Colis"}],
                 "desks":[{"name":"Guichet 1"},{"name":"Guichet 2"}],"theme":"light",
                 "sound":true,"band":true,"callSeconds":15},
        "durationSec":600})")));
}

} // namespace
} // namespace vp
