#pragma once

// Preferences in memory that give the store's worker a connection of its own, as the program's
// database does, and whose reads through such a connection wait while the test holds them: a
// test sees what a screen shows while the store is being read, then lets the read end.
//
//     auto reads = std::make_shared<test::HeldReads>();
//     FakeServicesOptions options;
//     options.makePreferences = test::heldPreferencesOn(reads);
//     reads->hold(); /* press, expectShowsReading(button) */ reads->release();

#include "platform/preferences.h"
#include "support/memory_preferences.h"
#include "support/qstring_printers.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/spinner.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace vp::test {

// The values every connection shares, and the hold on the workers' reads.
class HeldReads
{
  public:
    // Reads through a worker's connection wait from now on, until release().
    void hold()
    {
        QMutexLocker lock(&m_mutex);
        m_held = true;
    }
    void release()
    {
        QMutexLocker lock(&m_mutex);
        m_held = false;
        m_released.wakeAll();
    }
    // Reads waiting now.
    int waiting() const
    {
        QMutexLocker lock(&m_mutex);
        return m_waiting;
    }

  private:
    friend class HeldPreferences;

    // Runs `call` on the values; first waits while held when `worker`.
    template <typename Call> auto with(bool worker, Call call)
    {
        QMutexLocker lock(&m_mutex);
        if (worker) {
            ++m_waiting;
            while (m_held)
                m_released.wait(&m_mutex);
            --m_waiting;
        }
        return call(m_values);
    }

    mutable QMutex m_mutex;
    QWaitCondition m_released;
    bool m_held = false;
    int m_waiting = 0;
    MemoryPreferences m_values;
};

class HeldPreferences final : public Preferences
{
  public:
    explicit HeldPreferences(std::shared_ptr<HeldReads> reads, bool worker = false)
        : m_reads(std::move(reads)), m_worker(worker)
    {}

    std::optional<QString> getString(const QString &key) override
    {
        return m_reads->with(m_worker, [&](Preferences &p) { return p.getString(key); });
    }
    void setString(const QString &key, const QString &value) override
    {
        m_reads->with(false, [&](Preferences &p) { p.setString(key, value); });
    }
    std::optional<QStringList> getStringList(const QString &key) override
    {
        return m_reads->with(m_worker, [&](Preferences &p) { return p.getStringList(key); });
    }
    void setStringList(const QString &key, const QStringList &value) override
    {
        m_reads->with(false, [&](Preferences &p) { p.setStringList(key, value); });
    }
    void remove(const QString &key) override
    {
        m_reads->with(false, [&](Preferences &p) { p.remove(key); });
    }
    bool update(const QString &key, const Change &change) override
    {
        return m_reads->with(false, [&](Preferences &p) { return p.update(key, change); });
    }
    std::shared_ptr<const WorkerOpener> openerForWorker() const override
    {
        return std::make_shared<const Opener>(m_reads);
    }

  private:
    // A worker's connection to the same values, whose reads wait while held.
    class Opener final : public WorkerOpener
    {
      public:
        explicit Opener(std::shared_ptr<HeldReads> reads) : m_reads(std::move(reads)) {}
        std::unique_ptr<Preferences> open() const override
        {
            return std::make_unique<HeldPreferences>(m_reads, true);
        }

      private:
        const std::shared_ptr<HeldReads> m_reads;
    };

    std::shared_ptr<HeldReads> m_reads;
    bool m_worker;
};

// Makes preferences on `reads`: as FakeServicesOptions::makePreferences, or called for a store
// of the test's own.
inline std::function<std::unique_ptr<Preferences>()>
heldPreferencesOn(std::shared_ptr<HeldReads> reads)
{
    return [reads = std::move(reads)] { return std::make_unique<HeldPreferences>(reads); };
}

// `button` shows that the store is being read: disabled, "Lecture…" beside a turning arc.
inline void expectShowsReading(QPushButton *button)
{
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(isButtonBusy(button));
    auto *text = button->findChild<QLabel *>(QStringLiteral("busyText"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("Lecture…"));
    auto *arc = button->findChild<Spinner *>();
    ASSERT_TRUE(arc);
    EXPECT_TRUE(arc->isVisible());
}

} // namespace vp::test
