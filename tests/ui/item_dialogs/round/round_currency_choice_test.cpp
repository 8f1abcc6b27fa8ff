// The round currency rates' choice in a dialog, tapped as a user would: the six-code limit and its
// message, the reference currency leaving the chosen ones, the headings and the help text.
#include "models/modules/round_module_form.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/round/round_currency_choice.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/snack_bar.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

class RoundCurrencyChoiceTest : public ::testing::Test
{
  public:
    // Opens a dialog holding only the choice, over `form` as a stored module would open it.
    void open(const QString &base, const QStringList &currencies, const QStringList &cryptos)
    {
        // A message of the case before would be counted with this one's.
        qDeleteAll(driver.window()->findChildren<SnackBar *>());
        // The fields are filled before the dialog is built, so the choice, which gets a pointer to
        // this form, starts from them. Its presses write straight back into `form`, which the
        // tests then read.
        form.rawType = u"round_finance"_s;
        form.base = base;
        form.currencies = currencies;
        form.cryptos = cryptos;
        // The builder runs inside the driver's window. It returns the dialog's result, which the
        // driver later hands back through `result()`.
        driver.open([this](QWidget *window) {
            ItemDialogConfig config;
            config.objectName = u"currencyChoiceDialog"_s;
            config.fixedTitle = u"Taux de change"_s;
            auto *dialog = new ItemDialog(window, config, true);
            choice = new RoundCurrencyChoice(dialog, &form, dialog->body());
            dialog->column()->addWidget(choice);
            return dialog->result();
        });
        // The spy is made only after the choice exists, so emissions during construction are never
        // counted. Because each `open()` makes a new spy, every case's count starts at zero.
        changes = std::make_unique<QSignalSpy>(choice, &RoundCurrencyChoice::changed);
    }

    // Cancels a dialog that is still open and takes its result, so the driver is not left waiting.
    // The looped tests also call this by hand to close the previous case's dialog before
    // reopening.
    void TearDown() override
    {
        // Nothing to do when no dialog was opened, or when it already ended by save or cancel.
        if (driver.dialog() && !driver.isDone()) {
            driver.press(u"cancelButton"_s);
            (void)driver.result();
        }
    }

    QString text(const QString &name) { return driver.find<QLabel>(name)->text(); }

    // `isVisibleTo` the dialog answers even when the dialog window is not on screen. A name with
    // no widget counts as not shown.
    bool shown(const QString &name)
    {
        QWidget *widget = driver.dialog()->findChild<QWidget *>(name);
        return widget && widget->isVisibleTo(driver.dialog());
    }

    // Collects the selected chips whose object name starts with `prefix`, without that prefix
    // ("currency_USD" gives "USD"). The list is sorted so the comparison does not depend on widget
    // order.
    QStringList selected(const QString &prefix)
    {
        QStringList codes;
        for (ChoiceChip *chip : driver.dialog()->findChildren<ChoiceChip *>()) {
            if (chip->objectName().startsWith(prefix) && chip->isSelected())
                codes << chip->objectName().mid(prefix.size());
        }
        codes.sort();
        return codes;
    }

    // Picks the reference by its displayed text, as a user would.
    void chooseBase(const QString &name)
    {
        auto *box = driver.find<QComboBox>(u"baseChoice"_s);
        const int index = box->findText(name);
        // A name missing from the list fails the test here and leaves the helper early.
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
        // `setCurrentIndex` does not emit `activated`, which Qt sends only for user interaction,
        // so it is emitted by hand to reach the choice's handler.
        emit box->activated(index);
    }

    // Returns the text of every snack bar in the window, and checks that each one uses the
    // standard duration.
    QStringList snacks()
    {
        QStringList texts;
        for (SnackBar *bar : driver.window()->findChildren<SnackBar *>()) {
            EXPECT_EQ(bar->duration(), SnackBar::kDuration);
            texts << bar->text();
        }
        return texts;
    }

    RoundModuleForm form;
    test::ItemDialogDriver driver;
    RoundCurrencyChoice *choice = nullptr;
    std::unique_ptr<QSignalSpy> changes;
};

