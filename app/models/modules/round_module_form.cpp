/*
 * Holds the editing state of the nine round modules handled by one dialog and converts it to and
 * from their stored settings. read builds the form from an item's round settings, or from defaults
 * for a new module. rows describes what the dialog shows for the current state, and canSave gates
 * saving. write lays the form's keys over a copy of the settings read at opening. save hands that
 * map and the logo file map to ModuleSettings::saveRound. Every method dispatches on rawType by
 * comparing it with the constants below. A raw type outside rawTypes() therefore gets no rows and
 * no text keys, may always be saved, and writes back the opened map unchanged.
 */
#include "models/modules/round_module_form.h"

#include "models/item_kind.h"
#include "models/modules/finance_currencies.h"
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"

using namespace Qt::StringLiterals;

namespace vp {

namespace {

using Kind = RoundModuleRow::Kind;

// These raw types are looked up from the item kinds and compared with rawType by every dispatch in
// this file.
const QString kCountdown = rawTypeOf(KindId::roundCountdown);
const QString kKpi = rawTypeOf(KindId::roundKpi);
const QString kReviews = rawTypeOf(KindId::roundReviews);
const QString kQr = rawTypeOf(KindId::roundQr);
const QString kMessage = rawTypeOf(KindId::roundMessage);
const QString kBrand = rawTypeOf(KindId::roundBrand);
const QString kStock = rawTypeOf(KindId::roundStock);
const QString kFinance = rawTypeOf(KindId::roundFinance);
const QString kHoroscope = rawTypeOf(KindId::roundHoroscope);

const QString kOnce = QStringLiteral("once");
const QString kDaily = QStringLiteral("daily");
const QString kLight = QStringLiteral("light");
const QString kDark = QStringLiteral("dark");
const QString kEuro = QStringLiteral("EUR");

// Minute precision with a literal T, in whatever time zone `now` carries. It is used for the
// countdown's "start".
const QString kWrittenTime = QStringLiteral("yyyy-MM-dd'T'HH:mm");

// Text rows carry the settings key they edit. The other helpers leave `key` empty.
RoundModuleRow textRow(const char *key, const char *label, const char *hint, int maxLength = 0,
                       const char *help = "")
{
    return {.kind = Kind::text,
            .key = QString::fromUtf8(key),
            .label = QString::fromUtf8(label),
            .hint = QString::fromUtf8(hint),
            .help = QString::fromUtf8(help),
            .maxLength = maxLength};
}

RoundModuleRow row(Kind kind, const char *label = "", const char *hint = "")
{
    return {.kind = kind, .label = QString::fromUtf8(label), .hint = QString::fromUtf8(hint)};
}

RoundModuleRow note(const char *label)
{
    return row(Kind::note, label);
}

// The horoscope passes true so that its chips start with the dark choice, which is also the theme
// read gives it when none is stored.
RoundModuleRow themeChips(bool darkFirst)
{
    const std::pair<QString, QString> light{QStringLiteral("Fond clair"), kLight};
    const std::pair<QString, QString> dark{QStringLiteral("Fond sombre"), kDark};
    RoundModuleRow chips = row(Kind::themeChips);
    chips.choices = darkFirst ? QList{dark, light} : QList{light, dark};
    return chips;
}

// The stored text of `key` when it is a text that is not blank, untrimmed.
std::optional<QString> storedText(const ModuleSettings &settings, std::string_view key)
{
    const QString value = settings.text(key);
    if (value.trimmed().isEmpty()) return std::nullopt;
    return value;
}

QStringList storedCodes(const ModuleSettings &settings, std::string_view key)
{
    QStringList codes;
    const Json *list = json::find(settings.opened(), key);
    // A missing key or a non-array gives an empty list. Non-string entries are dropped, so ["USD",
    // 3] reads as just USD.
    if (!list || !list->is_array()) return codes;
    for (const Json &entry : *list) {
        if (entry.is_string()) codes.append(json::toQString(entry.get<std::string>()));
    }
    return codes;
}

// Only these two types have the automatic background switch. For every other type, write stores
// "bg" even while autoBg is true.
bool hasAutoBackground(const QString &rawType)
{
    return rawType == kStock || rawType == kFinance;
}

} // namespace

const QStringList &RoundModuleForm::rawTypes()
{
    static const QStringList types = {kCountdown, kKpi,   kReviews, kQr,       kMessage,
                                      kBrand,     kStock, kFinance, kHoroscope};
    return types;
}

QColor RoundModuleForm::defaultBackground(const QString &rawType)
{
    if (rawType == kCountdown) return QColor(0x5A, 0x1A, 0x2B);
    if (rawType == kKpi) return QColor(0x0C, 0x26, 0x1C);
    if (rawType == kQr) return QColor(0xF0, 0xA7, 0x1F);
    if (rawType == kMessage) return QColor(0x05, 0x05, 0x05);
    if (rawType == kBrand) return QColor(0x14, 0x32, 0x52);
    // Reviews, stock, finance, horoscope and any unlisted type share this fallback background.
    return QColor(0x0A, 0x1A, 0x2E);
}

QColor RoundModuleForm::defaultInk(const QString &rawType)
{
    // Only the QR code has its own default ink. Every other type starts with white.
    return rawType == kQr ? QColor(0x13, 0x32, 0x4A) : QColor(Qt::white);
}

QColor RoundModuleForm::defaultAccent(const QString &rawType)
{
    return rawType == kKpi ? QColor(0x2F, 0xD0, 0x8A) : QColor(0xF6, 0xC4, 0x53);
}

RoundModuleForm RoundModuleForm::read(const QString &rawType,
                                      const std::optional<PlaylistItem> &initial,
                                      const FileExists &fileExists)
{
    // A new module reads from an empty object, so every field below falls back to its default.
    const ModuleSettings settings(initial ? RoundItem::roundConfig(*initial) : Json::object());
    RoundModuleForm form;
    form.rawType = rawType;
    // Every text key of the type gets an entry, empty when nothing non-blank is stored. text() and
    // write therefore always find all the keys.
    for (const QString &key : form.textKeys()) {
        form.texts.insert(key, storedText(settings, json::toStd(key)).value_or(QString()));
    }
    // This applies only to a new QR module. An existing one keeps its stored top text, even an
    // empty one.
    if (rawType == kQr && !initial) form.texts.insert(QStringLiteral("top"), u"Scannez-moi"_s);

    form.bg = settings.color("bg", defaultBackground(rawType));
    form.ink = settings.color("ink", defaultInk(rawType));
    form.accent = settings.color("accent", defaultAccent(rawType));
    // The test is on the stored text rather than on the colour, so a blank "bg" also counts as
    // automatic.
    form.autoBg = !storedText(settings, "bg");
    form.rotate = settings.boolean("rotate", true);
    // The horoscope defaults to dark and the others to light. Any stored value other than the
    // non-default one falls back to the default.
    if (rawType == kHoroscope) {
        form.theme = settings.text("theme") == kLight ? kLight : kDark;
    } else {
        form.theme = settings.text("theme") == kDark ? kDark : kLight;
    }

    // The logo is restored only when four things hold: a stored name, an existing item, a files
    // object in its `extra` that maps the name to a path string, and a fileExists callback that is
    // set and confirms that path. Otherwise both logo fields stay empty and write removes "logo".
    if (const auto logo = storedText(settings, "logo"); logo && initial) {
        const Json *files =
            initial->extra.is_object() ? json::find(initial->extra, kLegalFilesKey) : nullptr;
        const Json *path =
            files && files->is_object() ? json::find(*files, json::toStd(*logo)) : nullptr;
        if (path && path->is_string()) {
            const QString local = json::toQString(path->get<std::string>());
            if (fileExists && fileExists(local)) {
                form.logoName = *logo;
                form.logoPath = local;
            }
        }
    }

    QStringList baseCodes;
    for (const FinanceCurrency &row : financeBaseCurrencies())
        baseCodes.append(row.code);
    // The allowed values are the finance base codes, with EUR passed as the fallback.
    form.base = settings.oneOf("base", baseCodes, kEuro);
    // An existing item keeps exactly its stored lists, possibly empty ones. Only a new module
    // starts with three currencies and no crypto-currency.
    if (initial) {
        form.currencies = storedCodes(settings, "currencies");
        form.cryptos = storedCodes(settings, "crypto");
    } else {
        form.currencies = {QStringLiteral("USD"), QStringLiteral("GBP"), QStringLiteral("CHF")};
    }

    // Anything but "daily", a missing value included, is the one-date mode.
    form.mode = settings.text("mode") == kDaily ? kDaily : kOnce;
    if (form.mode == kDaily) {
        // Only the mode in force is read. A daily item leaves onceTarget empty, and a one-date
        // item keeps `daily` at its default.
        form.daily = readDailyTarget(storedText(settings, "target"), 18);
    } else {
        // The stored text is kept even when it does not parse. readableTarget decides later
        // whether it reads.
        form.onceTarget = storedText(settings, "target");
    }

    if (rawType == kReviews) {
        // A stored place id without a name still restores a card, titled with the fallback text.
        // Its subtitle stays empty.
        if (const auto placeId = storedText(settings, "placeId")) {
            form.chosen = RoundModuleHit{
                *placeId, storedText(settings, "name").value_or(u"Fiche Google"_s), QString()};
        }
    } else if (rawType == kStock) {
        // For a stock, the symbol doubles as the subtitle and, when no label is stored, as the
        // title.
        if (const auto symbol = storedText(settings, "symbol")) {
            form.chosen =
                RoundModuleHit{*symbol, storedText(settings, "label").value_or(*symbol), *symbol};
        }
    }
    return form;
}

QList<RoundModuleRow> RoundModuleForm::rows() const
{
    // The rows are rebuilt from the current state on each call. The dialog must ask again after
    // the mode, the target or the finance choices change.
    if (rawType == kCountdown) {
        RoundModuleRow target = row(Kind::countdownTarget);
        RoundModuleRow footer = textRow("footer", "Texte du bas (facultatif)", "", 32);
        if (mode == kDaily) {
            // In the daily mode, both the button and the footer placeholder name the chosen daily
            // time.
            target.label = QStringLiteral("Chaque jour à ") + dailyLabel();
            footer.hint =
                QStringLiteral("Vide : « chaque jour à ") + dailyLabel() + QStringLiteral(" »");
        } else {
            const auto label = onceLabel();
            // A stored target that does not parse shows the choosing prompt, as if none were set.
            target.label = label ? QStringLiteral("Jusqu’au ") + *label
                                 : QStringLiteral("Choisir la date et l’heure");
            footer.hint = QStringLiteral("Vide : « jusqu’au 7 janvier »");
        }
        return {
            textRow("title", "Texte du haut", "Ex. Soldes d’hiver, Happy Hour", 28),
            row(Kind::countdownMode),
            target,
            footer,
            textRow("done", "Texte une fois l’heure passée (facultatif)",
                    "Vide : « C’est le moment ! »", 40),
            row(Kind::colors, "Graduations"),
            note("Les 60 graduations du bord s’éteignent une à une jusqu’à l’échéance (heure de "
                 "Paris)."),
        };
    }
    if (rawType == kKpi) {
        return {
            textRow("url", "Lien du Google Sheet publié (CSV)",
                    "https://docs.google.com/spreadsheets/d/e/…/pub?output=csv"),
            textRow("title", "Titre (facultatif)", "Vide : le titre de la ligne du Sheet", 30),
            textRow("goal", "Objectif (facultatif)", "Ex. 1 700", 0,
                    "La jauge se remplit de valeur ÷ objectif."),
            row(Kind::colors, "Jauge"),
            note("Même Google Sheet que le module Chiffre-clé : Fichier → Partager → Publier sur "
                 "le web → format CSV, deux colonnes « titre » et « valeur ». L’écran reprend la "
                 "valeur tout seul, toutes les 15 minutes."),
        };
    }
    if (rawType == kReviews) {
        return {
            row(Kind::search, "Nom de votre établissement", "Ex. Boulangerie Martin, Lyon"),
            themeChips(false),
            note("La note, le nombre d’avis et un avis récent (4 ou 5 étoiles) qui change à "
                 "chaque passage."),
        };
    }
    if (rawType == kQr) {
        return {
            textRow("url", "Lien du QR code", "https://… (menu, avis, site, jeu concours)"),
            textRow("top", "Texte du haut", "Ex. Scannez pour le menu", 26),
            textRow("bottom", "Texte du bas (facultatif)", "Ex. Offre du jour", 26),
            row(Kind::colors),
        };
    }
    if (rawType == kMessage) {
        RoundModuleRow rotating = row(Kind::rotateSwitch, "La phrase du bord tourne");
        rotating.help = QStringLiteral("Lentement, comme la lunette d’une montre");
        return {
            textRow("big", "Gros texte", "Ex. -20 %, NOUVEAU, OUVERT", 12),
            textRow("subtitle", "Sous-titre (facultatif)", "Ex. sur tout le magasin", 36),
            textRow("small", "Petite ligne (facultatif)", "Ex. vendredi et samedi", 40),
            textRow("ring", "Phrase du bord (facultatif)", "Ex. Black Friday", 40),
            rotating,
            row(Kind::colors, "Phrase du bord"),
        };
    }
    if (rawType == kBrand) {
        return {
            textRow("ring", "Slogan autour (facultatif)", "Ex. Votre slogan · Depuis 1998", 40),
            row(Kind::logo),
            textRow("label", "Texte au centre s’il n’y a pas de logo", "Ex. nom du magasin", 30),
            row(Kind::rotateSwitch, "Le slogan tourne"),
            row(Kind::colors),
        };
    }
    if (rawType == kStock) {
        return {
            row(Kind::search, "Titre ou indice", "Ex. LVMH, Apple, CAC 40"),
            row(Kind::autoBgSwitch, "Fond bleu nuit"),
            row(Kind::colors),
            note("Cours (différé), variation du jour en vert ou en rouge, et un arc « plus bas – "
                 "plus haut du jour » où un point marque le cours. Mis à jour par l’écran toutes "
                 "les 15 minutes."),
        };
    }
    if (rawType == kFinance) {
        QList<RoundModuleRow> rows = {
            row(Kind::currencies),
            row(Kind::autoBgSwitch, "Fond bleu nuit"),
            row(Kind::colors),
        };
        // This warning comes and goes with canSave, so the row list changes as the chips are
        // toggled.
        if (!canSave()) rows.append(note("Choisissez au moins une monnaie ou une cryptomonnaie."));
        rows.append(note("Une monnaie par page : cours, variation en vert ou en rouge et courbe "
                         "des derniers jours. Les pages défilent pendant la durée d’affichage (5 "
                         "à 12 secondes par monnaie) ; le passage suivant reprend à la monnaie "
                         "suivante. Taux de référence du jour, mis à jour par l’écran."));
        return rows;
    }
    if (rawType == kHoroscope) {
        return {
            themeChips(true),
            note("Un signe par page, en grand : symbole, nom, dates et texte du jour, traduit en "
                 "français. Les 12 signes défilent pendant la durée d’affichage (6 à 15 secondes "
                 "par signe) ; le passage suivant reprend au signe suivant."),
        };
    }
    return {};
}

QStringList RoundModuleForm::textKeys() const
{
    // Reviews, stock, finance and horoscope have no free texts. Their data lives in chosen, the
    // currency lists or theme.
    if (rawType == kCountdown) return {u"title"_s, u"footer"_s, u"done"_s};
    if (rawType == kKpi) return {u"url"_s, u"title"_s, u"goal"_s};
    if (rawType == kQr) return {u"url"_s, u"top"_s, u"bottom"_s};
    if (rawType == kMessage) return {u"big"_s, u"subtitle"_s, u"small"_s, u"ring"_s};
    if (rawType == kBrand) return {u"ring"_s, u"label"_s};
    return {};
}

bool RoundModuleForm::isUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(QLatin1String("http://")) ||
           trimmed.startsWith(QLatin1String("https://"));
}

