/*
 * Turns a programme item's kind and its loosely typed JSON settings into the French title and
 * subtitle shown for it. titleOf, subtitleOf and textsOf look up the item's kind and dispatch on
 * its family: legal boards, info, service and round modules each have their own builders. Plain
 * media and slide items are then dispatched on their item type. Every setting is read through the
 * lenient readers at the top, so a missing key and a key of the wrong type give the same text.
 * textsOf reads a legal board's summary once and uses it for both lines.
 */
#include "models/item_titles.h"

#include "models/item_kind.h"
#include "models/legal/legal_board_config.h"
#include "models/legal/legal_board_item.h"
#include "models/modules/info_item.h"
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "utils/french_dates.h"
#include "utils/french_number.h"

#include <QDateTime>
#include <QStringList>

namespace vp {

namespace {

// Settings come from files and other versions of the program: every reader below is lenient and
// treats a value of an unexpected type as absent.

std::optional<QString> textAt(const Json &object, const char *key)
{
    // A non-object, such as null or an array, has no keys, so it gives none rather than making
    // find misbehave.
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return json::toQString(it->get<std::string>());
}

// The trimmed text when it is not blank.
std::optional<QString> nonBlankAt(const Json &object, const char *key)
{
    // Whitespace-only text counts as missing, so a title of "  " does not produce a dangling " —
    // ".
    const auto text = textAt(object, key);
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    return text->trimmed();
}

std::optional<int> intAt(const Json &object, const char *key)
{
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    // Only JSON numbers are accepted; a numeric string such as "10" gives none, and the caller's
    // default applies.
    return json::numberToInteger<int>(*it);
}

std::optional<bool> boolAt(const Json &object, const char *key)
{
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

bool isTextEqual(const Json &object, const char *key, const char *expected)
{
    // A missing or non-text value never equals the expected text, so tests such as "digital" or
    // "funeral" fall to their other branch.
    return textAt(object, key) == QString::fromUtf8(expected);
}

const Json *listAt(const Json &object, const char *key)
{
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return nullptr;
    // The pointer points into `object`, so it is only valid while that JSON value lives and is not
    // modified.
    return &*it;
}

int countAt(const Json &object, const char *key)
{
    const Json *list = listAt(object, key);
    // A missing or non-array list counts as 0, which `counted` writes in the singular.
    return list ? static_cast<int>(list->size()) : 0;
}

// The texts under `key` of the list's entries that are objects holding one.
QStringList textsOfEntries(const Json &object, const char *listKey, const char *key)
{
    // Entries that are not objects, or that lack a text under `key`, are skipped rather than shown
    // as blanks.
    QStringList texts;
    if (const Json *list = listAt(object, listKey)) {
        for (const Json &entry : *list) {
            if (const auto text = textAt(entry, key)) texts.append(*text);
        }
    }
    return texts;
}

QString plural(int count)
{
    // Follows the French rule: 0 and 1 stay singular, and only 2 or more take the "s".
    return count >= 2 ? QStringLiteral("s") : QString();
}

// "3 rubriques", "1 document", "0 personne", "20 000 documents".
QString counted(int count, const QString &noun)
{
    // The number goes through frenchInteger, while the noun gets only the plural "s".
    return frenchInteger(count) + QLatin1Char(' ') + noun + plural(count);
}

QString orEmpty(const std::optional<QString> &text)
{
    // Missing text becomes the empty string, so a title built from it may end on a bare separator.
    return text.value_or(QString());
}

QString orFallback(const std::optional<QString> &text, const QString &fallback)
{
    // Unlike orEmpty, an empty text also falls back here; for example, a rawType of "" still gives
    // "type inconnu".
    return text && !text->isEmpty() ? *text : fallback;
}

QString withDetail(const QString &title, const std::optional<QString> &detail)
{
    // The dash is added only when a detail is present.
    return detail ? title + QStringLiteral(" — ") + *detail : title;
}

// The flat kind of an info module, round or not; only called on info modules.
KindId infoBase(const PlaylistItem &item)
{
    // A round module whose kind has a flat form is read as that flat kind, so round and flat
    // versions share the worldClock, birthdays and finance branches.
    const ItemKind *kind = ItemKind::of(item);
    if (kind && kind->flatForm) return kind->flatForm()->id;
    // With no kind at all, the item is treated as finance.
    return kind ? kind->id : KindId::finance;
}

// A board that cannot be read is still named as a board, with nothing in it. Only its summary is
// read: a tile of a board of thousands of documents is drawn with the programme.
LegalBoardConfig::Summary readableBoard(const PlaylistItem &item)
{
    // Only JsonTypeError is caught; any other exception from summaryOf still reaches the caller.
    try {
        return LegalBoardConfig::summaryOf(item);
    } catch (const JsonTypeError &) {
        // The default-constructed summary has an empty commune name, so the title is the bare kind
        // name.
        return {};
    }
}

QString legalBoardTitle(const LegalBoardConfig::Summary &board, const QString &name)
{
    const QString commune = board.communeName.trimmed();
    // A commune of only spaces counts as none, so no " — " is appended.
    return commune.isEmpty() ? name : name + QStringLiteral(" — ") + commune;
}

QString legalBoardSubtitle(const LegalBoardConfig::Summary &board)
{
    return counted(board.rubricCount, QStringLiteral("rubrique")) + QStringLiteral(" · ") +
           counted(board.documentCount, QStringLiteral("document"));
}

// The first non-blank text among the round settings' keys that name a round module of `kind`.
std::optional<QString> roundDetail(KindId kind, const Json &settings)
{
    using K = KindId;
    // Keys are tried in the listed order, and the first non-blank one wins. For roundBrand, "ring"
    // is shown when set, and "label" only otherwise. Kinds missing from this table give no detail.
    static const std::pair<K, QList<const char *>> keys[] = {
        {K::roundCountdown, {"title"}},       {K::roundKpi, {"title"}},
        {K::roundReviews, {"name"}},          {K::roundQr, {"top"}},
        {K::roundMessage, {"big"}},           {K::roundBrand, {"ring", "label"}},
        {K::roundStock, {"label", "symbol"}},
    };
    for (const auto &[named, candidates] : keys) {
        if (named != kind) continue;
        for (const char *key : candidates) {
            if (auto text = nonBlankAt(settings, key)) return text;
        }
    }
    return std::nullopt;
}

QString roundTitle(const PlaylistItem &item, const ItemKind &kind)
{
    const Json round = RoundItem::roundConfig(item);
    const QString name = kind.titleText();
    // Any style other than exactly "digital", including a missing one, is described as hands
    // ("aiguilles").
    if (kind.id == KindId::roundClock) {
        return name + (isTextEqual(round, "style", "digital") ? QStringLiteral(" — chiffres")
                                                              : QStringLiteral(" — aiguilles"));
    }
    if (kind.id == KindId::roundWeather) {
        // Only the text before the first comma is kept, so "Lyon, France" becomes "Lyon". A
        // missing city leaves just the kind name.
        const QString city =
            orEmpty(textAt(round, "city")).section(QLatin1Char(','), 0, 0).trimmed();
        return city.isEmpty() ? name : name + QStringLiteral(" — ") + city;
    }
    return withDetail(name, roundDetail(kind.id, round));
}

QString backgroundSuffix(const PlaylistItem &item)
{
    // A local path counts even when empty, while a file name counts only when non-empty.
    const bool hasBackground = item.localFilePath.has_value() || !orEmpty(item.fileName).isEmpty();
    return hasBackground ? QStringLiteral(" — photo de fond") : QString();
}

QString afterLastSlash(const QString &path)
{
    // Without a slash, lastIndexOf gives -1, so mid(0) returns the whole text.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// "dd/MM/yyyy HH:mm" of an ISO 8601 date-time text, or "?".
QString roundDate(const Json &settings)
{
    const auto text = textAt(settings, "target");
    if (!text) return QStringLiteral("?");
    QString iso = text->trimmed();
    // A space between date and time is as common as the "T".
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' ')) iso[10] = QLatin1Char('T');
    const QDateTime when = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Both a missing target and an unparsable one give "?", so the subtitle still reads "jusqu’au
    // ?".
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("?");
}

QString roundSubtitle(const PlaylistItem &item, KindId kind)
{
    using K = KindId;
    const QString prefix = QStringLiteral("Pour écran rond · ");
    const Json round = RoundItem::roundConfig(item);
    switch (kind) {
    case K::roundClock:
        return prefix + QStringLiteral("heure de Paris en direct");
    case K::roundWeather:
        return prefix + QStringLiteral("mise à jour automatique par l'écran");
    case K::roundCountdown:
        // In daily mode, the target is shown as stored, with no date parsing. Any other mode,
        // missing included, is read as a date-time.
        if (isTextEqual(round, "mode", "daily"))
            return prefix + QStringLiteral("chaque jour à ") + orEmpty(textAt(round, "target"));
        return prefix + QStringLiteral("jusqu’au ") + roundDate(round);
    case K::roundKpi:
    case K::roundReviews:
    case K::roundStock:
        return prefix + QStringLiteral("mis à jour automatiquement par l'écran");
    case K::roundFinance: {
        // Currencies and crypto are counted together; with 1 currency and 2 crypto, this reads "3
        // monnaies, une par page".
        const int count = countAt(round, "currencies") + countAt(round, "crypto");
        return prefix + counted(count, QStringLiteral("monnaie")) +
               QStringLiteral(", une par page");
    }
    case K::roundHoroscope:
        return prefix + QStringLiteral("un signe par page, mis à jour chaque jour");
    case K::roundQr:
        return prefix + orEmpty(textAt(round, "url"));
    default:
        // Round kinds not listed here get the bare label, with no " · " separator.
        return QStringLiteral("Pour écran rond");
    }
}

// The modules, by the family of their kind.
QString moduleSubtitle(const PlaylistItem &item, const QDate &today)
{
    // An item with no known kind, or a media or slide kind, falls through to the fixed "not
    // editable" text.
    if (const ItemKind *kind = ItemKind::of(item)) {
        switch (kind->family) {
        case ItemFamily::legalBoard:
            return legalBoardSubtitle(readableBoard(item));
        case ItemFamily::info:
            return infoFamilySubtitle(item, today);
        case ItemFamily::service:
            return serviceSubtitle(item);
        case ItemFamily::round:
            return roundSubtitle(item, kind->id);
        case ItemFamily::media:
        case ItemFamily::slide:
            break;
        }
    }
    return QStringLiteral("Non modifiable dans cette version de l'appli");
}

// The subtitle of an item that has a theme, with the light one told.
QString withTheme(const PlaylistItem &item, const QString &subtitle)
{
    // Only the exact theme "light" is named; any other theme, or one on an item without theme
    // support, leaves the subtitle unchanged.
    return item.supportsTheme() && item.theme == QLatin1String("light")
               ? subtitle + QStringLiteral(" · thème clair")
               : subtitle;
}

QString kindSubtitle(const PlaylistItem &item, const QDate &today)
{
    // This suffix is appended to the live-data types below.
    const QString live = QStringLiteral(" (mise à jour automatique par l'écran)");
    switch (item.type) {
    case PlaylistItemType::image:
    case PlaylistItemType::video:
        // A local file is shown by its last path segment; otherwise the stored file name, possibly
        // empty, is shown.
        if (item.localFilePath) return afterLastSlash(*item.localFilePath);
        return orEmpty(item.fileName);
    case PlaylistItemType::text:
        // backgroundSuffix is only used as a test here, so both branches spell the full text.
        return backgroundSuffix(item).isEmpty() ? QStringLiteral("Texte")
                                                : QStringLiteral("Texte — photo de fond");
    case PlaylistItemType::clock:
        return QStringLiteral("Horloge");
    case PlaylistItemType::html:
        // A missing flag counts as not interactive, just like false. In the interactive case, the
        // seconds default to 15 when no duration is set.
        if (item.htmlInteractive != true) return orEmpty(item.url);
        return QStringLiteral("%1 — navigation libre, %2s sans contact")
            .arg(orEmpty(item.url))
            .arg(item.durationSec.value_or(15));
    case PlaylistItemType::weather:
        return QStringLiteral("Météo") + live;
    case PlaylistItemType::googleReviews:
        return QStringLiteral("Avis Google") + live;
    case PlaylistItemType::rss:
        return orEmpty(item.feedUrl);
    case PlaylistItemType::sncf:
        return QStringLiteral("Départs en direct") + live;
    case PlaylistItemType::sncfArrivals:
        return QStringLiteral("Arrivées en direct") + live;
    case PlaylistItemType::stock:
        return orEmpty(item.stockSymbol);
    case PlaylistItemType::calendar:
        return QStringLiteral("%1 événement(s)").arg(item.maxEvents.value_or(5)) + live;
    case PlaylistItemType::youtube: {
        const int count = item.youtubeVideoCount.value_or(1);
        // A missing count means 1, so only 2 or more gets the rotation wording.
        if (count > 1) return QStringLiteral("%1 dernières vidéos, en rotation").arg(count) + live;
        return QStringLiteral("Dernière vidéo") + live;
    }
    case PlaylistItemType::funeral:
        return orFallback(item.funeralHeaderText, QStringLiteral("Hommage")) +
               (item.funeralOccupancyEnabled == true ? QStringLiteral(" · libre / occupé")
                                                     : QString());
    case PlaylistItemType::countdown:
        // Any mode other than exactly "daily" is phrased as a target date ("Vers le").
        return (item.countdownMode == QLatin1String("daily") ? QStringLiteral("Chaque jour à ")
                                                             : QStringLiteral("Vers le ")) +
               orEmpty(item.countdownTarget) + backgroundSuffix(item);
    case PlaylistItemType::qrCode:
        return orEmpty(item.qrUrl) + backgroundSuffix(item);
    case PlaylistItemType::kpi:
        return QStringLiteral("Mise à jour automatique par l'écran");
    case PlaylistItemType::menu:
        return QStringLiteral("Jour (et service) actuel choisi automatiquement par l'écran");
    case PlaylistItemType::traffic:
        return QStringLiteral("Mise à jour automatique par l'écran (~30 min)");
    case PlaylistItemType::horoscope:
        return QStringLiteral("Les 12 signes, mis à jour automatiquement par l'écran");
    case PlaylistItemType::meetingRoom:
        return QStringLiteral("Statut + réservation en direct") + live;
    case PlaylistItemType::unknown:
        // An unknown type goes on to the family-based subtitles of the modules.
        break;
    }
    return moduleSubtitle(item, today);
}

} // namespace

QString titleOf(const PlaylistItem &item)
{
    const ItemKind *kind = ItemKind::of(item);
    if (!kind) {
        // With no kind, the title falls back to the raw type string, for example "Élément (xyz)".
        return QStringLiteral("Élément (%1)")
            .arg(orFallback(item.rawType, QStringLiteral("type inconnu")));
    }
    const QString name = kind->titleText();
    switch (kind->family) {
    case ItemFamily::legalBoard:
        // The four module families build their own titles; media and slide break out to the
        // per-type switch below.
        return legalBoardTitle(readableBoard(item), name);
    case ItemFamily::info:
        return infoFamilyTitle(item);
    case ItemFamily::service:
        return serviceTitle(item);
    case ItemFamily::round:
        return roundTitle(item, *kind);
    case ItemFamily::media:
    case ItemFamily::slide:
        break;
    }
    // The kind's name, then what tells this item apart.
    const auto dashed = [&name](const std::optional<QString> &label, const QString &fallback) {
        return name + QStringLiteral(" — ") + orFallback(label, fallback);
    };
    switch (item.type) {
    case PlaylistItemType::image:
    case PlaylistItemType::video:
    case PlaylistItemType::horoscope:
    case PlaylistItemType::unknown:
        return name;
    case PlaylistItemType::text:
        return orFallback(item.text, name);
    case PlaylistItemType::clock:
        // The clock format defaults to "HH:mm" when the item has none.
        return QStringLiteral("%1 (%2)").arg(name, item.format.value_or(QStringLiteral("HH:mm")));
    case PlaylistItemType::html:
        return item.htmlInteractive == true ? name + QStringLiteral(" tactile") : name;
    case PlaylistItemType::weather:
        return QStringLiteral("%1 (%2)").arg(name, orEmpty(item.city));
    case PlaylistItemType::googleReviews:
        // With no business name, the empty fallback leaves the title ending in " — ".
        return dashed(item.businessName, QString());
    case PlaylistItemType::rss:
        return dashed(item.feedLabel, QStringLiteral("RSS"));
    case PlaylistItemType::sncf:
    case PlaylistItemType::sncfArrivals:
        return dashed(item.stationLabel, QString());
    case PlaylistItemType::stock:
        return dashed(item.stockLabel, orEmpty(item.stockSymbol));
    case PlaylistItemType::calendar:
        return dashed(item.calendarLabel, orEmpty(item.calendarId));
    case PlaylistItemType::youtube:
        return dashed(item.youtubeChannelLabel, orEmpty(item.youtubeChannelId));
    case PlaylistItemType::funeral:
        // Passing no label puts the first name after the dash; the last name follows after a
        // space. trimmed drops the edge spaces, so a first name alone gives "Name — First".
        return (dashed({}, orEmpty(item.funeralFirstName)) + QLatin1Char(' ') +
                orEmpty(item.funeralLastName))
            .trimmed();
    case PlaylistItemType::countdown:
        return dashed({}, orEmpty(item.countdownLabel)).trimmed();
    case PlaylistItemType::qrCode:
        return dashed({}, orEmpty(item.qrLabel)).trimmed();
    case PlaylistItemType::kpi:
        return dashed(item.kpiLabel, QStringLiteral("Google Sheet"));
    case PlaylistItemType::menu:
        return dashed(item.menuLabel, QStringLiteral("Google Sheet"));
    case PlaylistItemType::traffic:
        // Both place labels may be empty, giving "Name —  → ".
        return QStringLiteral("%1 — %2 → %3")
            .arg(name, orEmpty(item.trafficOriginLabel), orEmpty(item.trafficDestinationLabel));
    case PlaylistItemType::meetingRoom:
        return dashed(item.meetingRoomLabel, orEmpty(item.meetingRoomCalendarId));
    }
    // Reached only for a type value that no case above names.
    return name;
}

QString subtitleOf(const PlaylistItem &item, const QDate &today)
{
    // The theme note is added after the kind-specific subtitle, so it always ends the line.
    return withTheme(item, kindSubtitle(item, today));
}

ItemTexts textsOf(const PlaylistItem &item, const QDate &today)
{
    const ItemKind *kind = ItemKind::of(item);
    // For a legal board, the summary is read once and shared by both lines, instead of being read
    // by titleOf and again by subtitleOf.
    if (kind && kind->family == ItemFamily::legalBoard) {
        const LegalBoardConfig::Summary board = readableBoard(item);
        return {legalBoardTitle(board, kind->titleText()),
                withTheme(item, legalBoardSubtitle(board))};
    }
    // Every other item gets exactly what the two separate calls return.
    return {titleOf(item), subtitleOf(item, today)};
}

// The service module's kind; the queue display's for any other item.
const ItemKind &serviceKind(const PlaylistItem &item)
{
    const ItemKind *kind = ItemKind::of(item);
    // Any item outside the service family is titled and summed up as a queue display.
    return kind && kind->family == ItemFamily::service ? *kind : ItemKind::of(KindId::queue);
}

QString serviceTitle(const PlaylistItem &item)
{
    const Json settings = ServiceItem::serviceConfig(item);
    const ItemKind &kind = serviceKind(item);
    const QString name = kind.titleText();
    switch (kind.id) {
    case KindId::availability: {
        // A non-blank "title" wins. Otherwise the "funeral" kind gives "Nos salons", and any other
        // kind gives the meeting-room wording. The room count comes last, in brackets.
        const QString shown = nonBlankAt(settings, "title")
                                  .value_or(isTextEqual(settings, "kind", "funeral")
                                                ? QStringLiteral("Nos salons")
                                                : QStringLiteral("Disponibilité des salles"));
        return QStringLiteral("%1 — %2 (%3)")
            .arg(name, shown, frenchInteger(countAt(settings, "rooms")));
    }
    case KindId::doorSign:
        return withDetail(name, nonBlankAt(settings, "name"));
    case KindId::canva: {
        const auto title = nonBlankAt(settings, "title");
        return title ? QStringLiteral("Canva · ") + *title : name;
    }
    case KindId::socialFeed:
        return withDetail(name, nonBlankAt(settings, "pageName"));
    case KindId::queueKiosk: {
        const auto server = settings.find("server");
        // "server" is looked up on settings of any shape. textAt then gives none unless it is an
        // object with a text "name", and an empty name also leaves the bare kind name.
        const auto room = server != settings.end() ? textAt(*server, "name") : std::nullopt;
        if (room && !room->isEmpty()) return name + QStringLiteral(" — salle d’attente : ") + *room;
        return name;
    }
    default: {
        // This covers the queue display: the letters of its queues, such as "A, B", follow the
        // kind name. With no letters, only the name is shown.
        const QStringList letters = textsOfEntries(settings, "queues", "letter");
        return withDetail(name, letters.isEmpty()
                                    ? std::nullopt
                                    : std::optional(letters.join(QStringLiteral(", "))));
    }
    }
}

QString serviceSubtitle(const PlaylistItem &item)
{
    const Json settings = ServiceItem::serviceConfig(item);
    const QString separator = QStringLiteral(" · ");
    const KindId kind = serviceKind(item).id;
    if (kind == KindId::availability) {
        // Only an explicit "funeral" kind gets the funeral-rooms wording; anything else describes
        // meeting rooms.
        return isTextEqual(settings, "kind", "funeral")
                   ? QStringLiteral(
                         "Salons funéraires · lus sur les écrans des salons, chaque minute")
                   : QStringLiteral("Salles de réunion · agendas lus par l'écran, chaque minute");
    }
    if (kind == KindId::socialFeed) {
        const int count = intAt(settings, "count").value_or(3);
        const int perPost = intAt(settings, "perPost").value_or(10);
        const auto source = nonBlankAt(settings, "source");
        QString sourceLabel = QStringLiteral("Facebook et Instagram");
        // Only these three exact source values narrow the label; any other value, or none, keeps
        // both networks.
        if (source == QLatin1String("facebook")) sourceLabel = QStringLiteral("Facebook");
        if (source == QLatin1String("instagram")) sourceLabel = QStringLiteral("Instagram");
        if (source == QLatin1String("tiktok")) sourceLabel = QStringLiteral("TikTok");
        QString videoLabel = QStringLiteral("vidéos en image");
        // Video playback is on unless explicitly false, and sound is added only when explicitly
        // true.
        if (boolAt(settings, "video") != false) {
            videoLabel = QStringLiteral("vidéos lues");
            if (boolAt(settings, "sound") == true) videoLabel += QStringLiteral(" avec le son");
        }
        // The same suffix pluralises both words: a count of 1 gives "1 dernière publication", and
        // 3 gives "3 dernières publications".
        const QString s = plural(count);
        return QStringLiteral("%1 · %2 dernière%3 publication%3 · %4 s chacune · %5 · mise à jour "
                              "toutes les heures")
            .arg(sourceLabel)
            .arg(count)
            .arg(s)
            .arg(perPost)
            .arg(videoLabel);
    }
    if (kind == KindId::canva) {
        QString content;
        if (nonBlankAt(settings, "kind") == QLatin1String("video")) {
            content = QStringLiteral("vidéo");
        } else {
            const Json *pages = listAt(settings, "pages");
            // The actual "pages" list wins over the stored "pageCount". A count of 0 or 1 is
            // described as a single image.
            const int count =
                pages ? static_cast<int>(pages->size()) : intAt(settings, "pageCount").value_or(0);
            content = count > 1 ? QStringLiteral("%1 pages · %2 s chacune")
                                      .arg(frenchInteger(count),
                                           frenchInteger(intAt(settings, "perPage").value_or(10)))
                                : QStringLiteral("image");
        }
        return content + separator +
               (boolAt(settings, "auto") == false
                    ? QStringLiteral("sans mise à jour automatique")
                    : QStringLiteral("mise à jour toutes les heures"));
    }
    if (kind == KindId::queueKiosk) {
        QStringList parts;
        // Both features are on unless explicitly switched off. With both off, the subtitle is
        // empty.
        if (boolAt(settings, "askName") != false) parts << QStringLiteral("prénom et nom demandés");
        if (boolAt(settings, "print") != false) parts << QStringLiteral("impression du ticket");
        return parts.join(separator);
    }
    if (kind == KindId::doorSign) {
        QStringList parts{
            nonBlankAt(settings, "role").value_or(QStringLiteral("Tablette tactile"))};
        if (nonBlankAt(settings, "calendarId")) {
            // A calendar is named only when a calendar id is set. Only "ms365" gives Microsoft
            // 365; any other provider, or none, is read as Google.
            parts << (nonBlankAt(settings, "provider") == QLatin1String("ms365")
                          ? QStringLiteral("agenda Microsoft 365")
                          : QStringLiteral("agenda Google"));
        }
        if (boolAt(settings, "presence") == true) parts << QStringLiteral("statut Teams");
        if (nonBlankAt(settings, "code")) parts << QStringLiteral("code pour changer l'état");
        return parts.join(separator);
    }
    // This is reached for the queue display and any other service kind, for example "2 guichets ·
    // appel depuis la fiche de l'écran".
    return counted(countAt(settings, "desks"), QStringLiteral("guichet")) +
           QStringLiteral(" · appel depuis la fiche de l'écran");
}

QString infoFamilyTitle(const PlaylistItem &item)
{
    const QString rawType = item.rawType.value_or(QString());
    // The base title comes from the raw type; the settings only add a detail after a dash.
    const QString title = infoModuleTitle(rawType);
    const Json settings = InfoItem::moduleConfig(item);
    const KindId base = infoBase(item);
    std::optional<QString> detail;
    if (base == KindId::worldClock) {
        // World-clock cities are listed by name in stored order, so entries without a name are
        // skipped.
        const QStringList names = textsOfEntries(settings, "cities", "name");
        if (!names.isEmpty()) detail = names.join(QStringLiteral(", "));
    } else if (base == KindId::birthdays) {
        // The people count is always given, so an empty list reads "0 personne".
        detail = counted(countAt(settings, "people"), QStringLiteral("personne"));
    } else if (base == KindId::finance) {
        detail = nonBlankAt(settings, "title");
    }
    return withDetail(title, detail);
}

QString infoFamilySubtitle(const PlaylistItem &item, const QDate &today)
{
    const bool round = RoundItem::isRoundModule(item);
    // Round modules share the flat modules' branches below, marked by this prefix.
    const QString prefix = round ? QStringLiteral("Pour écran rond · ") : QString();
    const Json settings = InfoItem::moduleConfig(item);
    const KindId base = infoBase(item);
    const QString separator = QStringLiteral(" · ");

    if (base == KindId::worldClock) {
        return prefix +
               (isTextEqual(settings, "style", "digital") ? QStringLiteral("heure en chiffres")
                                                          : QStringLiteral("aiguilles")) +
               QStringLiteral(" · heure de chaque ville calculée par l'écran");
    }
    if (base == KindId::dayInfo) {
        // Parts are on unless switched off explicitly.
        QStringList parts;
        if (boolAt(settings, "fete") != false) parts << QStringLiteral("fête du jour");
        // The éphéméride is left out on round screens even when switched on.
        if (!round && boolAt(settings, "ephemeride") != false)
            parts << QStringLiteral("éphéméride");
        if (boolAt(settings, "quote") != false) parts << QStringLiteral("citation");
        if (boolAt(settings, "fact") != false) parts << QStringLiteral("le saviez-vous ?");
        return prefix + parts.join(separator);
    }
    if (base == KindId::birthdays) {
        const Json *people = listAt(settings, "people");
        // A missing or non-array people list is treated like a list where no birthday was found.
        const auto next = people ? nextBirthday(*people, today) : std::nullopt;
        if (!next) return prefix + QStringLiteral("affiché le jour J seulement");
        // The date is formatted from the stored day and month, not from the clamped occurrence.
        return prefix + QStringLiteral("prochain : %1, %2 · sauté les autres jours")
                            .arg(next->name, frenchShortDayMonth(next->day, next->month));
    }
    if (base == KindId::finance) {
        QStringList parts;
        const std::pair<const char *, const char *> lists[] = {
            {"stocks", "titre"}, {"currencies", "devise"}, {"crypto", "crypto"}};
        for (const auto &[key, noun] : lists) {
            const int count = countAt(settings, key);
            // Only lists that are not empty are named: 2 stocks, no currencies and 1 crypto give
            // "2 titres · 1 crypto". This branch does not add the round prefix.
            if (count > 0) parts << counted(count, QString::fromUtf8(noun));
        }
        return parts.join(separator);
    }
    // Other info kinds get only the prefix, which is empty for a flat module.
    return prefix;
}

std::optional<NextBirthday> nextBirthday(const Json &people, const QDate &today)
{
    // An invalid `today` gives no result rather than distances from a null date.
    if (!people.is_array() || !today.isValid()) return std::nullopt;
    const auto occurrence = [](int year, int month, int day) {
        const QDate first(year, month, 1);
        // The day is clamped to the month's length, so day 31 of month 4 falls on the 30th, and
        // day 29 of month 2 falls on the 28th in a non-leap year.
        return QDate(year, month, qMin(day, first.daysInMonth()));
    };
    std::optional<NextBirthday> best;
    // Any birthday lies at most one year ahead, so every valid entry beats this starting distance.
    int bestDistance = 400;
    for (const Json &person : people) {
        const auto name = textAt(person, "name");
        const auto day = intAt(person, "day");
        const auto month = intAt(person, "month");
        if (!name || !day || !month) continue;
        // Out-of-range entries are skipped before a QDate is built from them.
        if (*month < 1 || *month > 12 || *day < 1 || *day > 31) continue;
        QDate next = occurrence(today.year(), *month, *day);
        // A birthday already past this year moves to next year: seen on 30 December, a 1 January
        // birthday is 2 days away.
        if (next < today) next = occurrence(today.year() + 1, *month, *day);
        // Calendar days: a day cut short by a clock change still counts as one.
        const int distance = static_cast<int>(today.daysTo(next));
        // The comparison is strict, so on equal distances the earlier entry is kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = NextBirthday{*name, *day, *month, distance};
        }
    }
    return best;
}

} // namespace vp
