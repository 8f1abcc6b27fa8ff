// The finance board dialog driven as a user would: the stock search against a fake market-data
// service, the currency chips and their limit, the reference currency, renaming, and the saved
// settings as the player gets them.
#include "support/info_module_item.h"
#include "support/numbered.h"
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// Path the fake host answers for the stock search; every search test registers its reply here.
const char *const kSearchPath = "/symbol_search";

// One search result with the fields the dialog reads; the country default shows up in hit texts
// such as "Nom | S0 — France".
Json hit(const char *symbol, const char *name, const char *country = "France")
{
    return {{"symbol", symbol}, {"instrument_name", name}, {"country", country}};
}

class FinanceDialogTest : public test::SearchDialogFixture
{
  public:
    // With no item the dialog opens as an add ("Ajouter : Finance"); with an item it opens as an
    // edit.
    void open(std::optional<PlaylistItem> initial = std::nullopt)
    {
        driver.openEntry(dialogs, KindId::finance, std::move(initial));
    }

    // Wraps the hits in a data array with status ok; a later setReply for the same method and path
    // gives a new answer, which the failure test relies on.
    void answerWith(const Json &hits)
    {
        host.setReply("GET", kSearchPath, WebReply::json({{"data", hits}, {"status", "ok"}}));
    }

    // Searches with `hits` as the answer and picks the hit at `index`.
    void add(const Json &hits, int index = 0)
    {
        answerWith(hits);
        search(u"financeQuery"_s, u"titre"_s);
        driver.press(u"searchHit%1"_s.arg(index));
    }

    // Dereferences the found label directly, so the name must exist in the dialog.
    QString text(const QString &name) { return driver.find<QLabel>(name)->text(); }

    bool shown(const QString &name)
    {
        QWidget *widget = driver.dialog()->findChild<QWidget *>(name);
        return widget && widget->isVisibleTo(driver.dialog());
    }

    // The listed stocks as "label | symbol".
    QStringList stocks()
    {
        QStringList rows;
        for (int i = 0;; ++i) {
            auto *row = driver.dialog()->findChild<ListRow *>(u"stockRow%1"_s.arg(i));
            if (!row) break;
            rows << row->title() + u" | "_s + row->subtitle();
        }
        return rows;
    }