bool RoundModuleForm::canSave() const
{
    // A one-date target only has to be present, not readable.
    if (rawType == kCountdown) return mode == kDaily || onceTarget.has_value();
    if (rawType == kKpi || rawType == kQr) return isUrl(text(u"url"_s));
    if (rawType == kReviews || rawType == kStock) return chosen.has_value();
    if (rawType == kMessage) return !text(u"big"_s).trimmed().isEmpty();
    // A currency equal to the reference does not count. With base USD, currencies [USD] and no
    // crypto-currency, saving is refused.
    if (rawType == kFinance) return !currenciesBesideBase().isEmpty() || !cryptos.isEmpty();
    return true;
}

Json RoundModuleForm::write(const ModuleSettings &opened, const QDateTime &now) const
{
    // Keys this form does not touch survive from the map read at opening.
    Json out = opened.copy();
    for (const QString &key : textKeys()) {
        // Every text is written trimmed, so "  Soldes " is stored as "Soldes".
        const QString trimmed = text(key).trimmed();
        if (rawType == kQr && key == QLatin1String("top")) {
            // The player shows no default above the code: an emptied top text stays empty.
            ModuleSettings::setOrRemove(out, "top", json::text(trimmed));
        } else {
            ModuleSettings::setOrRemoveText(out, json::toStd(key), trimmed);
        }
    }
    const auto setText = [&out](std::string_view key, const QString &value) {
        ModuleSettings::setOrRemove(out, key, json::text(value));
    };
    const auto setBackground = [&] {
        if (hasAutoBackground(rawType) && autoBg) {
            ModuleSettings::setOrRemove(out, "bg", std::nullopt);
        } else {
            ModuleSettings::setColor(out, "bg", bg);
        }
    };

    if (rawType == kCountdown) {
        // This is the daily time in the daily mode. Otherwise it is the raw one-date target,
        // possibly none.
        const std::optional<QString> newTarget = target();
        const std::optional<QString> storedTarget =
            opened.hasText("target") ? std::optional<QString>(opened.text("target")) : std::nullopt;
        // A missing stored mode counts as "once", matching read.
        const bool modeChanged = mode != opened.text("mode", kOnce);
        bool targetChanged = newTarget != storedTarget;
        // Example: the stored target is "7:30" and the form is still daily at 7:30. The new text
        // differs from the stored text, but both parse to the same time, so targetChanged becomes
        // false and "start" is kept.
        if (storedTarget && mode == kDaily && !modeChanged) {
            // A daily time stored as "7:30" is written back as "07:30": the same time.
            targetChanged = readDailyTarget(storedTarget, 18) != daily;
        }
        // "start" is refreshed only when none is stored, or when the target or the mode changed.
        // Saving after editing only the title leaves it as it was.
        if (!storedText(opened, "start") || targetChanged || modeChanged) {
            setText("start", now.toString(kWrittenTime));
        }
        setText("mode", mode);
        // With no target, whatever "target" the opened map held stays in the copy.
        if (newTarget) setText("target", *newTarget);
        setBackground();
        ModuleSettings::setColor(out, "ink", ink);
        ModuleSettings::setColor(out, "accent", accent);
    } else if (rawType == kKpi || rawType == kMessage) {
        setBackground();
        ModuleSettings::setColor(out, "ink", ink);
        ModuleSettings::setColor(out, "accent", accent);
        if (rawType == kMessage) ModuleSettings::setOrRemove(out, "rotate", Json(rotate));
    } else if (rawType == kQr) {
        setBackground();
        ModuleSettings::setColor(out, "ink", ink);
    } else if (rawType == kBrand) {
        setBackground();
        ModuleSettings::setColor(out, "ink", ink);
        ModuleSettings::setOrRemove(out, "rotate", Json(rotate));
        // Always written as false, whatever the opened map held.
        ModuleSettings::setOrRemove(out, "showLogo", Json(false));
        // Without a restored or newly chosen logo, the key is removed. files() is then empty as
        // well.
        ModuleSettings::setOrRemove(out, "logo",
                                    logoName.isEmpty() ? std::nullopt
                                                       : std::optional<Json>(json::text(logoName)));
    } else if (rawType == kReviews) {
        // With nothing chosen, the place id and name from the opened map stay as they were.
        if (chosen) {
            setText("placeId", chosen->id);
            setText("name", chosen->title);
        }
        setText("theme", theme);
    } else if (rawType == kStock) {
        if (chosen) {
            setText("symbol", chosen->id);
            setText("label", chosen->title);
        }
        setBackground();
        ModuleSettings::setColor(out, "ink", ink);
    } else if (rawType == kFinance) {
        // The reference is filtered out before writing, so it is never stored both as the
        // reference and among the currencies.
        ModuleSettings::setOrRemove(out, "currencies", financeCodesJson(currenciesBesideBase()));
        ModuleSettings::setOrRemove(out, "crypto", financeCodesJson(cryptos));
        ModuleSettings::setOrRemove(
            out, "base", base == kEuro ? std::nullopt : std::optional<Json>(json::text(base)));
        setBackground();
        ModuleSettings::setColor(out, "ink", ink);
    } else if (rawType == kHoroscope) {
        setText("theme", theme);
    }
    return out;
}

