/*
 * Prepares outside text for display: it strips invisible control and format characters and cuts
 * the text to a length with an ellipsis. `withoutInvisibleControls` walks code points, pairing
 * surrogates, and keeps or drops each one by category. `cutWithEllipsis` picks a cut point that
 * avoids splitting a word or a surrogate pair. `shownFromOutside` chains the two and bounds the
 * input it reads first.
 */
#include "utils/outside_text.h"

namespace vp {
namespace {

bool isKeptFormatCharacter(char32_t c)
{
    return c == 0x200C || c == 0x200D;
}

} // namespace

QString withoutInvisibleControls(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        // A surrogate is combined only when a valid pair follows. A lone surrogate is taken with
        // width 1, and its category is not one that is dropped, so it stays.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            width = 2;
        }
        const QChar::Category category = QChar::category(c);
        if (c == u'\n') {
            shown += u'\n';
        } else if (c == u'\t') {
            shown += u' ';
        } else if (category == QChar::Other_Control ||
                   (category == QChar::Other_Format && !isKeptFormatCharacter(c)) || c == 0x2028 ||
                   c == 0x2029) {
            // dropped
        } else {
            // Copies the original code units, so a pair is carried as its two halves.
            shown += text.mid(i, width);
        }
        i += width;
    }
    return shown;
}

QString cutWithEllipsis(QStringView text, qsizetype maxLength)
{
    if (text.size() <= maxLength) return text.toString();
    // With room for one character only the ellipsis fits, and with none the result is empty.
    if (maxLength <= 1) return maxLength == 1 ? QStringLiteral("…") : QString();
    qsizetype cut = maxLength - 1;
    // If the cut falls on the low half of a pair, it moves back one so the pair is dropped whole
    // rather than split.
    if (QChar::isLowSurrogate(text[cut].unicode())) --cut;
    // Example: maxLength 21 gives cut 20 and earliest 16, so a blank at index 17 to 20 becomes the
    // cut. With no blank there, the text is cut at 20 mid-word.
    const qsizetype earliest = cut - std::max<qsizetype>(1, cut / 5);
    for (qsizetype i = cut; i > earliest && i > 0; --i) {
        if (text[i].isSpace()) {
            cut = i;
            break;
        }
    }
    QStringView kept = text.left(cut);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept.toString() + u'…';
}

QString shownFromOutside(QStringView text, qsizetype maxLength)
{
    // Only the beginning of a text of megabytes is looked at, with room for the controls that
    // are dropped; a text made mostly of them is cut sooner.
    const qsizetype looked = maxLength * 4;
    if (text.size() <= looked) return cutWithEllipsis(withoutInvisibleControls(text), maxLength);
    // The added ellipsis makes a read that was cut short end with "…", even when removing controls
    // left the text short enough to fit.
    return cutWithEllipsis(withoutInvisibleControls(text.left(looked)) + u'…', maxLength);
}

} // namespace vp