    // Returns the code after the prefix for each selected chip, in the order findChildren yields
    // them, which the expectations take as the chip order.
    QStringList selected(const QString &prefix)
    {
        QStringList codes;
        for (ChoiceChip *chip : driver.dialog()->findChildren<ChoiceChip *>()) {
            if (chip->objectName().startsWith(prefix) && chip->isSelected())
                codes << chip->objectName().mid(prefix.size());
        }
        return codes;
    }

    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to
    // make the dialog react as to a user's choice; the assert leaves the helper early when the
    // name is absent.
    void chooseBase(const QString &name)
    {
        auto *box = driver.find<QComboBox>(u"baseField"_s);
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Searches the whole window rather than the dialog, because the snack bar is placed on the
    // window.
    QStringList snackTexts()
    {
        QStringList texts;
        for (SnackBar *bar : driver.window()->findChildren<SnackBar *>())
            texts << bar->text();
        return texts;
    }

    // The rename prompt in front, once the stock row at `index` was tapped.
    AlertDialog *openRename(int index)
    {
        driver.press(u"stockRow%1"_s.arg(index));
        (void)QTest::qWaitFor([] { return qobject_cast<AlertDialog *>(OverlayDialog::topmost()); },
                              2000);
        return qobject_cast<AlertDialog *>(OverlayDialog::topmost());
    }

    // Clicks the first button whose text matches exactly and returns; if none matches, a failure
    // is recorded and nothing is clicked.
    void pressChoice(AlertDialog *prompt, const QString &label)
    {
        for (QPushButton *button : prompt->findChildren<QPushButton *>()) {
            if (button->text() == label) return button->click();
        }
        ADD_FAILURE() << "no button " << label.toStdString();
    }

    // Gives "nothing" when the dialog produced no item, so a comparison fails with a readable
    // value.
    std::string savedSettings()
    {
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        if (!item) return "nothing";
        return item->toJson(services->apiKeys).dump();
    }
};

TEST_F(FinanceDialogTest, ANewBoardOpensWithItsDefaultsAndSavesThem)
{
    open();
    EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), u"Ajouter : Finance"_s);
    EXPECT_EQ(driver.find<QLineEdit>(u"titleField"_s)->text(), u"Marchés du jour"_s);
    // The captions carry the limits: four stocks, six currencies, six cryptos.
    EXPECT_EQ(text(u"stocksCaption"_s), u"Bourse (0 sur 4)"_s);
    EXPECT_EQ(text(u"currenciesCaption"_s), u"Devises (4 sur 6)"_s);
    EXPECT_EQ(text(u"cryptoCaption"_s), u"Cryptomonnaies (3 sur 6)"_s);
    EXPECT_EQ(selected(u"currency_"_s), (QStringList{u"USD"_s, u"GBP"_s, u"CHF"_s, u"JPY"_s}));
    EXPECT_EQ(selected(u"crypto_"_s), (QStringList{u"BTC"_s, u"ETH"_s, u"SOL"_s}));
    EXPECT_EQ(driver.find<QComboBox>(u"baseField"_s)->currentText(), u"Euro (€)"_s);
    EXPECT_EQ(text(u"baseHelp"_s),
              u"Taux pour 1 € (ex. 1 € = 1,12 $) ; or, argent et cryptos en euros."_s);
    // The EUR chip exists but stays hidden while the euro is the reference.
    EXPECT_FALSE(shown(u"currency_EUR"_s)) << "the reference has no chip";
    // The gold chip shows its name, with the code as its tooltip.
    EXPECT_EQ(driver.find<ChoiceChip>(u"currency_XAU"_s)->text(), u"Or (once)"_s);
    EXPECT_EQ(driver.find<ChoiceChip>(u"currency_XAU"_s)->toolTip(), u"XAU"_s);
    EXPECT_FALSE(shown(u"bgColor"_s));
    EXPECT_FALSE(shown(u"nothingChosen"_s));
    EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), u"20"_s);
    EXPECT_EQ(
        savedSettings(),
        Json::parse(
            R"({"id":"","type":"finance","finance":{"title":"Marchés du jour","stocks":[],"currencies":["USD","GBP","CHF","JPY"],"crypto":["BTC","ETH","SOL"],"theme":"dark","apiKey":"td-DUMMY-key-0002"},"durationSec":20})")
            .dump());
}

TEST_F(FinanceDialogTest, ChipsStopAtSixWithTheSnackBar)
{
    open();
    // Four default currencies plus CAD and AUD make six, the limit.
    driver.press(u"currency_CAD"_s);
    driver.press(u"currency_AUD"_s);
    EXPECT_EQ(text(u"currenciesCaption"_s), u"Devises (6 sur 6)"_s);
    EXPECT_TRUE(snackTexts().isEmpty());
    // A seventh pick is refused and a snack bar appears instead.
    driver.press(u"currency_CNY"_s);
    EXPECT_EQ(snackTexts(), QStringList{u"6 au plus par colonne."_s});
    // Over the dialog's cover, at the bottom of the window.
    SnackBar *bar = driver.window()->findChild<SnackBar *>();
    ASSERT_TRUE(bar);
    // Later children of the window sit above earlier ones, so the bar coming after the dialog
    // means it stacks over it.
    const QObjectList stack = driver.window()->children();
    EXPECT_GT(stack.indexOf(bar), stack.indexOf(driver.dialog()));
    EXPECT_EQ(selected(u"currency_"_s),
              (QStringList{u"USD"_s, u"GBP"_s, u"CHF"_s, u"JPY"_s, u"CAD"_s, u"AUD"_s}));
    // Unticking frees a place, so the count drops to five.
    driver.press(u"currency_USD"_s);
    EXPECT_EQ(text(u"currenciesCaption"_s), u"Devises (5 sur 6)"_s);

    // Three more cryptos on top of the three defaults reach six; pressing BTC then unticks it
    // rather than being refused.
    for (const char *code : {"XRP", "USDT", "USDC"})
        driver.press(u"crypto_"_s + QLatin1String(code));
    EXPECT_EQ(text(u"cryptoCaption"_s), u"Cryptomonnaies (6 sur 6)"_s);
    driver.press(u"crypto_BTC"_s);
    EXPECT_EQ(selected(u"crypto_"_s),
              (QStringList{u"ETH"_s, u"SOL"_s, u"XRP"_s, u"USDT"_s, u"USDC"_s}));
    driver.pressEscape();
    EXPECT_FALSE(driver.result());
}

