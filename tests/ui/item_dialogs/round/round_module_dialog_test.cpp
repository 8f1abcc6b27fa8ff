// The round module dialog as a user drives it: the frame of the nine types, the item each saves,
// validity following the widgets, the countdown's pickers and start, the night-blue background
// and the live preview.
#include "app_services.h"
#include "models/modules/round_item.h"
#include "models/modules/round_module_form.h"
#include "models/modules/round_module_preview.h"
#include "support/dialog_services.h"
#include "support/fake_file_picker.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "support/search_dialog_fixture.h"
#include "ui/item_dialogs/round/round_module_preview_painter.h"
#include "ui/item_dialogs/round_preview_frame.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/time_picker_dialog.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// Drives the round module dialogs through their widgets and checks the items they save: the title,
// duration and preview shared by the nine types, how the save button follows each widget, the
// countdown's date and time pickers and the start it records, the optional background colour, the
// search hit and brand logo kept with a module, and a preview repainted as text is typed. Each
// fixture opens dialogs through the registry with fake services whose clock reads kNow, 14
// December 2026 at 22:30, so every date the dialogs derive can be checked by value. Widgets are
// found by object name, and each save or cancel ends in the driver's result.
const QDateTime kNow(QDate(2026, 12, 14), QTime(22, 30));

// A stored module as the editor hands it over: `settings` under "round", a stray file list and a
// key of the item's own beside it.
PlaylistItem stored(const char *rawType, const char *settings)
{
    Json extra = Json::object();
    extra["round"] = Json::parse(settings);
    // The listed path is never created, so the nine-type test expects this list gone from every
    // saved edit while "k" stays.
    extra["_legalFiles"] = Json{{"a.png", "/x/a.png"}};
    extra["k"] = "v";
    // A duration of 40, unlike any type's default, shows that a stored duration wins on reopening.
    return moduleItem(u"m1"_s, QString::fromUtf8(rawType), 40, std::move(extra));
}

// Owns the fake services and the dialog registry and keeps every driver it opens, so earlier
// dialogs stay alive while later ones run; driver() always means the last one opened.
class RoundModuleDialogTest : public ::testing::Test
{
  public:
    // The clock is set once here; tests that move it set it again for each case.
    RoundModuleDialogTest() { test::fakeClock(*services).set(kNow); }

    test::ItemDialogDriver &open(const char *rawType,
                                 std::optional<PlaylistItem> initial = std::nullopt)
    {
        // Each open pushes a new driver rather than reusing one, so widgets and results looked up
        // afterwards belong to this dialog.
        drivers.emplace_back(std::make_unique<test::ItemDialogDriver>());
        const QString type = QString::fromUtf8(rawType);
        driver().open([this, type, initial](QWidget *window) {
            return dialogs.open(window, ItemKind::ofRawType(type)->id, initial);
        });
        return driver();
    }

    test::ItemDialogDriver &driver() { return *drivers.back(); }

    // Validity is read from the save button's enabled state, which the dialog keeps in step with
    // its widgets.
    bool canSave() { return driver().find<QPushButton>(u"saveButton"_s)->isEnabled(); }

    std::optional<PlaylistItem> save()
    {
        driver().press(u"saveButton"_s);
        return driver().result();
    }

    void cancel()
    {
        driver().press(u"cancelButton"_s);
        // The result is read and dropped; the nine-type test reads it again after a cancel and
        // expects it empty.
        driver().result();
    }

    Json savedSettings()
    {
        const std::optional<PlaylistItem> item = save();
        EXPECT_TRUE(item);
        // On a failed save the expectation above records the failure and a null Json comes back,
        // so callers can still index it.
        return item ? item->extra["round"] : Json();
    }

    bool shown(const QString &name)
    {
        auto *widget = driver().dialog()->findChild<QWidget *>(name);
        // isVisibleTo judges visibility relative to the dialog, so a widget counts as shown even
        // before the dialog is on screen; a widget that is not found counts as hidden.
        return widget && widget->isVisibleTo(driver().dialog());
    }

    QString text(const QString &name) { return driver().find<QLabel>(name)->text(); }

    QStringList notes()
    {
        QStringList texts;
        // Several labels share the name moduleNote; only those visible within the dialog are
        // collected, in the order findChildren gives.
        for (QLabel *note : driver().dialog()->findChildren<QLabel *>(u"moduleNote"_s)) {
            if (note->isVisibleTo(driver().dialog())) texts.append(note->text());
        }
        return texts;
    }

    std::unique_ptr<AppServices> services = test::dialogServices();

    // Declared after services because it is built from them, and members are built in declaration
    // order.
    DialogRegistry dialogs = test::itemDialogs(*services);
    std::vector<std::unique_ptr<test::ItemDialogDriver>> drivers;
};

