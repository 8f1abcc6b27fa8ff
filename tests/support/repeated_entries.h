#pragma once

// Parts of a JSON reply written as text, for replies that list many times more entries than a
// player sends, in every shape a parse must bound.

#include <QByteArray>

namespace vp::test {

// `count` times `entry`, comma-separated: repeated("{}", 3) gives {},{},{}.
inline QByteArray repeated(const QByteArray &entry, qsizetype count)
{
    QByteArray text;
    text.reserve((entry.size() + 1) * count);
    for (qsizetype i = 0; i < count; ++i) {
        if (i) text += ',';
        text += entry;
    }
    return text;
}

// `count` keys "Q0", "Q1"… each of the value `value`, comma-separated: numberedKeys(2, "3")
// gives "Q0":3,"Q1":3.
inline QByteArray numberedKeys(qsizetype count, const QByteArray &value)
{
    QByteArray text;
    text.reserve((value.size() + 10) * count);
    for (qsizetype i = 0; i < count; ++i) {
        if (i) text += ',';
        text.append("\"Q").append(QByteArray::number(i)).append("\":").append(value);
    }
    return text;
}

} // namespace vp::test