Json RoundModuleForm::files() const
{
    Json map = Json::object();
    // Both fields are needed. A logo name without a local copy contributes no entry.
    if (rawType == kBrand && !logoName.isEmpty() && !logoPath.isEmpty()) {
        map[json::toStd(logoName)] = json::text(logoPath);
    }
    return map;
}

PlaylistItem RoundModuleForm::save(const ApiKeys &keys, const ModuleSettings &opened,
                                   int durationSec, const std::optional<PlaylistItem> &initial,
                                   const QDateTime &now) const
{
    // The settings are written against the map read at opening, then passed with the file map to
    // saveRound, which builds the item.
    return ModuleSettings::saveRound(keys, write(opened, now), durationSec, initial, rawType,
                                     ModuleSettings::Files::replace, files());
}

std::optional<OnceTarget> RoundModuleForm::readableTarget() const
{
    // A stored target that readOnceTarget cannot parse yields none. The label and the pickers then
    // treat it as unset.
    return onceTarget ? readOnceTarget(*onceTarget) : std::nullopt;
}

std::optional<QString> RoundModuleForm::onceLabel() const
{
    const auto readable = readableTarget();
    return readable ? std::optional<QString>(readable->shown()) : std::nullopt;
}

std::optional<QString> RoundModuleForm::target() const
{
    return mode == kDaily ? std::optional<QString>(dailyLabel()) : onceTarget;
}