// Each type is opened new, then with stored settings, then with a duration that is too short, then
// cancelled after a change.
TEST_F(RoundModuleDialogTest, FrameAndSavesOfTheNineTypes)
{
    using Fill = std::function<void(test::ItemDialogDriver &)>;
    struct Case
    {
        const char *rawType;
        QString title;
        int duration;
        // Given through the widgets when a new module cannot be saved as it opens; a type that
        // needs a search hit is not saved new here.
        Fill fill;
        bool needsHit;
        const char *newSettings;
        // Stored, and saved back unchanged beside the key the dialog does not know.
        const char *storedSettings;
    };
    // Builds a fill step that types `typed` into the field named `field`.
    const auto type = [](const char *field, const char *typed) {
        return [=](test::ItemDialogDriver &d) {
            d.type(QString::fromUtf8(field), QString::fromUtf8(typed));
        };
    };
    // round_countdown needs daily mode pressed, the link and message types need typing, and
    // round_reviews and round_stock need a search hit, so those two are only cancelled when new.
    // The new countdown's start "2026-12-14T22:30" is kNow, the clock when it is saved.
    const Case cases[] = {
        {"round_countdown", u"Compte à rebours rond"_s, 15,
         [](test::ItemDialogDriver &d) { d.press(u"mode_daily"_s); }, false,
         R"({"start":"2026-12-14T22:30","mode":"daily","target":"18:00","bg":"#5A1A2B","ink":"#FFFFFF","accent":"#F6C453"})",
         R"({"zz":1,"title":"Soldes d’hiver","footer":"Vite !","done":"Trop tard","mode":"once","target":"2026-12-24T18:00","start":"2026-12-01T10:00","bg":"#112233","ink":"#FFFFFF","accent":"#F6C453"})"},
        {"round_kpi", u"Chiffre-clé en jauge"_s, 15, type("urlField", "https://s.example/pub"),
         false,
         R"({"url":"https://s.example/pub","bg":"#0C261C","ink":"#FFFFFF","accent":"#2FD08A"})",
         R"({"zz":1,"url":"https://s.example","title":"Ventes","goal":"1 700","bg":"#0C261C","ink":"#FFFFFF","accent":"#2FD08A"})"},
        {"round_reviews", u"Avis Google en étoiles"_s, 15, nullptr, true, "",
         R"({"zz":1,"placeId":"p9","name":"Chez Léa","theme":"dark","apiKey":"dummy-google"})"},
        {"round_qr", u"QR code rond"_s, 15, type("urlField", "http://a.example"), false,
         R"({"url":"http://a.example","top":"Scannez-moi","bg":"#F0A71F","ink":"#13324A"})",
         R"({"zz":1,"url":"https://a.example","top":"","bottom":"Offre","bg":"#F0A71F","ink":"#13324A"})"},
        // A stored big text longer than the field's limit is kept whole.
        {"round_message", u"Message court"_s, 15, type("bigField", "OUVERT"), false,
         R"({"big":"OUVERT","bg":"#050505","ink":"#FFFFFF","accent":"#F6C453","rotate":true})",
         R"({"zz":1,"big":"OUVERT DIMANCHE","subtitle":"Tout","small":"Samedi","ring":"Black Friday","bg":"#050505","ink":"#FFFFFF","accent":"#F6C453","rotate":false})"},
        {"round_brand", u"Écran de marque"_s, 15, nullptr, false,
         R"({"bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false})",
         R"({"zz":1,"ring":"Depuis 1998","label":"Maison","bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false})"},
        {"round_stock", u"Cadran Bourse"_s, 15, nullptr, true, "",
         R"({"zz":1,"symbol":"AAPL","label":"Apple","bg":"#223344","ink":"#FFFFFF","apiKey":"dummy-twelve"})"},
        {"round_finance", u"Cours des monnaies (rond)"_s, 20, nullptr, false,
         R"({"currencies":["USD","GBP","CHF"],"crypto":[],"ink":"#FFFFFF"})",
         R"({"zz":1,"base":"CHF","currencies":["USD"],"crypto":["BTC"],"ink":"#FFFFFF"})"},
        {"round_horoscope", u"Horoscope (rond)"_s, 36, nullptr, false,
         R"({"theme":"dark","apiKey":"dummy-translation"})",
         R"({"zz":1,"theme":"light","apiKey":"dummy-translation"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rawType);
        open(c.rawType);
        EXPECT_EQ(text(u"dialogTitle"_s), u"Ajouter : "_s + c.title);
        EXPECT_EQ(driver().find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
        EXPECT_EQ(driver().find<QLineEdit>(u"durationField"_s)->text(),
                  QString::number(c.duration));
        EXPECT_EQ(text(u"durationLabel"_s), u"Durée d'affichage (secondes)"_s);
        EXPECT_TRUE(shown(u"roundNote"_s));
        EXPECT_TRUE(shown(u"modulePreview"_s));
        // A new module can be saved as soon as it opens only when it needs neither typing nor a
        // hit, which here means round_brand, round_finance and round_horoscope.
        EXPECT_EQ(canSave(), !c.fill && !c.needsHit);
        if (c.needsHit) {
            cancel();
        } else {
            if (c.fill) c.fill(driver());
            const std::optional<PlaylistItem> added = save();
            ASSERT_TRUE(added);
            // A new item has an empty id; the edit below keeps the stored "m1".
            EXPECT_EQ(added->id, u""_s);
            EXPECT_EQ(added->rawType, QString::fromUtf8(c.rawType));
            EXPECT_EQ(added->durationSec, c.duration);
            // The whole extra is compared as text, so each key and its order must match, and no
            // "_legalFiles" or "k" may appear.
            EXPECT_EQ(added->extra.dump(), R"({"round":)" + std::string(c.newSettings) + "}");
        }

        const PlaylistItem initial = stored(c.rawType, c.storedSettings);
        open(c.rawType, initial);
        // An edit's title is the type's name alone, without the "Ajouter : " prefix of a new
        // module.
        EXPECT_EQ(text(u"dialogTitle"_s), c.title);
        EXPECT_EQ(driver().find<QLineEdit>(u"durationField"_s)->text(), u"40"_s);
        // Stored settings make every type valid at once, including the two that need a hit, since
        // one is stored.
        EXPECT_TRUE(canSave());
        const std::optional<PlaylistItem> edited = save();
        ASSERT_TRUE(edited);
        EXPECT_EQ(edited->id, u"m1"_s);
        EXPECT_EQ(edited->durationSec, 40);
        // Stored settings come back exactly, unknown "zz" and over-long texts included, and "k"
        // stays beside them while "_legalFiles" is dropped.
        EXPECT_EQ(edited->extra.dump(),
                  R"({"round":)" + std::string(c.storedSettings) + R"(,"k":"v"})");

        // Below the lowest duration, every type falls back to 15, whatever it opens with.
        open(c.rawType, initial);
        // With "2" typed, the saved duration is 15 for every type, even round_finance and
        // round_horoscope, whose new defaults are 20 and 36.
        driver().type(u"durationField"_s, u"2"_s);
        const std::optional<PlaylistItem> short_ = save();
        ASSERT_TRUE(short_);
        EXPECT_EQ(short_->durationSec, 15);

        // Cancelled after a change: nothing.
        open(c.rawType, initial);
        driver().type(u"durationField"_s, u"99"_s);
        cancel();
        // The cancelled dialog's result is read a second time and is still empty.
        EXPECT_EQ(driver().result(), std::nullopt);
    }
}

// Each case opens a module, applies one step and compares the save button with the expected
// validity. Valid cases are saved and their trimmed link checked; the others are cancelled.
TEST_F(RoundModuleDialogTest, ValidityFollowsTheWidgets)
{
    using Step = std::function<void(test::ItemDialogDriver &)>;
    struct Case
    {
        const char *name;
        const char *rawType;
        std::optional<PlaylistItem> initial;
        Step step;
        bool valid;
        // The link saved, trimmed, when the module is valid and has one.
        const char *url = nullptr;
    };
    const auto type = [](const char *field, const char *typed) -> Step {
        return [=](test::ItemDialogDriver &d) {
            d.type(QString::fromUtf8(field), QString::fromUtf8(typed));
        };
    };
    const auto press = [](const char *button) -> Step {
        return [=](test::ItemDialogDriver &d) { d.press(QString::fromUtf8(button)); };
    };
    // Pressing daily and then once leaves a new countdown with no date picked, so it cannot save.
    const Step pressBoth = [](test::ItemDialogDriver &d) {
        d.press(u"mode_daily"_s);
        d.press(u"mode_once"_s);
    };
    // A valid stored link, so emptying the field shows validity being lost from a savable state.
    const char *link = R"({"url":"https://s.example/pub"})";
    const Case cases[] = {
        {"QR link without http", "round_qr", std::nullopt, type("urlField", "www.example.com"),
         false},
        {"QR link with blanks around", "round_qr", std::nullopt,
         type("urlField", "  https://a.example  "), true, "https://a.example"},
        {"QR link emptied", "round_qr", stored("round_qr", link), type("urlField", ""), false},
        {"key figure link on another scheme", "round_kpi", std::nullopt,
         type("urlField", "ftp://s.example"), false},
        {"key figure link with blanks around", "round_kpi", std::nullopt,
         type("urlField", " http://s.example "), true, "http://s.example"},
        {"message of blanks", "round_message", std::nullopt, type("bigField", "   "), false},
        {"message with a word", "round_message", std::nullopt, type("bigField", " OUVERT "), true},
        {"countdown every day", "round_countdown", std::nullopt, press("mode_daily"), true},
        {"countdown back to one date", "round_countdown", std::nullopt, pressBoth, false},
        {"finance with only the reference", "round_finance",
         stored("round_finance", R"({"base":"CHF","currencies":["CHF"],"crypto":[]})"), nullptr,
         false},
        {"finance with a crypto-currency", "round_finance",
         stored("round_finance", R"({"currencies":[],"crypto":["BTC"]})"), nullptr, true},
        {"finance whose currencies are all taken off", "round_finance", std::nullopt,
         [](test::ItemDialogDriver &d) {
             // The new finance module starts with these three currencies, so pressing each one
             // takes it off and leaves nothing chosen.
             for (const char *code : {"USD", "GBP", "CHF"})
                 d.press(u"currency_"_s + QString::fromUtf8(code));
         },
         false},
        {"finance given a crypto-currency back", "round_finance",
         stored("round_finance", R"({"currencies":[],"crypto":[]})"), press("crypto_ETH"), true},
    };
    const QString finance = u"Choisissez au moins une monnaie ou une cryptomonnaie."_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.rawType, c.initial);
        if (c.step) c.step(driver());
        EXPECT_EQ(canSave(), c.valid);
        if (QString::fromUtf8(c.rawType) == u"round_finance"_s) {
            // For finance, the note asking for a currency is shown exactly when the module is
            // invalid.
            EXPECT_EQ(notes().contains(finance), !c.valid);
        }
        if (c.valid) {
            const Json settings = savedSettings();
            if (c.url) {
                EXPECT_EQ(settings["url"], c.url);
            }
        } else {
            cancel();
        }
    }
}

// ---- The countdown ----

class CountdownPickersTest : public RoundModuleDialogTest
{
  public:
    // Presses the target button and answers the date picker, then the time picker, each when it
    // opens (no `day` for the daily time); returns once the dialog is in front again.
    void pick(std::function<void(OverlayDialog *)> day, std::function<void(OverlayDialog *)> time)
    {
        // dayAnswer stays null when no day handler is given, so the first wait below ends at once
        // in daily mode.
        QPointer<QTimer> dayAnswer;
        if (day) dayAnswer = test::whenDialogNamed(u"datePickerDialog"_s, day);
        QPointer<QTimer> timeAnswer = test::whenDialogNamed(u"timePickerDialog"_s, time);
        driver().press(u"countdownTarget"_s);
        // The QPointer goes null once the helper's timer object is deleted; the wait allows up to
        // 5 seconds for that.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dayAnswer.isNull(); }, 5000));
        // Queued events run after a date answer, so whatever the dialog does in reply is handled
        // before the picker check below.
        if (day) test::runQueuedEvents();
        // If something still covers the dialog, the time picker is waiting for its answer. After a
        // dismissed date no time picker opens, and this wait is skipped.
        if (OverlayDialog::topmost() != driver().dialog()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return timeAnswer.isNull(); }, 5000));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::topmost() == driver().dialog(); }));
        // A time answer that never fired is deleted so it cannot answer a picker in a later pick;
        // deleting a null pointer does nothing.
        delete timeAnswer.data();
        test::runQueuedEvents();
    }

    QString target() { return driver().find<QPushButton>(u"countdownTarget"_s)->text(); }
    QString footerHint() { return driver().find<QLineEdit>(u"footerField"_s)->placeholderText(); }

    // Selects `day` in the picker's calendar and confirms with OK.
    static void chooseDay(OverlayDialog *picker, QDate day)
    {
        picker->findChild<QCalendarWidget *>()->setSelectedDate(day);
        test::pressButton(picker, u"OK"_s);
    }

    static void chooseTime(OverlayDialog *picker, int hour, int minute)
    {
        // The time picker is a TimePickerDialog, which gives access to its hour and minute boxes.
        auto *time = static_cast<TimePickerDialog *>(picker);
        time->hourBox()->setValue(hour);
        time->minuteBox()->setValue(minute);
        test::pressButton(picker, u"OK"_s);
    }

    static PlaylistItem storedCountdown(const char *mode, const char *target)
    {
        // Every stored countdown starts at 2026-12-01T10:00, which the start test uses to tell a
        // kept start from one reset to the save time.
        return stored("round_countdown",
                      QStringLiteral(R"({"mode":"%1","target":"%2","start":"2026-12-01T10:00"})")
                          .arg(QString::fromUtf8(mode), QString::fromUtf8(target))
                          .toUtf8()
                          .constData());
    }
};

