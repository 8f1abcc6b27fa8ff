#pragma once

#include "models/rss_preset.h"

#include <QList>
#include <QString>

namespace vp {

// What the legal board derives from the commune's name as the user typed it.
struct LegalPlace
{
    // The name without a leading "Ville de", "Mairie d'", "Commune des", "Village du"… (any case,
    // straight or typographic apostrophe), trimmed. Only a prefix at the very start goes: "La
    // mairie de Valbrune" stays as typed.
    static QString name(const QString &commune);
    // Lower-case ASCII letters and digits with "-" between the words: "Le Pré-Noël" gives
    // "le-pre-noel". Letters that the folding does not cover become separators.
    static QString slug(const QString &text);
    // "<name>,FR", the form the weather lookup takes; empty for an empty name.
    static QString weatherCity(const QString &commune);
    // The feeds offered for the ticker: the commune's own, the regional daily's, the national
    // ones, then the ready-made feeds; each address once, under its first label.
    static QList<RssPreset> feeds(const QString &commune);
    // `text` as a query value: "+" for a space, ASCII letters, digits and "-._~" as they are,
    // every other byte of its UTF-8 form percent-encoded.
    static QString queryComponent(const QString &text);
};

} // namespace vp