CountdownPickerStart RoundModuleForm::pickerStart(const QDateTime &now) const
{
    CountdownPickerStart start;
    // The picker can go back as far as yesterday.
    start.first = now.date().addDays(-1);
    start.last = QDate(2100, 1, 1);
    const auto readable = readableTarget();
    start.initial =
        readable && readable->day >= start.first ? readable->day : now.date().addDays(7);
    // The stored time's seconds are dropped. With no readable target, the time picker starts at
    // 9:00.
    start.time = readable ? QTime(readable->time.hour(), readable->time.minute()) : QTime(9, 0);
    return start;
}

void RoundModuleForm::setOnce(const QDate &day, const QTime &time)
{
    onceTarget = onceTargetText(day, time);
}

void RoundModuleForm::setBase(const std::optional<QString> &code)
{
    // A currency that becomes the reference drops out of the selection at once.
    base = code.value_or(kEuro);
    currencies.removeAll(base);
}

bool RoundModuleForm::toggleCurrency(const QString &code)
{
    // The returned codes become the new list even when the tap was refused.
    const CodeToggle toggled = toggleCode(currencies, code);
    currencies = toggled.codes;
    return !toggled.refused;
}

bool RoundModuleForm::toggleCrypto(const QString &code)
{
    const CodeToggle toggled = toggleCode(cryptos, code);
    cryptos = toggled.codes;
    return !toggled.refused;
}

