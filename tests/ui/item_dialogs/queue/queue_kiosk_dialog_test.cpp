// The ticket kiosk dialog driven as a user would: what it shows, the exact settings a save gives,
// the waiting-room players from the store, the service list, and the test ticket sent to a
// printer on this computer (or played by a fake connection).
#include "app_services.h"
#include "models/modules/service_item.h"
#include "models/queue/test_ticket.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/dialog_services.h"
#include "support/eventually.h"
#include "support/fake_printer_socket.h"
#include "support/item_dialog_driver.h"
#include "support/memory_preferences.h"
#include "support/prompt_answer.h"
#include "support/qstring_printers.h"
#include "support/recording_printer.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/spinner.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using test::answerPrompt;
using test::childOf;
using Steps = std::function<void(test::ItemDialogDriver &)>;

// A stored kiosk with `kiosk` as its settings and one key of `extra` the dialog does not know.
PlaylistItem storedKiosk(const char *kiosk, int seconds = 120)
{
    PlaylistItem item =
        serviceModuleItem(ApiKeys{}, Json::parse(kiosk), seconds, std::nullopt, u"queue_kiosk"_s);
    item.id = u"kiosk-1"_s;
    item.extra["note"] = "kept";
    return item;
}

void flip(test::ItemDialogDriver &d, const QString &name)
{
    d.find<SwitchRow>(name)->toggle()->click();
}

