#pragma once

#include <QList>
#include <QString>

namespace vp {

// A news feed offered ready-made by the news-feed item, the overlay's ticker and the legal board.
struct RssPreset
{
    QString label;
    QString url;

    bool operator==(const RssPreset &) const = default;
};

// The ready-made feeds in the order they are offered. Every address differs from the others:
// the dialogs find the preset of a stored address by exact comparison.
const QList<RssPreset> &rssPresets();

} // namespace vp
