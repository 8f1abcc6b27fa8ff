#pragma once

#include "support/fake_player.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace vp::bench {

// The tests' fake player on loopback, serving from a thread of its own as a player on the network
// would: writing its replies is not the work of the screen measured. Every call is carried out
// on that thread.
class PlayerThread
{
  public:
    PlayerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this] { m_player = std::make_unique<vp::test::FakePlayer>(); });
    }

    ~PlayerThread()
    {
        run([this] {
            m_player.reset();
            m_context.moveToThread(QCoreApplication::instance()->thread());
        });
        m_thread.quit();
        m_thread.wait();
    }

    // Changes the player on its thread; `change` runs before this returns.
    void with(const std::function<void(vp::test::FakePlayer &)> &change)
    {
        run([&] { change(*m_player); });
    }

    QString host() const { return m_player->host(); }
    int port()
    {
        int port = 0;
        run([&] { port = m_player->port(); });
        return port;
    }

  private:
    void run(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    std::unique_ptr<vp::test::FakePlayer> m_player;
};

} // namespace vp::bench
