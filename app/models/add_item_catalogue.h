#pragma once

#include "models/item_kind.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

// One line of the add sheet, as the kind's row of the table of kinds gives it.
struct AddItemEntry
{
    KindId kind = KindId::media;
    // A Material Icons name.
    QString icon{};
    QString label{};
    QString subtitle{};
    // Shows the "nouveau" tag.
    bool isNew = false;
};

// One category of the add sheet, with its entries in the order shown.
struct AddItemCategory
{
    QString key{};
    QString icon{};
    QString title{};
    QList<AddItemEntry> entries{};
};

// The data behind the add sheet: the two catalogues (every kind made for ordinary screens, and
// the modules drawn for a round screen with photos and videos), the category colours and the
// search.
class AddItemCatalogue
{
  public:
    // Nine categories.
    static const QList<AddItemCategory> &rectangular();
    // "round" then "media"; built at its first use.
    static const QList<AddItemCategory> &round();
    static const QList<AddItemCategory> &of(bool roundScreen)
    {
        return roundScreen ? round() : rectangular();
    }

    // The colour of a category key; a key without one takes the fallback.
    static QColor categoryColor(const QString &key);
    // The colour of the first category of `catalogue` that lists `kind`; the fallback when
    // none does.
    static QColor colorOf(const QList<AddItemCategory> &catalogue, KindId kind);
    static constexpr QRgb kFallbackColor = 0xFF2C5D8A;

    // Lower case without the accents of French ("œ" counts as "o"), so "meteo" finds "Météo".
    static QString fold(const QString &text);

    // The entries whose label, subtitle or category title holds the folded, trimmed `query`,
    // each kind once at its first match, in catalogue order. A blank query matches nothing:
    // the sheet shows its categories instead.
    static QList<AddItemEntry> matches(const QList<AddItemCategory> &catalogue,
                                       const QString &query);
};

} // namespace vp
