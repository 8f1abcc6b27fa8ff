#pragma once

#include <QCoreApplication>
#include <QObject>

#include <utility>

namespace vp::test {

// The parent of what a test helper leaves running on its case's behalf, such as an answer to a
// dialog that may open: the test main deletes it when the case ends, so that nothing a case set
// up acts in the next case of the same process, over objects that are gone.
inline QObject *&caseScopeSlot()
{
    static QObject *scope = nullptr;
    return scope;
}

inline QObject *caseScope()
{
    QObject *&scope = caseScopeSlot();
    if (!scope) scope = new QObject(QCoreApplication::instance());
    return scope;
}

inline void endCaseScope()
{
    delete std::exchange(caseScopeSlot(), nullptr);
}

} // namespace vp::test
