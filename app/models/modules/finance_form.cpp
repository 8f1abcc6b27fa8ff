/*
 * Builds the finance board's form from a stored item, edits it, and turns it back into settings
 * and a playlist item. read takes stocks, code lists, reference currency, theme and background
 * from the module's settings map, and the header options from the item's extra. write starts from
 * the map read at opening, so unknown keys survive. save passes that map to
 * ModuleSettings::saveInfo and then sets the header options. read, setBase and write each keep the
 * reference currency out of the currencies list.
 */
#include "models/modules/finance_form.h"

#include "models/item_kind.h"
#include "models/modules/finance_currencies.h"
#include "models/modules/header_flags.h"
#include "models/modules/info_item.h"
#include "utils/color_hex.h"
#include "utils/json_fields.h"

#include <algorithm>

namespace vp {

namespace {

const QString kRawType = rawTypeOf(KindId::finance);
const QString kNightBlue = QStringLiteral("#0A1A2E");

// The text under `key`; empty when there is none or the value is of another type.
QString textAt(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    return value && value->is_string() ? json::toQString(value->get<std::string>()) : QString();
}

// Entries that are not objects or have no symbol text are skipped. A missing label falls back to
// the trimmed symbol, while the symbol itself is stored untrimmed: {"symbol":" AAPL"} gives label
// "AAPL" and symbol " AAPL".
QList<FinanceStock> readStocks(const Json &settings)
{
    QList<FinanceStock> stocks;
    const Json *list = json::optArray(settings, "stocks");
    if (!list) return stocks;
    for (const Json &entry : *list) {
        if (!entry.is_object()) continue;
        const QString symbol = textAt(entry, "symbol");
        if (symbol.isEmpty()) continue;
        const QString label = textAt(entry, "label");
        stocks.append({label.isEmpty() ? symbol.trimmed() : label, symbol});
    }
    return stocks;
}

// Stored codes as the chips know them: texts only, trimmed, in upper case, blanks skipped.
QStringList readCodes(const Json &settings, std::string_view key)
{
    QStringList codes;
    const Json *list = json::optArray(settings, key);
    if (!list) return codes;
    for (const Json &entry : *list) {
        if (!entry.is_string()) continue;
        const QString code = json::toQString(entry.get<std::string>()).trimmed().toUpper();
        if (!code.isEmpty()) codes.append(code);
    }
    return codes;
}

} // namespace

FinanceForm FinanceForm::read(const std::optional<PlaylistItem> &initial)
{
    FinanceForm form;
    // Without an item the settings read as empty, so every field below takes its default.
    const ModuleSettings cfg(initial ? InfoItem::moduleConfig(*initial) : Json::object());
    const Json &settings = cfg.opened();
    form.stocks = readStocks(settings);
    // Only a new board gets the starter lists. An edited board that stores no codes stays empty.
    if (initial) {
        form.currencies = readCodes(settings, "currencies");
        form.crypto = readCodes(settings, "crypto");
    } else {
        form.currencies = {QStringLiteral("USD"), QStringLiteral("GBP"), QStringLiteral("CHF"),
                           QStringLiteral("JPY")};
        form.crypto = {QStringLiteral("BTC"), QStringLiteral("ETH"), QStringLiteral("SOL")};
    }
    QStringList bases;
    for (const FinanceCurrency &row : financeBaseCurrencies())
        bases.append(row.code);
    // A stored base outside financeBaseCurrencies, such as "JPY", or a value that is not text,
    // reads as "EUR".
    form.base = cfg.oneOf("base", bases, defaultBase());
    // The reference is never one of its own rates: dropped here, the count on screen and the
    // six-code limit agree with what the save writes.
    form.currencies.removeAll(form.base);
    form.title = cfg.text("title", defaultTitle());
    // Any value other than exactly "light", a missing one included, reads as dark.
    form.theme = cfg.text("theme") == QLatin1String("light") ? QStringLiteral("light")
                                                             : QStringLiteral("dark");
    // A stored background equal to the night blue counts as not custom, so the next save removes
    // it. The comparison is on the text, so "#0a1a2e" in lower case counts as custom.
    form.customBg = cfg.hasText("bg") && cfg.text("bg") != kNightBlue;
    // The colour is read even when it is not custom, so bg keeps the stored value for when the
    // option is switched back on.
    form.bg = cfg.color("bg", defaultBg());
    const PlaylistItem *item = initial ? &*initial : nullptr;
    form.headerLogo = headerFlag(item, kHeaderLogoKey);
    form.headerClock = headerFlag(item, kHeaderClockKey);
    return form;
}

bool FinanceForm::canSave() const
{
    return !stocks.isEmpty() || !currencies.isEmpty() || !crypto.isEmpty();
}

bool FinanceForm::pick(const StockCandidate &hit)
{
    if (!canAddStock()) return false;
    const bool listed = std::any_of(stocks.cbegin(), stocks.cend(), [&hit](const FinanceStock &s) {
        return s.symbol == hit.symbol;
    });
    if (listed) return false;
    // A name of up to 24 characters is kept; a longer one is replaced by the symbol rather than
    // cut.
    const QString label =
        hit.instrumentName.size() <= kLabelLength ? hit.instrumentName : hit.symbol;
    stocks.append({label, hit.symbol});
    return true;
}

void FinanceForm::rename(int index, const QString &typed)
{
    const QString label = typed.trimmed();
    // An index out of range or a name of only blanks leaves the list unchanged.
    if (index < 0 || index >= stocks.size() || label.isEmpty()) return;
    stocks[index].label = label;
}

void FinanceForm::setBase(const QString &code)
{
    base = code.isEmpty() ? defaultBase() : code;
    currencies.removeAll(base);
}

Json FinanceForm::write(const ModuleSettings &opened) const
{
    Json settings = opened.copy();
    const QString trimmed = title.trimmed();
    settings["title"] = json::text(trimmed.isEmpty() ? defaultTitle() : trimmed);
    Json list = Json::array();
    for (const FinanceStock &stock : stocks)
        list.push_back(
            Json{{"symbol", json::toStd(stock.symbol)}, {"label", json::toStd(stock.label)}});
    settings["stocks"] = std::move(list);
    // The base is removed again on a copy, so the written list never holds it, even when
    // currencies was changed without setBase.
    QStringList shown = currencies;
    shown.removeAll(base);
    settings["currencies"] = financeCodesJson(shown);
    settings["crypto"] = financeCodesJson(crypto);
    settings["theme"] = json::text(theme);
    // "EUR" is stored as no key at all, so a board on the default reference writes nothing under
    // "base".
    ModuleSettings::setOrRemove(settings, "base",
                                base == defaultBase() ? std::nullopt
                                                      : std::optional<Json>(json::text(base)));
    // Without a custom background the key is removed, so no stored colour is left behind.
    if (customBg) {
        ModuleSettings::setColor(settings, "bg", bg);
    } else {
        ModuleSettings::setOrRemove(settings, "bg", std::nullopt);
    }
    return settings;
}

PlaylistItem FinanceForm::save(const ApiKeys &keys, const ModuleSettings &opened, int durationSec,
                               const std::optional<PlaylistItem> &initial) const
{
    // The header options are set after saveInfo, so they replace whatever the edited item's extra
    // held for them.
    const PlaylistItem built =
        ModuleSettings::saveInfo(keys, write(opened), durationSec, initial, kRawType);
    return withHeaderFlags(built, headerClock, headerLogo);
}

} // namespace vp