TEST_F(FinanceDialogTest, StoredReferenceAmongTheCurrenciesLeavesRoomForASixth)
{
    // The stored reference USD is among the six currencies but is not counted, so the caption
    // shows 5 and CNY is accepted; USD is left out of the saved currencies.
    open(test::infoModule(u"finance"_s,
                          R"({"base":"USD","currencies":["USD","GBP","CHF","JPY","CAD","AUD"]})"));
    EXPECT_EQ(text(u"currenciesCaption"_s), u"Devises (5 sur 6)"_s);
    driver.press(u"currency_CNY"_s);
    EXPECT_TRUE(snackTexts().isEmpty());
    EXPECT_EQ(text(u"currenciesCaption"_s), u"Devises (6 sur 6)"_s);
    EXPECT_EQ(
        savedSettings(),
        Json::parse(
            R"({"id":"m1","type":"finance","finance":{"base":"USD","currencies":["GBP","CHF","JPY","CAD","AUD","CNY"],"apiKey":"td-DUMMY-key-0002","title":"Marchés du jour","stocks":[],"crypto":[],"theme":"dark"},"durationSec":40})")
            .dump());
}

TEST_F(FinanceDialogTest, ChangingTheReferenceCurrency)
{
    open();
    // Making USD the reference hides its chip, shows EUR and drops USD from the selection, so four
    // selected become three.
    chooseBase(u"Dollar US"_s);
    EXPECT_FALSE(shown(u"currency_USD"_s));
    EXPECT_TRUE(shown(u"currency_EUR"_s));
    EXPECT_EQ(selected(u"currency_"_s), (QStringList{u"GBP"_s, u"CHF"_s, u"JPY"_s}));
    EXPECT_EQ(text(u"currenciesCaption"_s), u"Devises (3 sur 6)"_s);
    EXPECT_EQ(text(u"baseHelp"_s),
              u"Prix de chaque devise, de l’or et des cryptos dans cette monnaie."_s);
    // Each change of reference removes the new reference from the selection; switching back to the
    // euro later restores nothing, and the saved JSON then carries no base key.
    chooseBase(u"Livre sterling"_s);
    EXPECT_EQ(selected(u"currency_"_s), (QStringList{u"CHF"_s, u"JPY"_s}))
        << "the former reference is not added back";
    chooseBase(u"Euro (€)"_s);
    driver.press(u"themeChipLight"_s);
    EXPECT_EQ(
        savedSettings(),
        Json::parse(
            R"({"id":"","type":"finance","finance":{"title":"Marchés du jour","stocks":[],"currencies":["CHF","JPY"],"crypto":["BTC","ETH","SOL"],"theme":"light","apiKey":"td-DUMMY-key-0002"},"durationSec":20})")
            .dump());
}

