/*
 * Checks the order and French names of the finance currency and crypto tables, and how toggleCode
 * adds or removes a code with a limit of six.
 */
#include "models/modules/finance_currencies.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Flattens a table to CODE=name rows joined by a bar, so its order and names can be checked as one
// string.
QString joined(const QList<FinanceCurrency> &table)
{
    QStringList rows;
    for (const FinanceCurrency &row : table)
        rows << row.code + u'=' + row.name;
    return rows.join(u'|');
}

TEST(FinanceCurrencies, TablesInTheirOrderWithTheirNames)
{
    // The base table names the euro "Euro (€)", while the general table calls it just "Euro".
    EXPECT_EQ(joined(financeBaseCurrencies()),
              u"EUR=Euro (€)|USD=Dollar US|GBP=Livre sterling|CHF=Franc suisse|CAD=Dollar "
              "canadien|MAD=Dirham marocain|TND=Dinar tunisien|DZD=Dinar algérien|XOF=Franc CFA"_s);
    EXPECT_EQ(joined(financeCurrencies()),
              u"EUR=Euro|USD=Dollar US|GBP=Livre sterling|CHF=Franc suisse|JPY=Yen|CAD=Dollar "
              "canadien|AUD=Dollar australien|CNY=Yuan|MAD=Dirham marocain|TND=Dinar "
              "tunisien|DZD=Dinar algérien|XOF=Franc CFA|SEK=Couronne suédoise|NOK=Couronne "
              "norvégienne|DKK=Couronne danoise|PLN=Zloty|TRY=Livre turque|BRL=Réal "
              "brésilien|INR=Roupie indienne|XAU=Or (once)|XAG=Argent (once)"_s);
    EXPECT_EQ(joined(financeCryptos()),
              u"BTC=Bitcoin|ETH=Ether|SOL=Solana|XRP=XRP|USDT=Tether|USDC=USD Coin"_s);
}

TEST(FinanceCurrencies, ToggleRemovesElseAppendsAndRefusesASeventh)
{
    const QStringList six = {u"USD"_s, u"GBP"_s, u"CHF"_s, u"JPY"_s, u"CAD"_s, u"AUD"_s};
    const struct
    {
        const char *name;
        QStringList codes;
        QString code;
        QStringList expected;
        bool refused;
    } cases[] = {
        {"append at the end",
         {u"USD"_s, u"GBP"_s},
         u"CHF"_s,
         {u"USD"_s, u"GBP"_s, u"CHF"_s},
         false},
        {"remove a listed code in place",
         {u"USD"_s, u"GBP"_s, u"CHF"_s},
         u"GBP"_s,
         {u"USD"_s, u"CHF"_s},
         false},
        {"empty list", {}, u"BTC"_s, {u"BTC"_s}, false},
        {"sixth accepted", six.mid(0, 5), u"AUD"_s, six, false},
        {"seventh refused, nothing changed", six, u"CNY"_s, six, true},
        {"a full list still lets a code go",
         six,
         u"JPY"_s,
         {u"USD"_s, u"GBP"_s, u"CHF"_s, u"CAD"_s, u"AUD"_s},
         false},
        {"more than six stored: still refused", six + QStringList{u"CNY"_s}, u"SEK"_s,
         six + QStringList{u"CNY"_s}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CodeToggle toggled = toggleCode(c.codes, c.code);
        EXPECT_EQ(toggled.codes, c.expected);
        EXPECT_EQ(toggled.refused, c.refused);
    }
}

} // namespace
} // namespace vp