QStringList RoundModuleForm::currenciesBesideBase() const
{
    // read does not filter the stored list, so the reference may still be among the currencies.
    // Every count, check and save goes through this filtered copy.
    QStringList others = currencies;
    others.removeAll(base);
    return others;
}

QString RoundModuleForm::baseHelp() const
{
    return base == kEuro
               ? QStringLiteral("Taux pour 1 € (ex. 1 € = 1,0850 $) ; or, argent et cryptos en "
                                "euros.")
               : QStringLiteral("Prix de chaque monnaie, de l’or et des cryptos dans cette "
                                "devise.");
}

QString RoundModuleForm::currencyHeading() const
{
    // The count excludes the reference and is shown against kFinanceColumnLimit.
    return QStringLiteral("Monnaies (%1 sur %2)")
        .arg(currenciesBesideBase().size())
        .arg(kFinanceColumnLimit);
}

QString RoundModuleForm::cryptoHeading() const
{
    return QStringLiteral("Cryptomonnaies (%1 sur %2)")
        .arg(cryptos.size())
        .arg(kFinanceColumnLimit);
}

QString RoundModuleForm::shownCode() const
{
    // The order of preference is a currency other than the reference, then a crypto-currency, then
    // a fixed fallback. An empty selection still gives the preview a code.
    const QStringList others = currenciesBesideBase();
    if (!others.isEmpty()) return others.first();
    if (!cryptos.isEmpty()) return cryptos.first();
    return QStringLiteral("USD");
}

} // namespace vp
