/*
 * Holds preferences in a hash where each key maps to either a text or a text list. Every call
 * first runs check, so once `failure` is set each later call throws PreferencesError with that
 * message before it reads or changes anything. Reading a key as the wrong kind answers nullopt, as
 * if the key were absent.
 */
#pragma once

#include "platform/preferences.h"

#include <QHash>

#include <variant>

namespace vp::test {

// Preferences held in memory. Set `failure` to make every later call fail with that message, as
// a full disk or a locked database would.
class MemoryPreferences final : public Preferences
{
  public:
    std::optional<QString> failure;
    // Counts stored values only: setString, setStringList and an update whose change returns a
    // value; remove is not counted.
    int writeCount = 0;

    std::optional<QString> getString(const QString &key) override
    {
        check();
        const auto it = m_values.constFind(key);
        if (it == m_values.cend() || !std::holds_alternative<QString>(*it)) return std::nullopt;
        return std::get<QString>(*it);
    }
    void setString(const QString &key, const QString &value) override
    {
        check();
        ++writeCount;
        m_values.insert(key, value);
    }
    std::optional<QStringList> getStringList(const QString &key) override
    {
        check();
        const auto it = m_values.constFind(key);
        if (it == m_values.cend() || !std::holds_alternative<QStringList>(*it)) {
            return std::nullopt;
        }
        return std::get<QStringList>(*it);
    }
    void setStringList(const QString &key, const QStringList &value) override
    {
        check();
        ++writeCount;
        m_values.insert(key, value);
    }
    void remove(const QString &key) override
    {
        check();
        m_values.remove(key);
    }
    // Held by this object alone: no other connection to it exists.
    std::shared_ptr<const WorkerOpener> openerForWorker() const override { return nullptr; }
    bool update(const QString &key, const Change &change) override
    {
        check();
        const auto it = m_values.constFind(key);
        // A key that holds a list makes update throw; an absent key passes nullopt to `change`.
        if (it != m_values.cend() && !std::holds_alternative<QString>(*it)) {
            throw PreferencesError(QStringLiteral("« %1 » ne contient pas un texte.").arg(key));
        }
        const auto next =
            change(it == m_values.cend() ? std::nullopt : std::optional(std::get<QString>(*it)));
        if (next) {
            ++writeCount;
            m_values.insert(key, *next);
        }
        // True only when `change` returned a text and it was stored.
        return next.has_value();
    }

  private:
    void check() const
    {
        if (failure) throw PreferencesError(*failure);
    }

    QHash<QString, std::variant<QString, QStringList>> m_values;
};

} // namespace vp::test