// A choice in the drop-down as the user makes it.
void pick(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QStringList entries(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

bool shown(test::ItemDialogDriver &d, const QString &name)
{
    return d.find(name)->isVisibleTo(d.dialog());
}

const QString kSentTo = u"✓ Ticket d’essai envoyé à %1 : vérifiez qu’il est sorti."_s;
const QString kNoAnswerFrom =
    u"⚠ L’imprimante ne répond pas à %1. Vérifiez qu’elle est allumée, branchée au réseau et que "
    "son adresse est sur le même réseau que cet appareil (adresse d’usine souvent "
    "192.168.123.100, à changer avec l’outil du fabricant)."_s;
const QColor kGreen = QColor::fromRgba(0xFF388E3C);
const QColor kOrange = QColor::fromRgba(0xFFEF6C00);

class QueueKioskDialogTest : public ::testing::Test
{
  protected:
    void storePlayers()
    {
        test::awaitTask(services->store.saveDevices({
            Device{.id = u"p1"_s, .name = u"Salle d’attente"_s, .ip = u"192.168.1.10"_s},
            Device{.id = u"p2"_s, .name = {}, .ip = u"192.168.1.20"_s, .port = 8091},
        }));
    }

    // Test tickets go to fake connections that play `plays` and log into `log`.
    void printOnFakes(test::FakePrinterSocket::Plays plays, std::chrono::milliseconds flushLimit)
    {
        // Each test print calls `makeSocket` for a new FakePrinterSocket, and every socket logs
        // into the shared pointer copied from `log` at this call. A test that replaces `log` must
        // call this again afterwards, or its sockets keep writing to the old log;
        // ATestTicketThatCannotGo does this at the top of each case.
        services->printers = {
            .makeSocket = [log = log,
                           plays] { return std::make_unique<test::FakePrinterSocket>(plays, log); },
            .flushLimit = flushLimit,
        };
    }

    // The label is looked up by name on each call.
    QLabel *result(test::ItemDialogDriver &d) { return d.find<QLabel>(u"testPrintResult"_s); }

    // Sends a test ticket to `address` and waits for its result.
    void testPrint(test::ItemDialogDriver &d, const QString &address)
    {
        // A new address hides any earlier result, as ATestTicketReachesAPrinterOnThisComputer
        // checks. The wait below therefore sees only this press's result, never one left from a
        // previous press.
        d.type(u"printerIpField"_s, address);
        d.press(u"testPrintButton"_s);
        // The wait allows up to 10 s because a connection that never takes the bytes ends only
        // when the dialog's own limit runs out.
        ASSERT_EVENTUALLY(result(d)->isVisibleTo(d.dialog()), 10000);
    }

    // A fresh set of fake services is built for each test, so players, preferences and printer
    // settings never leak from one test into the next.
    std::unique_ptr<AppServices> services = test::dialogServices();
    DialogRegistry dialogs = test::itemDialogs(*services);
    // The log is shared between the fixture and the fake sockets, so it still holds the opens,
    // writes and destructions after the sockets are gone.
    std::shared_ptr<test::PrinterSocketLog> log = std::make_shared<test::PrinterSocketLog>();
};

TEST_F(QueueKioskDialogTest, WhatANewAndAnEditedKioskShow)
{
    // The first mode is a new kiosk, with no stored item. The second is a stored kiosk with a
    // network printer and the service question on, so every area that depends on the settings
    // flips between the two runs.
    const std::pair<std::optional<PlaylistItem>, QString> modes[] = {
        {std::nullopt, u"Borne à tickets"_s},
        {storedKiosk(R"({"printerIp":"192.168.1.50","askService":true,"services":["A"]})"),
         u"Modifier la borne à tickets"_s},
    };
    for (const auto &[initial, title] : modes) {
        SCOPED_TRACE(title.toStdString());
        test::ItemDialogDriver d;
        d.openEntry(dialogs, KindId::queueKiosk, initial);
        EXPECT_EQ(d.find<QLabel>(u"dialogTitle"_s)->text(), title);
        EXPECT_EQ(d.find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
        EXPECT_EQ(entries(d.find<QComboBox>(u"serverField"_s)),
                  QStringList{u"Cet écran (borne et affichage ensemble)"_s});
        EXPECT_EQ(d.find<QLineEdit>(u"titleField"_s)->placeholderText(), u"Bienvenue"_s);
        // A new kiosk proposes 3600 seconds. The stored one shows 120, the default duration of
        // storedKiosk.
        EXPECT_EQ(d.find<QLineEdit>(u"durationField"_s)->text(), initial ? u"120"_s : u"3600"_s);
        // The service area follows `askService`: the stored kiosk has it on, and a new kiosk has
        // it off.
        EXPECT_EQ(shown(d, u"servicesArea"_s), initial.has_value());
        EXPECT_TRUE(shown(d, u"headerArea"_s));
        EXPECT_TRUE(shown(d, u"printArea"_s));
        // A stored `printerIp` puts the printer in network mode. Without one, the USB area is
        // shown instead.
        EXPECT_EQ(shown(d, u"networkArea"_s), initial.has_value());
        EXPECT_EQ(shown(d, u"usbArea"_s), !initial.has_value());
        EXPECT_EQ(d.find<QToolButton>(u"printerNetwork"_s)->isChecked(), initial.has_value());
        EXPECT_EQ(d.find<QLineEdit>(u"printerIpField"_s)->placeholderText(), u"Ex. 192.168.1.50"_s);
        d.press(u"cancelButton"_s);
        // Cancelling gives no item at all, rather than the unchanged initial one.
        EXPECT_EQ(d.result(), std::nullopt);
    }
}

// Each case opens a kiosk, acts as a user and compares the saved item as the player receives it.
TEST_F(QueueKioskDialogTest, EdgeCasesSaveTheExactSettings)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        Steps act;
        const char *expected;
    };
    // Each expected JSON is the whole item as toJson gives it for the player. Keys the user never
    // touched must therefore come out exactly, and in the right form.
    const Case cases[] = {
        {"a new kiosk saved at once",
         std::nullopt,
         {},
         R"({"id":"","type":"queue_kiosk","kiosk":{"askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"},"durationSec":3600})"},
        {"the service question on with no service", std::nullopt,
         [](test::ItemDialogDriver &d) {
             // Turning the question on shows the empty service area and its note. With no service
             // in the list, the save still writes `askService` false.
             flip(d, u"askServiceSwitch"_s);
             EXPECT_TRUE(shown(d, u"servicesArea"_s));
             EXPECT_TRUE(shown(d, u"noServiceNote"_s));
         },
         R"({"id":"","type":"queue_kiosk","kiosk":{"askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"},"durationSec":3600})"},
        {"network to USB: the address stays in its field but leaves the settings",
         storedKiosk(R"({"printerIp":" 192.168.1.50 ","printerName":"EPSON"})"),
         [](test::ItemDialogDriver &d) {
             // In USB mode the network area is hidden, and the printer name stored with the kiosk
             // is shown in its own field.
             d.press(u"printerUsb"_s);
             EXPECT_FALSE(shown(d, u"networkArea"_s));
             EXPECT_EQ(d.find<QLineEdit>(u"printerNameField"_s)->text(), u"EPSON"_s);
             d.press(u"printerNetwork"_s);
             // Switching back shows the address untouched, with its spaces still in place. The
             // last switch to USB leaves `printerIp` out of the save while `printerName` stays.
             EXPECT_EQ(d.find<QLineEdit>(u"printerIpField"_s)->text(), u" 192.168.1.50 "_s);
             d.press(u"printerUsb"_s);
         },
         R"({"id":"kiosk-1","type":"queue_kiosk","kiosk":{"printerName":"EPSON","askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"},"note":"kept","durationSec":120})"},
        {"the address saved trimmed in network mode, not checked",
         storedKiosk(R"({"printerIp":"x","printerName":"EPSON"})"),
         [](test::ItemDialogDriver &d) { d.type(u"printerIpField"_s, u"  imprimante:99999 "_s); },
         R"({"id":"kiosk-1","type":"queue_kiosk","kiosk":{"printerIp":"imprimante:99999","askName":true,"print":true,"qr":true,"askService":false,"services":[],"theme":"light"},"note":"kept","durationSec":120})"},
        {"hidden fields keep their text and are saved",
         storedKiosk(R"({"askName":"false","custom":[1,2],"theme":"dark"})"),
         [](test::ItemDialogDriver &d) {
             // The header and footer are typed before printing is turned off. They are hidden by
             // the flips below, but the save still writes them trimmed, with the inner line break
             // kept.
             d.type(u"headerField"_s, u"  Mairie de Lenn  "_s);
             d.type(u"footerField"_s, u" Merci\nÀ bientôt "_s);
             // A title of spaces only is left out of the saved settings.
             d.type(u"titleField"_s, u"   "_s);
             flip(d, u"qrSwitch"_s);
             // The stored `askName` is the text "false", not a boolean, and the switch starts on,
             // so one flip saves `askName` false. The unknown `custom` key is carried through
             // unchanged.
             flip(d, u"printSwitch"_s);
             flip(d, u"askNameSwitch"_s);
             EXPECT_FALSE(shown(d, u"headerArea"_s));
             EXPECT_FALSE(shown(d, u"printArea"_s));
             // The theme chips have no object name in this test, so the light one is found by its
             // text. Clicking it turns the stored dark theme into "light".
             for (ChoiceChip *chip : d.dialog()->findChildren<ChoiceChip *>()) {
                 if (chip->text() == u"Clair"_s) chip->click();
             }
         },
         R"({"id":"kiosk-1","type":"queue_kiosk","kiosk":{"askName":false,"custom":[1,2],"theme":"light","print":false,"qr":false,"askService":false,"services":[],"header":"Mairie de Lenn","footer":"Merci\nÀ bientôt"},"note":"kept","durationSec":120})"},
    };
    // Every case gets its own driver and dialog, so one case's edits never reach the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ItemDialogDriver d;
        d.openEntry(dialogs, KindId::queueKiosk, c.initial);
        if (c.act) c.act(d);
        d.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = d.result();
        ASSERT_TRUE(item);
        // The item is compared in its player form, built with the services' API keys.
        EXPECT_EQ(item->toJson(services->apiKeys), Json::parse(c.expected));
    }
}