TEST_F(CountdownPickersTest, PickersAnsweredOrDismissed)
{
    open("round_countdown");
    EXPECT_EQ(target(), u"Choisir la date et l’heure"_s);
    // Before any pick, the target reads as unchosen and the footer shows its hint for an empty
    // footer.
    EXPECT_EQ(footerHint(), u"Vide : « jusqu’au 7 janvier »"_s);

    // Dismissed date: no time asked, nothing set.
    pick([](OverlayDialog *picker) { picker->reject(); },
         [](OverlayDialog *picker) {
             ADD_FAILURE() << "the time was asked for";
             picker->reject();
         });
    EXPECT_EQ(target(), u"Choisir la date et l’heure"_s);
    EXPECT_FALSE(canSave());

    // Date chosen, time dismissed: still nothing.
    pick([](OverlayDialog *picker) { chooseDay(picker, QDate(2026, 12, 24)); },
         [](OverlayDialog *picker) { picker->reject(); });
    EXPECT_EQ(target(), u"Choisir la date et l’heure"_s);
    EXPECT_FALSE(canSave());

    // Without a target the pickers open a week ahead at 09:00, yesterday the first day offered.
    pick(
        [](OverlayDialog *picker) {
            auto *calendar = picker->findChild<QCalendarWidget *>();
            // With kNow on 14 December, the first day offered is the 13th, and the day selected is
            // the 21st, seven days after kNow.
            EXPECT_EQ(calendar->minimumDate(), QDate(2026, 12, 13));
            EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
            EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 21));
            chooseDay(picker, QDate(2026, 12, 24));
        },
        [](OverlayDialog *picker) {
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(9, 0));
            chooseTime(picker, 18, 30);
        });
    // The target button shows the picked date as day/month/year with a 24-hour time, and the
    // module becomes savable.
    EXPECT_EQ(target(), u"Jusqu’au 24/12/2026 18:30"_s);
    EXPECT_TRUE(canSave());

    // Every day: the time picker opens on 18:00 and the footer's hint follows the time picked.
    driver().press(u"mode_daily"_s);
    EXPECT_EQ(target(), u"Chaque jour à 18:00"_s);
    EXPECT_EQ(footerHint(), u"Vide : « chaque jour à 18:00 »"_s);
    // Dismissing the time in daily mode keeps the 18:00 default.
    pick(nullptr, [](OverlayDialog *picker) {
        EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(18, 0));
        picker->reject();
    });
    EXPECT_EQ(target(), u"Chaque jour à 18:00"_s);
    pick(nullptr, [](OverlayDialog *picker) { chooseTime(picker, 7, 45); });
    EXPECT_EQ(target(), u"Chaque jour à 07:45"_s);
    EXPECT_EQ(footerHint(), u"Vide : « chaque jour à 07:45 »"_s);

    // Back to one date: the date picked before is still there.
    driver().press(u"mode_once"_s);
    // The once target of 24 December 18:30 survived the daily pick, and it is saved as
    // "2026-12-24T18:30".
    EXPECT_EQ(target(), u"Jusqu’au 24/12/2026 18:30"_s);
    const Json settings = savedSettings();
    EXPECT_EQ(settings["mode"], "once");
    EXPECT_EQ(settings["target"], "2026-12-24T18:30");
}

