/*
 * Builds the add sheet's two catalogues from the table of kinds, gives each category its colour
 * and searches entries by folded text. Each category gathers the offered kinds shelved under its
 * key and sorts them by shelf rank. On a round screen, only kinds marked round are kept. Both
 * catalogues are built on their first call and then shared by reference.
 */
#include "models/add_item_catalogue.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace vp {

namespace {

using namespace Qt::StringLiterals;

// The add sheet's line of an offered kind.
AddItemEntry entry(const ItemKind &kind)
{
    // An entry without its own label falls back to the kind's title; the icon is read as Latin-1
    // and the texts as UTF-8.
    return {kind.id, QString::fromLatin1(kind.entry.icon),
            QString::fromUtf8(kind.entry.label ? kind.entry.label : kind.title),
            QString::fromUtf8(kind.entry.subtitle), kind.entry.isNew};
}

// A category with the offered kinds shelved under `key`, by their rank; on the round screen only
// those that fit it.
AddItemCategory category(const char *key, const char *icon, const char *title, bool roundScreen)
{
    QList<const ItemKind *> shelved;
    for (const ItemKind &kind : ItemKind::all()) {
        // The null check must come first, because strcmp needs both pointers set; a kind with no
        // shelf category is never listed.
        if (kind.isOffered() && kind.shelf.category && std::strcmp(kind.shelf.category, key) == 0 &&
            (!roundScreen || kind.round))
            shelved.append(&kind);
    }
    // stable_sort keeps table order among kinds of equal rank.
    std::stable_sort(shelved.begin(), shelved.end(), [](const ItemKind *a, const ItemKind *b) {
        return a->shelf.rank < b->shelf.rank;
    });
    AddItemCategory built{
        QString::fromLatin1(key), QString::fromLatin1(icon), QString::fromUtf8(title), {}};
    for (const ItemKind *kind : shelved)
        built.entries.append(entry(*kind));
    return built;
}

QList<AddItemCategory> buildRectangular()
{
    // A kind shelved only under a key absent from this list, such as "round", never appears in
    // this catalogue.
    return {
        category("media", "perm_media", "Photos et vidéos", false),
        category("info", "info", "Infos pratiques", false),
        category("business", "business_center", "Entreprise et divers", false),
        category("news", "newspaper", "Actualités et finance", false),
        category("social", "forum", "Avis et réseaux sociaux", false),
        category("transport", "train", "Transports", false),
        category("shop", "restaurant", "Restauration", false),
        category("public", "account_balance", "Collectivités et services", false),
        category("funeral", "local_florist", "Funéraire", false),
    };
}

QList<AddItemCategory> buildRound()
{
    return {
        category("round", "radio_button_unchecked", "Écran rond", true),
        category("media", "perm_media", "Photos et vidéos", true),
    };
}

} // namespace

const QList<AddItemCategory> &AddItemCatalogue::rectangular()
{
    // Function-local static, initialised once on first call even if that call comes from several
    // threads at once; the returned reference stays valid for the program's life.
    static const QList<AddItemCategory> catalogue = buildRectangular();
    return catalogue;
}

const QList<AddItemCategory> &AddItemCatalogue::round()
{
    static const QList<AddItemCategory> catalogue = buildRound();
    return catalogue;
}

QColor AddItemCatalogue::categoryColor(const QString &key)
{
    static const QHash<QString, QRgb> colors = {
        {u"media"_s, 0xFFE85D75},   {u"info"_s, 0xFFF29D38},      {u"news"_s, 0xFF2E9E6A},
        {u"social"_s, 0xFFE0A100},  {u"transport"_s, 0xFF2F8FD8}, {u"business"_s, 0xFF6B5CE7},
        {u"shop"_s, 0xFFE8673B},    {u"public"_s, 0xFF2C5D8A},    {u"round"_s, 0xFF14324F},
        {u"funeral"_s, 0xFF7A6A8E},
    };
    // Unknown keys take kFallbackColor, which is the same colour as "public".
    return QColor::fromRgba(colors.value(key, kFallbackColor));
}

QColor AddItemCatalogue::colorOf(const QList<AddItemCategory> &catalogue, KindId kind)
{
    for (const AddItemCategory &category : catalogue) {
        for (const AddItemEntry &item : category.entries) {
            // A kind listed under two categories takes the colour of the first one in catalogue
            // order.
            if (item.kind == kind) return categoryColor(category.key);
        }
    }
    return QColor::fromRgba(kFallbackColor);
}

QString AddItemCatalogue::fold(const QString &text)
{
    // The two strings pair by position and both hold 20 characters, so any index found in from is
    // valid in to.
    static const QString from = u"àâäáçéèêëîïíôöóùûüúœ"_s;
    static const QString to = u"aaaaceeeeiiiooouuuuo"_s;
    // Lower case comes first because the table holds only lower-case letters: "É" becomes "é" and
    // then "e".
    QString folded = text.toLower();
    for (QChar &c : folded) {
        const qsizetype at = from.indexOf(c);
        // Exactly one character replaces another, so "œ" becomes "o" rather than "oe", and "Météo"
        // folds to "meteo".
        if (at >= 0) c = to.at(at);
    }
    return folded;
}

QList<AddItemEntry> AddItemCatalogue::matches(const QList<AddItemCategory> &catalogue,
                                              const QString &query)
{
    const QString needle = fold(query.trimmed());
    QList<AddItemEntry> found;
    if (needle.isEmpty()) return found;
    QSet<KindId> seen;
    for (const AddItemCategory &category : catalogue) {
        // A title match brings in every entry of that category: "transports" lists every kind
        // shelved under Transports.
        const bool titleMatches = fold(category.title).contains(needle);
        for (const AddItemEntry &item : category.entries) {
            // seen stops a kind already found in an earlier category from being listed twice.
            if (seen.contains(item.kind)) continue;
            if (titleMatches || fold(item.label).contains(needle) ||
                fold(item.subtitle).contains(needle)) {
                seen.insert(item.kind);
                found.append(item);
            }
        }
    }
    return found;
}

} // namespace vp
