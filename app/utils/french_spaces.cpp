#include "utils/french_spaces.h"

namespace vp {

namespace {

// What follows a number as its unit or the thing it counts.
bool startsUnit(QChar c)
{
    return c.isLetter() || c == u'%' || c == u'€' || c == u'°';
}

bool keepsTogether(QChar before, QChar after)
{
    return before == u'«' || after == u'»' || before == u'×' || after == u'×' ||
           (before.isDigit() && startsUnit(after));
}

} // namespace

QString withNonBreakingSpaces(const QString &text)
{
    QString shown = text;
    // A space at either end has nothing on one side to keep it with.
    for (qsizetype i = 1; i + 1 < shown.size(); ++i) {
        if (shown[i] == u' ' && keepsTogether(shown[i - 1], shown[i + 1])) {
            shown[i] = QChar(kNoBreakSpace);
        }
    }
    return shown;
}

} // namespace vp
