#pragma once

#include <QFont>

namespace vp {

// The fonts of the rows of the documents page, from the page's own: every row of the page is
// drawn, and measured, with these.
struct LegalRowFonts
{
    explicit LegalRowFonts(const QFont &base)
        : title(base), subtitle(sized(base, 12)), chip(sized(base, 11, QFont::Bold)),
          name(sized(base, 15, QFont::Bold)), subName(sized(base, 14, QFont::Bold)),
          toRemove(sized(base, 12, QFont::Bold)), count(sized(base, 12))
    {}

    static QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
    {
        font.setPixelSize(pixels);
        if (weight != QFont::Normal) font.setWeight(weight);
        return font;
    }

    QFont title;
    QFont subtitle;
    QFont chip;
    QFont name;
    QFont subName;
    QFont toRemove;
    QFont count;
};

} // namespace vp