// A target that passed a week before kNow does not reopen on its own date: the calendar starts on
// 21 December while the time keeps 09:15, and pressing OK on both saves that.
TEST_F(CountdownPickersTest, ATargetAWeekOldOpensAWeekAhead)
{
    open("round_countdown", storedCountdown("once", "2026-12-07T09:15"));
    EXPECT_EQ(target(), u"Jusqu’au 07/12/2026 09:15"_s);
    pick(
        [](OverlayDialog *picker) {
            EXPECT_EQ(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 12, 21));
            test::pressButton(picker, u"OK"_s);
        },
        [](OverlayDialog *picker) {
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(9, 15));
            test::pressButton(picker, u"OK"_s);
        });
    EXPECT_EQ(savedSettings()["target"], "2026-12-21T09:15");
}

// The editor rejects the round dialog while a picker is open; the picker's answer after that must
// not reopen anything or set a result.
TEST_F(CountdownPickersTest, AnswersAfterTheDialogClosedChangeNothing)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        const char *picker;
    };
    const Case cases[] = {
        {"date", std::nullopt, "datePickerDialog"},
        {"daily time", storedCountdown("daily", "18:00"), "timePickerDialog"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open("round_countdown", c.initial);
        // Only the daily case has a stored item, so having one selects the time picker instead of
        // the date picker.
        const bool daily = c.initial.has_value();
        QPointer<QTimer> answer =
            test::whenDialogNamed(QString::fromUtf8(c.picker), [this, daily](OverlayDialog *d) {
                // The editor closes the dialog under the open picker.
                driver().dialog()->reject();
                if (daily) {
                    chooseTime(d, 6, 0);
                } else {
                    chooseDay(d, QDate(2026, 12, 24));
                }
            });
        // In the date case a time picker must never open; the daily case watches for none.
        QPointer<QTimer> time =
            daily ? QPointer<QTimer>()
                  : test::whenDialogNamed(u"timePickerDialog"_s, [](OverlayDialog *d) {
                        ADD_FAILURE() << "the time was asked for";
                        d->reject();
                    });
        driver().press(u"countdownTarget"_s);
        EXPECT_EQ(driver().result(), std::nullopt);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.isNull(); }));
        test::runQueuedEvents();
        // Nothing is left open, neither the round dialog nor any picker.
        EXPECT_EQ(OverlayDialog::topmost(), nullptr);
        // The unused time watcher is deleted so it cannot answer a picker in a later case.
        delete time.data();
    }
}

