#pragma once

#include "utils/outside_text.h"

#include <QString>

namespace vp {

// What the social screens show of the names that the linked accounts and the maker's service
// send (Pages, Instagram and TikTok accounts, Canva designs): one line's worth, without the
// invisible characters that would turn the text around or hide part of it.
inline QString shownName(const QString &name)
{
    return shownFromOutside(name, 120);
}

// The same for a sentence from the service: an error, a publication's detail.
inline QString shownMessage(const QString &text)
{
    return shownFromOutside(text, 600);
}

} // namespace vp
