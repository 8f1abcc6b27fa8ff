#pragma once

#include "models/lookups/stock_candidate.h"
#include "models/modules/module_settings.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

struct ApiKeys;

// One stock of a finance board: the name shown and the market symbol.
struct FinanceStock
{
    QString label;
    QString symbol;

    bool operator==(const FinanceStock &) const = default;
};

// The form of the finance board module: its stocks, currencies and cryptocurrencies, the
// reference currency, the look, and the item the save builds.
struct FinanceForm
{
    static constexpr int kStockLimit = 4;
    // The longest name a hit or a renaming gives a stock.
    static constexpr int kLabelLength = 24;
    static QString defaultTitle() { return QStringLiteral("Marchés du jour"); }
    static QString defaultBase() { return QStringLiteral("EUR"); }
    static QColor defaultBg() { return QColor(0x0A, 0x1A, 0x2E); }

    QString title = defaultTitle();
    QList<FinanceStock> stocks;
    QStringList currencies;
    QStringList crypto;
    QString base = defaultBase();
    // "light" or "dark".
    QString theme = QStringLiteral("dark");
    bool customBg = false;
    // Kept while the custom background is off.
    QColor bg = defaultBg();
    bool headerLogo = false;
    bool headerClock = false;

    // A new board (no item) gets the usual currencies and cryptocurrencies; an edited one only
    // what it stores. The reference currency is never among the currencies of the form, so the
    // count shown and the limit of six count the same codes.
    static FinanceForm read(const std::optional<PlaylistItem> &initial);

    bool canSave() const;
    bool canAddStock() const { return stocks.size() < kStockLimit; }
    // Appends the hit under its name, or its symbol when the name is too long; nothing when the
    // board is full or already lists that symbol. True when a stock was added.
    bool pick(const StockCandidate &hit);
    // Gives the stock at `index` the name `typed`, trimmed; blanks change nothing.
    void rename(int index, const QString &typed);
    // Takes `code` ("EUR" for none) as the reference, which leaves the currencies; the former
    // reference is not added back.
    void setBase(const QString &code);

    Json write(const ModuleSettings &opened) const;
    PlaylistItem save(const ApiKeys &keys, const ModuleSettings &opened, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;
};

} // namespace vp