// The saved start is the clock at save time whenever the target or mode differs from what was
// opened, and the stored start otherwise; picking the same target again counts as unchanged.
TEST_F(CountdownPickersTest, StartIsTheSaveTimeWhenTargetOrModeChanged)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(CountdownPickersTest &)> change;
        const char *start;
    };
    const auto pickAt = [](QDate day, int hour, int minute) {
        return [=](CountdownPickersTest &t) {
            t.pick([=](OverlayDialog *p) { chooseDay(p, day); },
                   [=](OverlayDialog *p) { chooseTime(p, hour, minute); });
        };
    };
    const PlaylistItem once = storedCountdown("once", "2026-12-24T18:00");
    // A new module has no stored start, so its first save takes the save time.
    const Case cases[] = {
        {"first save", std::nullopt,
         [](CountdownPickersTest &t) { t.driver().press(u"mode_daily"_s); }, "2026-12-14T23:05"},
        {"unchanged re-save", once, nullptr, "2026-12-01T10:00"},
        {"same target picked again", once, pickAt(QDate(2026, 12, 24), 18, 0), "2026-12-01T10:00"},
        {"new time", once, pickAt(QDate(2026, 12, 24), 19, 0), "2026-12-14T23:05"},
        {"new date", once, pickAt(QDate(2026, 12, 25), 18, 0), "2026-12-14T23:05"},
        {"new mode", once, [](CountdownPickersTest &t) { t.driver().press(u"mode_daily"_s); },
         "2026-12-14T23:05"},
        {"daily time re-picked unchanged", storedCountdown("daily", "18:00"),
         [](CountdownPickersTest &t) {
             t.pick(nullptr, [](OverlayDialog *p) { chooseTime(p, 18, 0); });
         },
         "2026-12-01T10:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the previous case left the clock at 23:05.
        test::fakeClock(*services).set(kNow);
        open("round_countdown", c.initial);
        if (c.change) c.change(*this);
        // The start is the time of the save, not of the opening.
        test::fakeClock(*services).set(QDateTime(QDate(2026, 12, 14), QTime(23, 5)));
        // Changed cases expect 2026-12-14T23:05, the later time, and not kNow's 22:30; unchanged
        // ones keep the stored 2026-12-01T10:00.
        EXPECT_EQ(savedSettings()["start"], c.start);
    }
}