TEST_F(FinanceDialogTest, PicksUpToFourStocks)
{
    open();
    // Picking a hit lists it, then empties both the hit list and the query field.
    add(Json::array({hit("SGO.PA", "Compagnie de Saint-Gobai"),
                     hit("SGO", "Compagnie de Saint-Gobain", "United States")}));
    EXPECT_EQ(stocks(), QStringList{u"Compagnie de Saint-Gobai | SGO.PA"_s});
    EXPECT_TRUE(hits().isEmpty());
    EXPECT_TRUE(driver.find<QLineEdit>(u"financeQuery"_s)->text().isEmpty());

    // The 25-character name is listed under its symbol, while the 24-character one above keeps its
    // name.
    add(Json::array({hit("XX", "Rien"), hit("SGO", "Compagnie de Saint-Gobain")}), 1);
    // An already listed symbol is not added twice, yet the hits and query are still cleared.
    add(Json::array({hit("SGO.PA", "Autre")}));
    EXPECT_TRUE(hits().isEmpty()) << "a listed symbol still clears the hits";
    EXPECT_TRUE(driver.find<QLineEdit>(u"financeQuery"_s)->text().isEmpty());
    EXPECT_EQ(stocks(), (QStringList{u"Compagnie de Saint-Gobai | SGO.PA"_s, u"SGO | SGO"_s}));

    // Nine hits: eight listed.
    Json nine = Json::array();
    // Nine hits come back and only eight are listed, each as "name | symbol — country".
    for (int i = 0; i < 9; ++i)
        nine.push_back(hit(test::numbered("S", i).c_str(), "Nom"));
    answerWith(nine);
    search(u"financeQuery"_s, u"s"_s);
    EXPECT_EQ(hits().size(), 8);
    EXPECT_EQ(hits().first(), u"Nom | S0 — France"_s);
    driver.press(u"searchHit7"_s);
    // S7 and Danone make four stocks, the limit, so the search field and button are hidden.
    add(Json::array({hit("BN.PA", "Danone")}));
    EXPECT_EQ(text(u"stocksCaption"_s), u"Bourse (4 sur 4)"_s);
    EXPECT_FALSE(shown(u"financeQuery"_s));
    EXPECT_FALSE(shown(u"searchButton"_s));

    // Removing the second row brings the search back and keeps the others in order.
    driver.press(u"removeStock1"_s);
    EXPECT_TRUE(shown(u"financeQuery"_s));
    EXPECT_EQ(stocks(), (QStringList{u"Compagnie de Saint-Gobai | SGO.PA"_s, u"Nom | S7"_s,
                                     u"Danone | BN.PA"_s}));
    driver.find<SwitchRow>(u"headerLogoSwitch"_s)->toggle()->click();
    driver.find<SwitchRow>(u"headerClockSwitch"_s)->toggle()->click();
    // The custom background switched on saves #0A1A2E, the start value for this board.
    driver.find<SwitchRow>(u"customBgSwitch"_s)->toggle()->click();
    EXPECT_EQ(
        savedSettings(),
        Json::parse(
            R"({"id":"","type":"finance","finance":{"title":"Marchés du jour","stocks":[{"symbol":"SGO.PA","label":"Compagnie de Saint-Gobai"},{"symbol":"S7","label":"Nom"},{"symbol":"BN.PA","label":"Danone"}],"currencies":["USD","GBP","CHF","JPY"],"crypto":["BTC","ETH","SOL"],"theme":"dark","bg":"#0A1A2E","apiKey":"td-DUMMY-key-0002"},"headerLogo":true,"headerClock":true,"durationSec":20})")
            .dump());
}

TEST_F(FinanceDialogTest, FailedAndEmptySearches)
{
    open();
    answerWith(Json::array({hit("AIR.PA", "Airbus SE")}));
    search(u"financeQuery"_s, u"air"_s);
    ASSERT_EQ(hits().size(), 1);

    // A 401 answer gives an error message starting with the code, while the earlier hits stay on
    // screen.
    host.setReply("GET", kSearchPath, WebReply::json({}, 401));
    search(u"financeQuery"_s, u"airbus"_s);
    ASSERT_TRUE(error());
    EXPECT_TRUE(error()->startsWith(u"Recherche impossible (code 401)"_s))
        << error()->toStdString();
    EXPECT_EQ(hits().size(), 1) << "a failure keeps the hits";
    // Picking one of the kept hits still adds the stock and leaves the error in place.
    driver.press(u"searchHit0"_s);
    EXPECT_TRUE(error()) << "a pick leaves the message";
    EXPECT_EQ(stocks(), QStringList{u"Airbus SE | AIR.PA"_s});

    // An empty result array gives the no-match message rather than an error code.
    answerWith(Json::array());
    search(u"financeQuery"_s, u"zzz"_s);
    EXPECT_EQ(error(), u"Aucun titre trouvé pour cette recherche."_s);
    const int before = host.requestCount();
    // A query of blanks sends no request, as the unchanged request count shows.
    driver.type(u"financeQuery"_s, u"   "_s);
    driver.press(u"searchButton"_s);
    EXPECT_EQ(host.requestCount(), before);
    driver.pressEscape();
    EXPECT_FALSE(driver.result());
}

TEST_F(FinanceDialogTest, RenamingAStock)
{
    // With an empty stored title, the header reads plain "Finance" and the field starts empty, yet
    // the saved title is "Marchés du jour".
    open(test::infoModule(u"finance"_s,
                          R"({"stocks":[{"symbol":"AIR.PA","label":"Airbus"}],"title":""})"));
    EXPECT_EQ(driver.find<QLabel>(u"dialogTitle"_s)->text(), u"Finance"_s);
    EXPECT_TRUE(driver.find<QLineEdit>(u"titleField"_s)->text().isEmpty());
    const struct
    {
        const char *name;
        QString typed;
        QString button;
        QString label;
    } cases[] = {
        {"blanks keep the name", u"   "_s, u"OK"_s, u"Airbus"_s},
        {"Annuler keeps it", u"Avions"_s, u"Annuler"_s, u"Airbus"_s},
        {"a name trimmed", u"  Avions Airbus  "_s, u"OK"_s, u"Avions Airbus"_s},
        {"a name cut at 24", u"Airbus, avionneur européen et spatial"_s, u"OK"_s,
         u"Airbus, avionneur europé"_s},
    };
    // The cases run in order on the same row, so each one starts from the label the previous case
    // left.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AlertDialog *prompt = openRename(0);
        ASSERT_TRUE(prompt);
        auto *field = prompt->findChild<QLineEdit *>(u"renameField"_s);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->maxLength(), 24);
        field->clear();
        // QLineEdit::insert respects maxLength, so the long name is cut to its first 24 characters
        // here, not by the dialog.
        field->insert(c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(OverlayDialog::topmost(), prompt) << "Enter does not close the prompt";
        pressChoice(prompt, c.button);
        // Polls for up to two seconds until the single row shows the expected label.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return stocks().size() == 1 && stocks().first() == c.label + u" | AIR.PA"_s; },
            2000))
            << stocks().join(u',').toStdString();
    }
    EXPECT_EQ(
        savedSettings(),
        Json::parse(
            R"({"id":"m1","type":"finance","finance":{"stocks":[{"symbol":"AIR.PA","label":"Airbus, avionneur europé"}],"title":"Marchés du jour","apiKey":"td-DUMMY-key-0002","currencies":[],"crypto":[],"theme":"dark"},"durationSec":40})")
            .dump());
}

TEST_F(FinanceDialogTest, NothingChosenCannotBeSaved)
{
    // Nothing is selected in the stored board, so the warning shows and Save is disabled.
    open(test::infoModule(u"finance"_s, R"({"title":"Cours","bg":"#0A1A2E"})"));
    EXPECT_TRUE(shown(u"nothingChosen"_s));
    EXPECT_FALSE(canSave());
    EXPECT_FALSE(shown(u"bgColor"_s));
    // One crypto is enough to save; the stored bg does not come back in the saved settings, and
    // its colour field stays hidden.
    driver.press(u"crypto_ETH"_s);
    EXPECT_FALSE(shown(u"nothingChosen"_s));
    EXPECT_EQ(
        savedSettings(),
        Json::parse(
            R"({"id":"m1","type":"finance","finance":{"title":"Cours","apiKey":"td-DUMMY-key-0002","stocks":[],"currencies":[],"crypto":["ETH"],"theme":"dark"},"durationSec":40})")
            .dump());
}

} // namespace
} // namespace vp
