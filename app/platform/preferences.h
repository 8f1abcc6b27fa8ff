#pragma once

#include "utils/user_error.h"

#include <QString>
#include <QStringList>

#include <functional>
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
};

} // namespace vp
