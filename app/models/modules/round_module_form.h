#pragma once

#include "models/countdown_target.h"
#include "models/modules/module_settings.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>
#include <utility>

namespace vp {

struct ApiKeys;

// One row of a round module's form. The nine forms are lists of these rows; the dialog builds
// each kind of row once and lays the lists out as they come.
struct RoundModuleRow
{
    enum class Kind {
        // A one-line text for `key`: `label`, `hint`, `help` under it, `maxLength` (0: none).
        text,
        // The countdown's "Une date" / "Chaque jour" chips.
        countdownMode,
        // The button opening the date and time pickers (one date) or the time picker (daily);
        // `label` is its text.
        countdownTarget,
        // The place or symbol search: `label` and `hint` of its field.
        search,
        // Choice chips on the theme: `choices` as (label, value), in this order.
        themeChips,
        // The brand's logo row.
        logo,
        // A switch on `rotate`: `label`, and `help` as its subtitle when not empty.
        rotateSwitch,
        // The "Fond bleu nuit" switch on `autoBg`.
        autoBgSwitch,
        // "Fond" (left out while `autoBg` is on for the types that have the switch), "Textes"
        // and, when `label` is not empty, the accent row under that label.
        colors,
        // The reference currency and the currency and crypto-currency chips.
        currencies,
        // A small grey note: `label`.
        note,
    };

    Kind kind = Kind::note;
    QString key{};
    QString label{};
    QString hint{};
    QString help{};
    int maxLength = 0;
    QList<std::pair<QString, QString>> choices{};

    bool operator==(const RoundModuleRow &) const = default;
};

// A place or stock symbol found by a search, or restored from the stored settings: the place id
// or symbol, and what the card shows.
struct RoundModuleHit
{
    QString id;
    QString title;
    QString subtitle;

    bool operator==(const RoundModuleHit &) const = default;
};

// Where the countdown's date picker opens, and the time picker after it.
struct CountdownPickerStart
{
    QDate first;
    QDate last;
    QDate initial;
    QTime time;

    bool operator==(const CountdownPickerStart &) const = default;
};

// The form of the nine round modules edited by one dialog (countdown, key figure, reviews, QR
// code, message, brand, stock, currency rates and horoscope): what it shows when it opens from a
// stored item, its rows, when it may be saved and the item its save builds.
struct RoundModuleForm
{
    // Tells whether a local file is there; the logo counts only while its copy exists.
    using FileExists = std::function<bool(const QString &path)>;

    static const QStringList &rawTypes();

    QString rawType;
    // The free texts of the type, by key, as typed (untrimmed).
    QMap<QString, QString> texts{};
    QColor bg;
    QColor ink;
    QColor accent;
    // The stock and currency rates' night-blue background; the colour is then not saved.
    bool autoBg = true;
    bool rotate = true;
    // "light" or "dark".
    QString theme = QStringLiteral("light");
    // The logo's name on the player and its copy in the media folder; both empty without logo.
    QString logoName{};
    QString logoPath{};
    QString base = QStringLiteral("EUR");
    QStringList currencies{};
    QStringList cryptos{};
    // "once" or "daily".
    QString mode = QStringLiteral("once");
    std::optional<QString> onceTarget{};
    DailyTime daily{18, 0};
    std::optional<RoundModuleHit> chosen{};

    // The form of `rawType` opened on `initial` (none for a new module); a logo counts only when
    // the item's files list it and `fileExists` finds its copy.
    static RoundModuleForm read(const QString &rawType, const std::optional<PlaylistItem> &initial,
                                const FileExists &fileExists);

    // The rows of the form as they stand now (the countdown's hint and button follow its mode
    // and target, the finance board's note its validity).
    QList<RoundModuleRow> rows() const;
    // The text keys of the type, in form order.
    QStringList textKeys() const;
    QString text(const QString &key) const { return texts.value(key); }

    bool canSave() const;
    static bool isUrl(const QString &text);

    // The settings to save over the map read at opening; `now` is the local time of the save,
    // written as the countdown's "start" when its target or mode changed.
    Json write(const ModuleSettings &opened, const QDateTime &now) const;
    // The files the item carries: the logo's name on the player mapped to its copy, or nothing.
    Json files() const;
    PlaylistItem save(const ApiKeys &keys, const ModuleSettings &opened, int durationSec,
                      const std::optional<PlaylistItem> &initial, const QDateTime &now) const;

    // Countdown. The target the button and the pickers read; none when it does not read.
    std::optional<OnceTarget> readableTarget() const;
    // "dd/MM/yyyy HH:mm" of a readable target, none otherwise.
    std::optional<QString> onceLabel() const;
    QString dailyLabel() const { return dailyTimeText(daily); }
    // The saved "target": the daily time in the daily mode, the one-date target otherwise.
    std::optional<QString> target() const;
    CountdownPickerStart pickerStart(const QDateTime &now) const;
    void setOnce(const QDate &day, const QTime &time);

    // Currency rates.
    // Chooses the reference; none counts as "EUR". The reference leaves the chosen currencies.
    void setBase(const std::optional<QString> &code);
    // A tap on a chip; false when the list was full and nothing changed.
    bool toggleCurrency(const QString &code);
    bool toggleCrypto(const QString &code);
    QStringList currenciesBesideBase() const;
    QString baseHelp() const;
    QString currencyHeading() const;
    QString cryptoHeading() const;
    // The code the preview names: the first currency other than the reference, else the first
    // crypto-currency, else "USD".
    QString shownCode() const;

    static QColor defaultBackground(const QString &rawType);
    static QColor defaultInk(const QString &rawType);
    static QColor defaultAccent(const QString &rawType);
};

} // namespace vp