// Under ten seconds, or text that is not a number, falls back to 3600. Ten itself is kept,
// surrounding spaces are trimmed, and large values are not capped: " 100000 " saves 100000.
TEST_F(QueueKioskDialogTest, AKioskShorterThanTenSecondsIsTakenAsAnHour)
{
    const std::pair<QString, int> cases[] = {
        {u"9"_s, 3600}, {u"10"_s, 10}, {u" 100000 "_s, 100000}, {u"abc"_s, 3600}, {u""_s, 3600}};
    for (const auto &[typed, seconds] : cases) {
        SCOPED_TRACE(typed.toStdString());
        test::ItemDialogDriver d;
        d.openEntry(dialogs, KindId::queueKiosk, std::nullopt);
        d.type(u"durationField"_s, typed);
        d.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = d.result();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->durationSec, seconds);
    }
}

TEST_F(QueueKioskDialogTest, TheWaitingRoomPlayerComesFromTheStore)
{
    // The players are stored once, before any case, so that each dialog reads them when it opens.
    storePlayers();
    struct Case
    {
        const char *name;
        const char *stored;
        bool storeFails;
        // The entry shown at opening, and the one the user picks (none: no pick).
        int shownAtFirst;
        std::optional<int> picked;
        // The saved "server"; none when the key must be absent.
        std::optional<const char *> server;
    };
    // Entry 0 is always this screen, 1 the named player and 2 the nameless one shown by its
    // address. A stored server that is not picked again is saved exactly as stored, unknown keys
    // and the stale host included. Picking the nameless player writes its id, address, port and an
    // empty name.
    const Case cases[] = {
        {"a known player is shown", R"({"server":{"deviceId":"p1","host":"old"}})", false, 1,
         std::nullopt, R"({"deviceId":"p1","host":"old"})"},
        {"a player without a name is picked by its address", "{}", false, 0, 2,
         R"({"deviceId":"p2","host":"192.168.1.20","port":8091,"name":""})"},
        {"an unknown player is not shown but kept", R"({"server":{"deviceId":"gone","x":1}})",
         false, 0, std::nullopt, R"({"deviceId":"gone","x":1})"},
        {"an identifier that is no text", R"({"server":{"deviceId":1}})", false, 0, std::nullopt,
         R"({"deviceId":1})"},
        {"this screen removes the player", R"({"server":{"deviceId":"p1"}})", false, 1, 0,
         std::nullopt},
        {"a store that fails keeps the stored player", R"({"server":{"deviceId":"p1"}})", true, 0,
         std::nullopt, R"({"deviceId":"p1"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake store fails only in the last case. The others reset the failure to none,
        // because the preferences live as long as the fixture.
        test::fakePreferences(*services).failure =
            c.storeFails ? std::optional(u"Disque illisible"_s) : std::nullopt;
        test::ItemDialogDriver d;
        d.openEntry(dialogs, KindId::queueKiosk, storedKiosk(c.stored));
        auto *box = d.find<QComboBox>(u"serverField"_s);
        // When the store fails, only this screen is offered. The stored player then shows as this
        // screen, yet it is saved unchanged.
        EXPECT_EQ(entries(box), c.storeFails
                                    ? QStringList{u"Cet écran (borne et affichage ensemble)"_s}
                                    : (QStringList{u"Cet écran (borne et affichage ensemble)"_s,
                                                   u"Salle d’attente"_s, u"192.168.1.20"_s}));
        EXPECT_EQ(box->currentIndex(), c.shownAtFirst);
        // A choice is made only where the case asks for one. Picking entry 0 removes the `server`
        // key entirely.
        if (c.picked) pick(box, *c.picked);
        d.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = d.result();
        ASSERT_TRUE(item);
        // serviceConfig gives the kiosk settings read back from the saved item.
        const Json settings = ServiceItem::serviceConfig(*item);
        if (c.server) {
            EXPECT_EQ(settings.value("server", Json()), Json::parse(*c.server));
        } else {
            EXPECT_FALSE(settings.contains("server"));
        }
    }
}

TEST_F(QueueKioskDialogTest, TheServiceListAndItsEditor)
{
    test::ItemDialogDriver d;
    // `askService` is on, so the service area and its add button are usable from the start.
    d.openEntry(dialogs, KindId::queueKiosk, storedKiosk(R"({"askService":true})"));
    // The typed name has spaces around it and is saved trimmed as "Consultation". The inspector
    // also checks that the new-service prompt starts empty and limits the name to 40 characters.
    answerPrompt(
        d, u"addService"_s, u"serviceEditor"_s, u" Consultation "_s, true,
        [](OverlayDialog *prompt) {
            EXPECT_EQ(childOf<QLabel>(prompt, u"alertTitle"_s)->text(), u"Nouveau service"_s);
            auto *field = childOf<QLineEdit>(prompt, u"promptField"_s);
            EXPECT_EQ(field->text(), QString());
            EXPECT_EQ(field->placeholderText(), u"Ex. Consultation, Prise de sang, Secrétariat"_s);
            EXPECT_EQ(field->maxLength(), 40);
        });
    EXPECT_FALSE(shown(d, u"noServiceNote"_s));
    // The same name again, a blank one and a cancelled one change nothing.
    answerPrompt(d, u"addService"_s, u"serviceEditor"_s, u"Consultation"_s);
    answerPrompt(d, u"addService"_s, u"serviceEditor"_s, u"  "_s);
    answerPrompt(d, u"addService"_s, u"serviceEditor"_s, u"Caisse"_s, false);
    answerPrompt(d, u"addService"_s, u"serviceEditor"_s, u"Prise de sang"_s);
    // A rename may give two services the same name.
    answerPrompt(
        d, u"serviceRow_1"_s, u"serviceEditor"_s, u"Consultation"_s, true,
        [](OverlayDialog *prompt) {
            EXPECT_EQ(childOf<QLabel>(prompt, u"alertTitle"_s)->text(), u"Modifier le service"_s);
            EXPECT_EQ(childOf<QLineEdit>(prompt, u"promptField"_s)->text(), u"Prise de sang"_s);
        });
    // The first row cannot move up and the last cannot move down.
    EXPECT_FALSE(d.find<QToolButton>(u"serviceUp_0"_s)->isEnabled());
    EXPECT_FALSE(d.find<QToolButton>(u"serviceDown_1"_s)->isEnabled());
    // Row 1 becomes "Radio", and the up arrow then gives [Radio, Consultation].
    answerPrompt(d, u"serviceRow_1"_s, u"serviceEditor"_s, u"Radio"_s);
    d.press(u"serviceUp_1"_s);
    // Ten more services make twelve, and the add button turns off at that count.
    for (int i = 3; i <= 12; ++i)
        answerPrompt(d, u"addService"_s, u"serviceEditor"_s, u"Service %1"_s.arg(i));
    EXPECT_FALSE(d.find<QPushButton>(u"addService"_s)->isEnabled());
    // Removing the twelfth, "Service 12", brings the count to eleven and turns adding back on.
    d.press(u"serviceRemove_11"_s);
    EXPECT_TRUE(d.find<QPushButton>(u"addService"_s)->isEnabled());
    // Moving row 0 down swaps the first two rows back, giving the expected order: Consultation,
    // Radio, Service 3 to Service 11.
    d.press(u"serviceDown_0"_s);
    d.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = d.result();
    ASSERT_TRUE(item);
    const Json expected = Json::parse(
        R"(["Consultation","Radio","Service 3","Service 4","Service 5","Service 6","Service 7","Service 8","Service 9","Service 10","Service 11"])");
    EXPECT_EQ(ServiceItem::serviceConfig(*item)["services"], expected);
    EXPECT_EQ(ServiceItem::serviceConfig(*item)["askService"], true);
}

TEST_F(QueueKioskDialogTest, ATestTicketReachesAPrinterOnThisComputer)
{
    // A test ticket reaches a local printer both by a numeric address and by a name that has to be
    // resolved.
    for (const QString &host : {u"127.0.0.1"_s, u"localhost"_s}) {
        SCOPED_TRACE(host.toStdString());
        test::RecordingPrinter printer;
        test::ItemDialogDriver d;
        d.openEntry(dialogs, KindId::queueKiosk, storedKiosk(R"({"printerIp":"x"})"));
        // The address has spaces around it and carries the printer's port. The result names only
        // the host, without the port.
        d.type(u"printerIpField"_s, u" %1:%2 "_s.arg(host).arg(printer.port()));
        d.press(u"testPrintButton"_s);
        // Busy at once: the button off, its ring turning, the last result gone.
        EXPECT_FALSE(d.find<QPushButton>(u"testPrintButton"_s)->isEnabled());
        // These checks run right after the press, before the connection can end, so they see the
        // busy state.
        EXPECT_TRUE(shown(d, u"testPrintRing"_s));
        EXPECT_FALSE(shown(d, u"testPrintResult"_s));
        ASSERT_EVENTUALLY(shown(d, u"testPrintResult"_s), 10000);
        EXPECT_EQ(result(d)->text(), kSentTo.arg(host));
        EXPECT_EQ(result(d)->palette().color(QPalette::WindowText), kGreen);
        EXPECT_TRUE(d.find<QPushButton>(u"testPrintButton"_s)->isEnabled());
        EXPECT_FALSE(shown(d, u"testPrintRing"_s));
        // The bytes may still arrive after the dialog has reported. The count is waited for before
        // the content is compared.
        ASSERT_EVENTUALLY_EQ(printer.received.size(), TestTicket::bytes().size(), 5000);
        EXPECT_EQ(printer.received, TestTicket::bytes());
        // A new address and a change of mode clear the result.
        d.type(u"printerIpField"_s, host);
        EXPECT_FALSE(shown(d, u"testPrintResult"_s));
        // No one listens on a closed port, so the test fails. The failure text names the host
        // alone.
        testPrint(d, u"127.0.0.1:%1"_s.arg(test::closedPort()));
        EXPECT_EQ(result(d)->text(), kNoAnswerFrom.arg(u"127.0.0.1"_s));
        EXPECT_EQ(result(d)->palette().color(QPalette::WindowText), kOrange);
        // Leaving network mode and coming back also hides the result.
        d.press(u"printerUsb"_s);
        d.press(u"printerNetwork"_s);
        EXPECT_FALSE(shown(d, u"testPrintResult"_s));
        d.press(u"cancelButton"_s);
        EXPECT_EQ(d.result(), std::nullopt);
    }
}

// The hang-up is the printer's answer: one connection for each press, and a failure each time,
// whether the hang-up comes before, while or after the ticket goes.
TEST_F(QueueKioskDialogTest, APrinterThatHangsUpFailsEveryTest)
{
    // The printer hangs up either with a reset or with an orderly close. Both must read as a
    // failure and not as a sent ticket.
    for (const auto how :
         {test::HangingUpPrinter::HangsUp::reset, test::HangingUpPrinter::HangsUp::close}) {
        SCOPED_TRACE(how == test::HangingUpPrinter::HangsUp::reset ? "reset" : "close");
        test::HangingUpPrinter printer(how);
        test::ItemDialogDriver d;
        d.openEntry(dialogs, KindId::queueKiosk, storedKiosk(R"({"printerIp":"x"})"));
        // Twenty presses in a row check that each test starts clean: the button comes back each
        // time and nothing carries over from the last connection.
        for (int press = 1; press <= 20; ++press) {
            SCOPED_TRACE(press);
            testPrint(d, u"127.0.0.1:%1"_s.arg(printer.port()));
            EXPECT_EQ(result(d)->text(), kNoAnswerFrom.arg(u"127.0.0.1"_s));
            EXPECT_TRUE(d.find<QPushButton>(u"testPrintButton"_s)->isEnabled());
            // There is exactly one connection per press. A retry or a leftover connection would
            // show up as a count above `press`.
            EXPECT_EQ(printer.connections, press);
        }
        d.press(u"cancelButton"_s);
        EXPECT_EQ(d.result(), std::nullopt);
    }
}

TEST_F(QueueKioskDialogTest, ATestTicketThatCannotGo)
{
    struct Case
    {
        const char *name;
        QString address;
        test::FakePrinterSocket::Plays plays;
        // The result, and the host and port the connection was asked for (none: no connection).
        QString result;
        std::optional<std::pair<QString, quint16>> opened;
    };
    // A written address with a scheme, or a blank one, is refused before any connection is made.
    // An address without a port goes to 9100. An IPv6 address in brackets is one host: it is
    // opened and named without the brackets, on its own port.
    const Case cases[] = {
        {"a badly written address", u"http://192.168.1.50"_s,
         test::FakePrinterSocket::Plays::neverTakes,
         u"Adresse mal écrite : par exemple 192.168.1.50"_s, std::nullopt},
        {"an empty address", u"  "_s, test::FakePrinterSocket::Plays::neverTakes,
         u"Adresse mal écrite : par exemple 192.168.1.50"_s, std::nullopt},
        {"a name that is not found", u"imprimante.local:9101"_s,
         test::FakePrinterSocket::Plays::unknownHost, kNoAnswerFrom.arg(u"imprimante.local"_s),
         std::pair(u"imprimante.local"_s, quint16(9101))},
        {"a printer that never takes the bytes", u"192.168.1.50"_s,
         test::FakePrinterSocket::Plays::neverTakes, kNoAnswerFrom.arg(u"192.168.1.50"_s),
         std::pair(u"192.168.1.50"_s, quint16(9100))},
        {"an IPv6 address is one host", u"[fe80::1]:9101"_s,
         test::FakePrinterSocket::Plays::unknownHost, kNoAnswerFrom.arg(u"fe80::1"_s),
         std::pair(u"fe80::1"_s, quint16(9101))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log is made first, then printOnFakes, so the new sockets write into this case's
        // log.
        log = std::make_shared<test::PrinterSocketLog>();
        // With a 30 ms limit, a connection that never takes the bytes fails quickly.
        printOnFakes(c.plays, 30ms);
        test::ItemDialogDriver d;
        d.openEntry(dialogs, KindId::queueKiosk, storedKiosk(R"({"printerIp":"x"})"));
        testPrint(d, c.address);
        EXPECT_EQ(result(d)->text(), c.result);
        EXPECT_EQ(result(d)->palette().color(QPalette::WindowText), kOrange);
        EXPECT_TRUE(d.find<QPushButton>(u"testPrintButton"_s)->isEnabled());
        // Each opened connection must be destroyed once, and a refused address leaves nothing to
        // destroy.
        ASSERT_EVENTUALLY_EQ(log->destroyed, c.opened ? 1 : 0, 5000);
        if (c.opened) {
            EXPECT_EQ(log->opened, (QList<std::pair<QString, quint16>>{*c.opened}));
        } else {
            EXPECT_TRUE(log->opened.isEmpty());
        }
        d.press(u"cancelButton"_s);
        EXPECT_EQ(d.result(), std::nullopt);
    }
}

TEST_F(QueueKioskDialogTest, ClosingDuringATestEndsItWithoutDrawing)
{
    // The 200 ms limit keeps the test in progress long enough for the dialog to be closed while it
    // runs.
    printOnFakes(test::FakePrinterSocket::Plays::neverTakes, 200ms);
    test::ItemDialogDriver d;
    d.openEntry(dialogs, KindId::queueKiosk, storedKiosk(R"({"printerIp":"192.168.1.50"})"));
    d.press(u"testPrintButton"_s);
    // The ticket has been written, so the cancel below lands while the dialog is still waiting.
    ASSERT_EVENTUALLY_EQ(log->writes.size(), 1, 5000);
    d.press(u"cancelButton"_s);
    EXPECT_EQ(d.result(), std::nullopt);
    // The connection is still released after the dialog has closed.
    ASSERT_EVENTUALLY_EQ(log->destroyed, 1, 5000);
}

// The button is far down a long form: pressed from the keyboard, the form stays where it is while
// the ticket is on its way, the button has the focus again after, and its result is in view.
TEST_F(QueueKioskDialogTest, ATestTicketKeepsTheFormWhereItWas)
{
    // One case stays busy until the 50 ms limit. The other fails at once, before any connection is
    // made.
    const std::pair<const char *, QString> cases[] = {
        {"a printer that never answers", u"192.168.1.50"_s},
        {"a badly written address", u"http://192.168.1.50"_s},
    };
    for (const auto &[name, address] : cases) {
        SCOPED_TRACE(name);
        printOnFakes(test::FakePrinterSocket::Plays::neverTakes, 50ms);
        test::ItemDialogDriver d;
        // A 500-pixel-high window makes the form scroll, which the assertion on `top` below
        // requires.
        d.window()->resize(900, 500);
        d.openEntry(dialogs, KindId::queueKiosk,
                    storedKiosk(R"({"printerIp":"x","askService":true,"services":["A","B"]})"));
        d.type(u"printerIpField"_s, address);
        auto *button = d.find<QPushButton>(u"testPrintButton"_s);
        QScrollArea *scroll = d.dialog()->scrollArea();
        // The button gets keyboard focus, as if reached with Tab, so the space key below presses
        // it from the keyboard.
        button->setFocus(Qt::TabFocusReason);
        // The button is scrolled just into view, and that position is kept as the reference.
        scroll->ensureWidgetVisible(button, 0, 0);
        const int top = scroll->verticalScrollBar()->value();
        ASSERT_GT(top, 0);
        QTest::keyClick(button, Qt::Key_Space);
        // The badly written address can finish within the key click itself. The busy-state checks
        // apply only while the button is still disabled.
        if (!button->isEnabled()) {
            EXPECT_EQ(scroll->verticalScrollBar()->value(), top);
            // While the button is disabled, the focus sits on the network area instead of jumping
            // elsewhere in the form.
            EXPECT_EQ(d.window()->focusWidget(), d.find(u"networkArea"_s));
        }
        ASSERT_EVENTUALLY(shown(d, u"testPrintResult"_s), 10000);
        // Once the result is in, the focus is back on the button. The form has not scrolled up,
        // and it may have scrolled down to bring the result into view.
        EXPECT_EQ(d.window()->focusWidget(), button);
        EXPECT_GE(scroll->verticalScrollBar()->value(), top);
        QLabel *label = result(d);
        // The result label's rectangle is mapped into the viewport and must lie fully within it.
        const QRect inView(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << inView.y();
        d.press(u"cancelButton"_s);
        EXPECT_EQ(d.result(), std::nullopt);
    }
}

} // namespace
} // namespace vp