// The reference list holds nine currencies in a fixed order, each item's data being its code. Only
// the stored codes start selected.
TEST_F(RoundCurrencyChoiceTest, OpensOnTheFormWithItsChipsAndReference)
{
    open(u"EUR"_s, {u"USD"_s, u"GBP"_s, u"CHF"_s}, {});
    auto *box = driver.find<QComboBox>(u"baseChoice"_s);
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i) + u"="_s + box->itemData(i).toString();
    EXPECT_EQ(names, (QStringList{u"Euro (€)=EUR"_s, u"Dollar US=USD"_s, u"Livre sterling=GBP"_s,
                                  u"Franc suisse=CHF"_s, u"Dollar canadien=CAD"_s,
                                  u"Dirham marocain=MAD"_s, u"Dinar tunisien=TND"_s,
                                  u"Dinar algérien=DZD"_s, u"Franc CFA=XOF"_s}));
    EXPECT_EQ(box->currentText(), u"Euro (€)"_s);
    EXPECT_EQ(selected(u"currency_"_s), (QStringList{u"CHF"_s, u"GBP"_s, u"USD"_s}));
    EXPECT_EQ(selected(u"crypto_"_s), QStringList());
    EXPECT_FALSE(shown(u"currency_EUR"_s)) << "the reference has no chip";
    // Codes outside the reference list, such as XAG, still have chips among the currencies.
    EXPECT_TRUE(shown(u"currency_XAG"_s));
    auto *gold = driver.find<ChoiceChip>(u"currency_XAU"_s);
    EXPECT_EQ(gold->text(), u"Or (once)"_s);
    EXPECT_EQ(gold->toolTip(), u"XAU"_s);
    EXPECT_EQ(driver.find<ChoiceChip>(u"crypto_USDC"_s)->text(), u"USD Coin"_s);
    // Opening the choice emits no change.
    EXPECT_EQ(changes->count(), 0);
}

TEST_F(RoundCurrencyChoiceTest, TapsAddAtTheEndAndRemoveWithTheHeadingsCounting)
{
    open(u"EUR"_s, {u"USD"_s}, {u"ETH"_s});
    EXPECT_EQ(text(u"currencyHeading"_s), u"Monnaies (1 sur 6)"_s);
    EXPECT_EQ(text(u"cryptoHeading"_s), u"Cryptomonnaies (1 sur 6)"_s);

    driver.press(u"currency_JPY"_s);
    driver.press(u"crypto_BTC"_s);
    // A new code is appended after the stored ones, not sorted into place.
    EXPECT_EQ(form.currencies, (QStringList{u"USD"_s, u"JPY"_s}));
    EXPECT_EQ(form.cryptos, (QStringList{u"ETH"_s, u"BTC"_s}));
    EXPECT_EQ(text(u"currencyHeading"_s), u"Monnaies (2 sur 6)"_s);
    EXPECT_EQ(text(u"cryptoHeading"_s), u"Cryptomonnaies (2 sur 6)"_s);
    EXPECT_TRUE(driver.find<ChoiceChip>(u"currency_JPY"_s)->isSelected());

    driver.press(u"currency_USD"_s);
    driver.press(u"crypto_ETH"_s);
    driver.press(u"crypto_BTC"_s);
    EXPECT_EQ(form.currencies, (QStringList{u"JPY"_s}));
    EXPECT_EQ(form.cryptos, QStringList());
    EXPECT_EQ(text(u"currencyHeading"_s), u"Monnaies (1 sur 6)"_s);
    EXPECT_EQ(text(u"cryptoHeading"_s), u"Cryptomonnaies (0 sur 6)"_s);
    EXPECT_FALSE(driver.find<ChoiceChip>(u"currency_USD"_s)->isSelected());
    // Each of the five accepted presses emits one change, and no message appears.
    EXPECT_EQ(changes->count(), 5);
    EXPECT_EQ(snacks(), QStringList());
}

TEST_F(RoundCurrencyChoiceTest, ASeventhCodeIsRefusedWithTheMessageAndChangesNothing)
{
    struct Case
    {
        const char *name;
        QStringList currencies;
        QStringList cryptos;
        QString refusedChip;
        QString listedChip;
    };
    // Only six crypto-currencies have chips: a full crypto list holds a stored code of its own.
    const QList<Case> cases{
        {"currencies",
         {u"USD"_s, u"GBP"_s, u"CHF"_s, u"JPY"_s, u"CAD"_s, u"AUD"_s},
         {},
         u"currency_CNY"_s,
         u"currency_GBP"_s},
        {"crypto-currencies with a stored unknown code",
         {},
         {u"DOGE"_s, u"BTC"_s, u"ETH"_s, u"SOL"_s, u"XRP"_s, u"USDT"_s},
         u"crypto_USDC"_s,
         u"crypto_ETH"_s},
    };
    // One case fills the currency list, the other fills the crypto list. Each case checks both the
    // refusal and the way out of it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the previous case's dialog; on the first pass there is none.
        TearDown();
        open(u"EUR"_s, c.currencies, c.cryptos);
        // Both headings are captured together to prove the refused press leaves them as they were.
        const QString heading = text(u"currencyHeading"_s) + text(u"cryptoHeading"_s);

        driver.press(c.refusedChip);
        EXPECT_EQ(form.currencies, c.currencies);
        EXPECT_EQ(form.cryptos, c.cryptos);
        EXPECT_FALSE(driver.find<ChoiceChip>(c.refusedChip)->isSelected());
        EXPECT_EQ(text(u"currencyHeading"_s) + text(u"cryptoHeading"_s), heading);
        // Exactly one message, since `open()` deletes the snack bars left by the case before.
        EXPECT_EQ(snacks(), QStringList{u"6 au plus par liste."_s});
        EXPECT_EQ(changes->count(), 0);

        // A full list still lets a chosen code go, and then takes the refused one.
        driver.press(c.listedChip);
        // After one chosen code is removed, the refused code is taken. The message count stays at
        // one, and the changes are two: the removal and the addition.
        driver.press(c.refusedChip);
        EXPECT_TRUE(driver.find<ChoiceChip>(c.refusedChip)->isSelected());
        EXPECT_FALSE(driver.find<ChoiceChip>(c.listedChip)->isSelected());
        EXPECT_EQ(snacks().size(), 1);
        EXPECT_EQ(changes->count(), 2);
    }
}