// ---- The night-blue background ----

TEST_F(RoundModuleDialogTest, NightBlueBackgroundHidesTheBackgroundRow)
{
    struct Case
    {
        const char *rawType;
        std::optional<PlaylistItem> initial;
    };
    // round_stock opens with stored settings that lack "bg", and round_finance opens new, so
    // neither starts with a background colour.
    const Case cases[] = {
        {"round_stock", stored("round_stock", R"({"symbol":"AAPL","label":"Apple"})")},
        {"round_finance", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rawType);
        open(c.rawType, c.initial);
        // With no "bg", the background row is hidden while the ink row shows; one press of autoBg
        // reveals the row and saves "#0A1A2E".
        EXPECT_FALSE(shown(u"bgColor"_s));
        EXPECT_TRUE(shown(u"inkColor"_s));
        driver().press(u"autoBg"_s);
        EXPECT_TRUE(shown(u"bgColor"_s));
        EXPECT_EQ(savedSettings()["bg"], "#0A1A2E");

        open(c.rawType, c.initial);
        driver().press(u"autoBg"_s);
        // A second press restores the starting state, so no "bg" key is saved at all.
        driver().press(u"autoBg"_s);
        EXPECT_FALSE(shown(u"bgColor"_s));
        EXPECT_FALSE(savedSettings().contains("bg"));
    }

    // A stored background opens with the switch off and its colour shown.
    open("round_stock", stored("round_stock", R"({"symbol":"AAPL","bg":"#223344"})"));
    EXPECT_TRUE(shown(u"bgColor"_s));
    cancel();
}

// ---- The search and the logo ----

class RoundModuleLookupTest : public test::SearchDialogFixture
{
  public:
    // The copied logo's expected name in BrandLogoTravelsWithTheModule is built from this clock.
    RoundModuleLookupTest() { test::fakeClock(*services).set(kNow); }

    // Unlike RoundModuleDialogTest, one driver serves every open here.
    void open(const char *rawType, std::optional<PlaylistItem> initial = std::nullopt)
    {
        const QString type = QString::fromUtf8(rawType);
        driver.open([this, type, initial](QWidget *window) {
            return dialogs.open(window, ItemKind::ofRawType(type)->id, initial);
        });
    }

    bool canSave() { return driver.find<QPushButton>(u"saveButton"_s)->isEnabled(); }

    std::optional<PlaylistItem> save()
    {
        driver.press(u"saveButton"_s);
        return driver.result();
    }
};

TEST_F(RoundModuleLookupTest, TheHitChosenIsTheOneSaved)
{
    // The fake host answers the place search and the symbol search with one hit each, which
    // searchHit0 then picks.
    host.setReply("POST", "/v1/places:searchText",
                  WebReply::json({{"places",
                                   {{{"id", "b-1"},
                                     {"displayName", {{"text", "Boulangerie Dupont"}}},
                                     {"formattedAddress", "3 rue Haute, Rennes"}}}}}));
    host.setReply(
        "GET", "/symbol_search",
        WebReply::json(
            {{"data", {{{"symbol", "MC.PA"}, {"instrument_name", "LVMH"}, {"country", "France"}}}},
             {"status", "ok"}}));
    struct Case
    {
        const char *rawType;
        const char *query;
        const char *stored;
        const char *saved;
    };
    // The stored settings differ from each hit, so the saved ones show that the new hit replaced
    // them; the review saves theme "light" and the stock adds "ink", neither of which was stored.
    const Case cases[] = {
        {"round_reviews", "dupont", R"({"placeId":"p9"})",
         R"({"placeId":"b-1","name":"Boulangerie Dupont","theme":"light","apiKey":"google-DUMMY-key-0005"})"},
        {"round_stock", "lvmh", R"({"symbol":"AAPL","label":"Apple"})",
         R"({"symbol":"MC.PA","label":"LVMH","ink":"#FFFFFF","apiKey":"td-DUMMY-key-0002"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rawType);
        // A stored hit opens as the chosen card; "Changer" takes it away with the save.
        open(c.rawType, stored(c.rawType, c.stored));
        EXPECT_TRUE(canSave());
        // changeButton clears the stored hit, and the module stays invalid until a new hit is
        // picked; a search alone does not make it valid.
        driver.press(u"changeButton"_s);
        EXPECT_FALSE(canSave());

        search(u"searchQuery"_s, QString::fromUtf8(c.query));
        EXPECT_FALSE(canSave());
        driver.press(u"searchHit0"_s);
        EXPECT_TRUE(canSave());
        const std::optional<PlaylistItem> item = save();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->extra["round"].dump(), c.saved);
    }
}

TEST_F(RoundModuleLookupTest, BrandLogoTravelsWithTheModule)
{
    // `kept` is a real PNG written here; `gone` is never written; LOGO.PNG is written before the
    // loop for the picked case.
    QTemporaryDir source;
    const QString kept = source.filePath(u"brand_1.png"_s);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(kept, "PNG"));
    const QString gone = source.filePath(u"brand_2.png"_s);
    const auto brand = [](const QString &path) {
        PlaylistItem item = stored("round_brand", R"({"logo":"brand_1.png","label":"Maison"})");
        item.extra["_legalFiles"] = Json{{"brand_1.png", path.toStdString()}};
        return item;
    };
    // The expected copy is named brand_ plus kNow in milliseconds since the epoch, with .png, in
    // the media folder, since the fake clock never moves in this test.
    const QString stamp = QString::number(kNow.toMSecsSinceEpoch());
    const QString copy = services->media.folderPath() + u"/brand_"_s + stamp + u".png"_s;
    const std::string withLogo =
        R"({"logo":"brand_1.png","label":"Maison","bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false})";
    const std::string withoutLogo =
        R"({"label":"Maison","bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false})";
    const std::string picked =
        R"({"logo":"brand_)" + stamp.toStdString() +
        R"(.png","label":"Maison","bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false})";
    const auto files = [](const QString &name, const QString &path) {
        return Json{{name.toStdString(), path.toStdString()}};
    };
    struct Case
    {
        const char *name;
        QString path;
        std::function<void(RoundModuleLookupTest &)> act;
        std::string settings;
        std::optional<Json> files;
    };
    // A logo whose listed file exists is kept together with its file list. Removing the logo, or a
    // missing file, drops both the logo key and "_legalFiles". A picked file replaces a stale logo
    // and lists the media copy.
    const Case cases[] = {
        {"kept", kept, nullptr, withLogo, files(u"brand_1.png"_s, kept)},
        {"removed", kept, [](RoundModuleLookupTest &t) { t.driver.press(u"logoRemoveButton"_s); },
         withoutLogo, std::nullopt},
        {"file gone", gone, nullptr, withoutLogo, std::nullopt},
        {"picked", gone,
         [&](RoundModuleLookupTest &t) {
             // The fake file picker returns LOGO.PNG when the pick button asks for a file.
             test::fakeFiles(*t.services).answer(source.filePath(u"LOGO.PNG"_s));
             t.driver.press(u"logoPickButton"_s);
         },
         picked, files(u"brand_"_s + stamp + u".png"_s, copy)},
    };
    ASSERT_TRUE(picture.save(source.filePath(u"LOGO.PNG"_s), "PNG"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open("round_brand", brand(c.path));
        if (c.act) c.act(*this);
        const std::optional<PlaylistItem> item = save();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->extra["round"].dump(), c.settings);
        // The file list is present exactly when a logo is saved.
        EXPECT_EQ(item->extra.contains("_legalFiles"), c.files.has_value());
        if (c.files) {
            EXPECT_EQ(item->extra["_legalFiles"], *c.files);
        }
    }
}

