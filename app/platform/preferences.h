#pragma once

#include "utils/user_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vp {

// A failure of the preferences store itself (disk full, database locked for too long, file that
// is not a database). Its text is a French sentence for the user.
class PreferencesError : public UserError
{
  public:
    // What the start of the program can do about it: a damaged store may be set aside and a new
    // one started; a read-only one only needs to be said.
    enum class Problem { Other, Damaged, ReadOnly };

    explicit PreferencesError(const QString &message, Problem problem = Problem::Other)
        : UserError(message), m_problem(problem)
    {}

    Problem problem() const { return m_problem; }

  private:
    Problem m_problem;
};

// The key-value store of the application's settings and lists. A key holds either one text or one
// list of texts; asking for the other kind gives no value. Every call fails with a
// PreferencesError when the store cannot be read or written.
class Preferences
{
  public:
    virtual ~Preferences() = default;

    virtual std::optional<QString> getString(const QString &key) = 0;
    // The text of `key` in UTF-8. A store that keeps UTF-8 gives it as stored, so that a long
    // value is not held twice over (UTF-16 and UTF-8) while it is parsed.
    virtual std::optional<QByteArray> getUtf8(const QString &key)
    {
        const std::optional<QString> text = getString(key);
        if (!text) return std::nullopt;
        return text->toUtf8();
    }
    virtual void setString(const QString &key, const QString &value) = 0;

    virtual std::optional<QStringList> getStringList(const QString &key) = 0;
    virtual void setStringList(const QString &key, const QStringList &value) = 0;

    // Removing a key that is not stored does nothing.
    virtual void remove(const QString &key) = 0;

    // Reads the text of `key` (none when absent), hands it to `change` and stores what `change`
    // returns, as one step that no other writer (of this program or of another running copy) can
    // come between. `change` returning none leaves the key as it was; an exception thrown by
    // `change` leaves it as it was too and reaches the caller. Returns true when a value was
    // written. A key that holds a list fails with a PreferencesError.
    using Change = std::function<std::optional<QString>(const std::optional<QString> &current)>;
    virtual bool update(const QString &key, const Change &change) = 0;

    // Opens another connection to the same store, for the thread that calls open() and only
    // that one: a worker reads or writes a long value through it while the thread of this one
    // goes on. It holds what it opens with (the file's path), nothing of this object, and never
    // changes, so that a worker is handed it as a shared pointer to const.
    class WorkerOpener
    {
      public:
        virtual ~WorkerOpener() = default;
        virtual std::unique_ptr<Preferences> open() const = 0;
    };
    // Each store says whether it has one: none when it has not (then long work on the store
    // stays on the thread of this one).
    virtual std::shared_ptr<const WorkerOpener> openerForWorker() const = 0;

    // What the check at start needs of the file the program keeps its data in for a run: its
    // path, the failure met while opening it, whether it can only be read. Any other store (a
    // worker's connection, the tests' stores) gives an empty path and is not looked at further.
    virtual QString filePath() const { return {}; }
    virtual std::optional<PreferencesError> openFailure() const { return std::nullopt; }
    virtual bool isReadOnly() const { return false; }
    // A quick check of the whole store: the Damaged failure when it is damaged inside; none when
    // it is sound, or kept in no file.
    virtual std::optional<PreferencesError> checkIntegrity() { return std::nullopt; }
    // Moves the whole file aside, a new empty store taking its place at the same path, and
    // returns where the old file went. Fails with a PreferencesError, the store left as it was;
    // a store with an empty path has nothing to set aside and fails.
    virtual QString moveFileAside(const QDateTime &when)
    {
        Q_UNUSED(when);
        throw PreferencesError(QStringLiteral("Ces données ne sont pas gardées dans un fichier."));
    }
};

} // namespace vp