TEST_F(RoundCurrencyChoiceTest, ChoosingTheReferenceRemovesItsCodeAndHidesItsChip)
{
    open(u"EUR"_s, {u"USD"_s, u"GBP"_s, u"CHF"_s}, {u"BTC"_s});
    chooseBase(u"Dollar US"_s);
    EXPECT_EQ(form.base, u"USD"_s);
    // USD leaves the chosen list as it becomes the reference. The other codes keep their order.
    EXPECT_EQ(form.currencies, (QStringList{u"GBP"_s, u"CHF"_s}));
    EXPECT_FALSE(shown(u"currency_USD"_s));
    EXPECT_TRUE(shown(u"currency_EUR"_s));
    EXPECT_EQ(text(u"currencyHeading"_s), u"Monnaies (2 sur 6)"_s);
    // The switch of reference, together with the removal, counts as one change.
    EXPECT_EQ(changes->count(), 1);

    // The former reference is shown again but not chosen again.
    chooseBase(u"Euro (€)"_s);
    // Back on EUR, USD is shown again but stays unchosen, and the crypto list is untouched.
    EXPECT_EQ(form.base, u"EUR"_s);
    EXPECT_EQ(form.currencies, (QStringList{u"GBP"_s, u"CHF"_s}));
    EXPECT_TRUE(shown(u"currency_USD"_s));
    EXPECT_FALSE(driver.find<ChoiceChip>(u"currency_USD"_s)->isSelected());
    EXPECT_FALSE(shown(u"currency_EUR"_s));
    EXPECT_EQ(form.cryptos, QStringList{u"BTC"_s});
    EXPECT_EQ(changes->count(), 2);
}

TEST_F(RoundCurrencyChoiceTest, AStoredListHoldingTheReferenceCountsAndFillsWithoutIt)
{
    // Six stored codes with GBP among them and GBP as reference: the heading counts five, because
    // the reference is excluded.
    open(u"GBP"_s, {u"USD"_s, u"GBP"_s, u"CHF"_s, u"JPY"_s, u"CAD"_s, u"AUD"_s}, {});
    EXPECT_EQ(driver.find<QComboBox>(u"baseChoice"_s)->currentText(), u"Livre sterling"_s);
    EXPECT_EQ(text(u"currencyHeading"_s), u"Monnaies (5 sur 6)"_s);
    EXPECT_FALSE(shown(u"currency_GBP"_s));

    // Since only five count, a sixth code fits with no message.
    driver.press(u"currency_CNY"_s);
    EXPECT_EQ(text(u"currencyHeading"_s), u"Monnaies (6 sur 6)"_s);
    EXPECT_TRUE(driver.find<ChoiceChip>(u"currency_CNY"_s)->isSelected());
    EXPECT_EQ(snacks(), QStringList());
}

TEST_F(RoundCurrencyChoiceTest, HelpTextFollowsTheReference)
{
    const QString inEuros =
        u"Taux pour 1 € (ex. 1 € = 1,0850 $) ; or, argent et cryptos en euros."_s;
    const QString inOther = u"Prix de chaque monnaie, de l’or et des cryptos dans cette devise."_s;
    struct Case
    {
        QString openedOn;
        QString help;
        QString chosen;
        QString helpAfter;
    };
    // Three cases: from the euro to another currency, from another currency to the euro, and
    // between two other currencies, where the help stays the same.
    const QList<Case> cases{
        {u"EUR"_s, inEuros, u"Franc CFA"_s, inOther},
        {u"CHF"_s, inOther, u"Euro (€)"_s, inEuros},
        {u"MAD"_s, inOther, u"Dinar tunisien"_s, inOther},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.openedOn.toStdString());
        TearDown();
        open(c.openedOn, {u"USD"_s}, {});
        EXPECT_EQ(text(u"baseHelp"_s), c.help);
        chooseBase(c.chosen);
        EXPECT_EQ(text(u"baseHelp"_s), c.helpAfter);
        // One change per case, because `open()` made a new spy.
        EXPECT_EQ(changes->count(), 1);
    }
}

} // namespace
} // namespace vp
