#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace vp {

class Clock;
class LocalStore;
class Preferences;

// What the start found wrong with the stored data: one finding at most, for the one alert of
// the start, and the way out it offers. Nothing here changes the store until setAside() is
// called, and setAside() deletes nothing.
struct StoreCheck
{
    enum class Problem {
        None,
        Unavailable,     // the database cannot be opened at all
        ReadOnly,        // it can be read, but nothing can be saved
        Damaged,         // the database file is damaged (or is not a database)
        UnreadableLists, // the database is sound but some lists cannot be read
    };

    Problem problem = Problem::None;
    // The alert's French text: what is wrong and, when offered, what setting aside will do.
    QString message;
    // The keys of the unreadable lists (UnreadableLists only).
    QStringList unreadableKeys;

    bool offersSetAside() const
    {
        return problem == Problem::Damaged || problem == Problem::UnreadableLists;
    }

    // Looks at the store. `preferences` is the one `store` uses; only preferences kept in a file
    // can be found damaged or read-only, and have its lists set aside (beside its file). The file
    // is checked and its lists read and parsed on a worker thread, through the connection the
    // preferences give a worker (Preferences::openerForWorker), the long part with a large store;
    // with other preferences only the parsing is. Neither store is used once that has started.
    static QCoro::Task<StoreCheck> run(Preferences &preferences, LocalStore &store);

    // Sets aside what the check found: the whole database file for Damaged, each unreadable
    // list for UnreadableLists, the clock giving the time in the names. Returns the French
    // sentence saying where the data went. Fails with a UserError, the data left as it was.
    QString setAside(Preferences &preferences, LocalStore &store, const Clock &clock) const;
};

} // namespace vp
