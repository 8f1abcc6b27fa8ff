#pragma once

// Readable failures: GoogleTest shows QString values as their text instead of their bytes.
// Include it in every test that compares QStrings (or containers of them).

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

QT_END_NAMESPACE
