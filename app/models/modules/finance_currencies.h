#pragma once

#include "utils/json_fields.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vp {

// One row of the finance tables: the code stored in the settings and the French name shown.
struct FinanceCurrency
{
    QString code;
    QString name;

    bool operator==(const FinanceCurrency &) const = default;
};

// The reference currencies a finance board may price in; the names are the entries of the
// reference-currency list.
const QList<FinanceCurrency> &financeBaseCurrencies();
// The currencies, gold and silver a board may show; the names are the chip labels.
const QList<FinanceCurrency> &financeCurrencies();
const QList<FinanceCurrency> &financeCryptos();

// The most codes one column of a finance board holds.
inline constexpr int kFinanceColumnLimit = 6;

struct CodeToggle
{
    QStringList codes;
    // The code was not in the list and the list was already full: nothing changed, and the
    // caller tells the user.
    bool refused = false;
};

// A tap on the chip of `code`: removes it when listed, else appends it unless `codes` already
// holds `limit` codes or more.
CodeToggle toggleCode(const QStringList &codes, const QString &code,
                      int limit = kFinanceColumnLimit);

// A column's codes as the settings map stores them: a list of texts in order.
Json financeCodesJson(const QStringList &codes);

} // namespace vp