// ---- The preview ----

QImage renderPreview(const RoundModuleForm &form)
{
    // Paints the form as the dialog's preview should look, on a transparent square of the module
    // diameter, so the dialog's own preview can be compared with it pixel by pixel.
    QImage image(RoundPreviewFrame::kModuleDiameter, RoundPreviewFrame::kModuleDiameter,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The resolver answers false for any name it is asked about.
    const RoundModulePreview preview =
        RoundModulePreview::describe(form, [](const QString &) { return false; });
    RoundPreviewFrame::paintFrame(
        painter, RoundPreviewFrame::kModuleDiameter,
        [&](QPainter &p, const QRectF &disc) { paintRoundModulePreview(p, disc, preview); });
    painter.end();
    return image;
}

// Whether the dialog's preview shows `expected` inside its disc.
bool previewShows(QWidget *preview, const QImage &expected)
{
    // The grab is converted to the expected image's format so pixel values compare directly; a
    // size mismatch fails at once.
    const QImage drawn = preview->grab().toImage().convertToFormat(expected.format());
    if (drawn.size() != expected.size()) return false;
    const QPointF centre(expected.width() / 2.0, expected.height() / 2.0);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // Each pixel is measured from its centre (x + 0.5, y + 0.5); pixels more than 70 from
            // the middle are skipped.
            if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() > 70) continue;
            if (drawn.pixel(x, y) != expected.pixel(x, y)) return false;
        }
    }
    return true;
}

