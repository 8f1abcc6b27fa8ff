#include "utils/fold_for_search.h"

#include <iterator>

namespace vp {

namespace {

constexpr char16_t kAccented[] = u"àâäáãåçéèêëíìîïñóòôöõúùûüýÿœæ";
constexpr char16_t kBare[] = u"aaaaaaceeeeiiiinooooouuuuyyoa";
static_assert(std::size(kAccented) == std::size(kBare));

char16_t bareLetter(char16_t c)
{
    for (std::size_t i = 0; i + 1 < std::size(kAccented); ++i) {
        if (kAccented[i] == c) {
            return kBare[i];
        }
    }
    return c;
}

// The blanks a pasted or typed name may carry, no-break and zero-width ones included. Unicode's
// other "space" characters (U+0085, U+180E…) are left alone on purpose: names never hold them.
bool isBlank(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool separatesWords(char16_t c)
{
    return isBlank(c) || c == u'\'' || c == u'\u2019' || c == u'-';
}

} // namespace

QString foldForSearch(const QString &text)
{
    const QString lower = text.toLower();
    QString folded;
    folded.reserve(lower.size());
    bool inSeparator = false;
    for (const QChar qc : lower) {
        const char16_t c = qc.unicode();
        if (separatesWords(c)) {
            if (!inSeparator) {
                folded.append(u' ');
            }
            inSeparator = true;
            continue;
        }
        inSeparator = false;
        folded.append(QChar(bareLetter(c)));
    }
    // Every blank left is a single space now, so trimming spaces is trimming all blanks.
    qsizetype begin = 0;
    qsizetype end = folded.size();
    while (begin < end && folded[begin] == u' ') {
        ++begin;
    }
    while (end > begin && folded[end - 1] == u' ') {
        --end;
    }
    return folded.mid(begin, end - begin);
}

} // namespace vp
