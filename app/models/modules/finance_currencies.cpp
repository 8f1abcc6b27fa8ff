/*
 * Holds the fixed code-and-name tables the finance form offers, and two helpers that edit and
 * store a column's codes. Each table is a function-local static built on the first call and
 * returned by reference, so every caller shares one list for the rest of the run. toggleCode works
 * on a copy of the caller's list and reports a refusal instead of changing it. financeCodesJson
 * turns the resulting list into the JSON array the settings map stores.
 */
#include "models/modules/finance_currencies.h"

namespace vp {

// Every code in this table also appears in financeCurrencies. Only the euro's name differs,
// carrying its sign here.
const QList<FinanceCurrency> &financeBaseCurrencies()
{
    static const QList<FinanceCurrency> table = {
        {QStringLiteral("EUR"), QStringLiteral("Euro (€)")},
        {QStringLiteral("USD"), QStringLiteral("Dollar US")},
        {QStringLiteral("GBP"), QStringLiteral("Livre sterling")},
        {QStringLiteral("CHF"), QStringLiteral("Franc suisse")},
        {QStringLiteral("CAD"), QStringLiteral("Dollar canadien")},
        {QStringLiteral("MAD"), QStringLiteral("Dirham marocain")},
        {QStringLiteral("TND"), QStringLiteral("Dinar tunisien")},
        {QStringLiteral("DZD"), QStringLiteral("Dinar algérien")},
        {QStringLiteral("XOF"), QStringLiteral("Franc CFA")},
    };
    return table;
}

const QList<FinanceCurrency> &financeCurrencies()
{
    static const QList<FinanceCurrency> table = {
        {QStringLiteral("EUR"), QStringLiteral("Euro")},
        {QStringLiteral("USD"), QStringLiteral("Dollar US")},
        {QStringLiteral("GBP"), QStringLiteral("Livre sterling")},
        {QStringLiteral("CHF"), QStringLiteral("Franc suisse")},
        {QStringLiteral("JPY"), QStringLiteral("Yen")},
        {QStringLiteral("CAD"), QStringLiteral("Dollar canadien")},
        {QStringLiteral("AUD"), QStringLiteral("Dollar australien")},
        {QStringLiteral("CNY"), QStringLiteral("Yuan")},
        {QStringLiteral("MAD"), QStringLiteral("Dirham marocain")},
        {QStringLiteral("TND"), QStringLiteral("Dinar tunisien")},
        {QStringLiteral("DZD"), QStringLiteral("Dinar algérien")},
        {QStringLiteral("XOF"), QStringLiteral("Franc CFA")},
        {QStringLiteral("SEK"), QStringLiteral("Couronne suédoise")},
        {QStringLiteral("NOK"), QStringLiteral("Couronne norvégienne")},
        {QStringLiteral("DKK"), QStringLiteral("Couronne danoise")},
        {QStringLiteral("PLN"), QStringLiteral("Zloty")},
        {QStringLiteral("TRY"), QStringLiteral("Livre turque")},
        {QStringLiteral("BRL"), QStringLiteral("Réal brésilien")},
        {QStringLiteral("INR"), QStringLiteral("Roupie indienne")},
        {QStringLiteral("XAU"), QStringLiteral("Or (once)")},
        {QStringLiteral("XAG"), QStringLiteral("Argent (once)")},
    };
    return table;
}

const QList<FinanceCurrency> &financeCryptos()
{
    static const QList<FinanceCurrency> table = {
        {QStringLiteral("BTC"), QStringLiteral("Bitcoin")},
        {QStringLiteral("ETH"), QStringLiteral("Ether")},
        {QStringLiteral("SOL"), QStringLiteral("Solana")},
        {QStringLiteral("XRP"), QStringLiteral("XRP")},
        {QStringLiteral("USDT"), QStringLiteral("Tether")},
        {QStringLiteral("USDC"), QStringLiteral("USD Coin")},
    };
    return table;
}

// Removal is tried first, so a listed code always leaves even when the list is full. With the
// default limit of 6, tapping "JPY" on six codes that lack it returns them unchanged with refused
// true, while tapping one of the six drops it.
CodeToggle toggleCode(const QStringList &codes, const QString &code, int limit)
{
    CodeToggle result{codes, false};
    // removeAll drops every copy, so a code listed twice goes in one tap.
    if (result.codes.removeAll(code) > 0) return result;
    // The check is >=, so a list already longer than the limit also refuses any addition.
    if (result.codes.size() >= limit) {
        result.refused = true;
        return result;
    }
    result.codes.append(code);
    return result;
}

// Order is kept, and each code is written exactly as given, with no trimming or change of case
// here.
Json financeCodesJson(const QStringList &codes)
{
    Json list = Json::array();
    for (const QString &code : codes)
        list.push_back(json::text(code));
    return list;
}

} // namespace vp