TEST_F(RoundModuleDialogTest, PreviewFollowsTypingInTheSameField)
{
    open("round_countdown");
    // The form is read with no stored item, as a new countdown opens, so the first render should
    // match the dialog before any typing.
    RoundModuleForm form = RoundModuleForm::read(u"round_countdown"_s, std::nullopt, nullptr);
    const QImage sample = renderPreview(form);
    form.texts[u"title"_s] = u"Happy"_s;
    const QImage typed = renderPreview(form);
    // The two renders must differ, or the check after typing could pass without the preview ever
    // changing.
    ASSERT_NE(sample, typed);
    EXPECT_TRUE(previewShows(driver().find(u"modulePreview"_s), sample));

    // Typed key by key into the one field, which stays and counts the characters.
    QPointer<QLineEdit> field = driver().find<QLineEdit>(u"titleField"_s);
    QTest::keyClicks(field, u"Happy"_s);
    // Typing must not rebuild the form: the QPointer is still set and the dialog still finds this
    // same widget.
    ASSERT_TRUE(field);
    EXPECT_EQ(driver().find<QLineEdit>(u"titleField"_s), field.data());
    EXPECT_EQ(field->text(), u"Happy"_s);
    EXPECT_EQ(text(u"titleCounter"_s), u"5/28"_s);
    EXPECT_TRUE(previewShows(driver().find(u"modulePreview"_s), typed));

    // The limit stops the typing.
    QTest::keyClicks(field, QString(30, u'x'));
    // After the 5 characters of "Happy", only 23 of the 30 x's fit under the limit of 28.
    EXPECT_EQ(field->text().size(), 28);
    EXPECT_EQ(text(u"titleCounter"_s), u"28/28"_s);
    // Daily mode makes the new countdown savable, so the saved title can be read back.
    driver().press(u"mode_daily"_s);
    EXPECT_EQ(savedSettings()["title"], std::string("Happy").append(23, 'x'));
}

} // namespace
} // namespace vp
