// Child process of the store's crash test: upserts players "d1", "d2", ... into the store at the
// given path, one committed write after another, and prints the number of each player once its
// write has returned. It runs until it is killed.
#include "config/api_keys.h"
#include "platform/sqlite_preferences.h"
#include "platform/system_clock.h"
#include "services/storage/local_store.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) return 2;
    vp::SqlitePreferences preferences(QString::fromLocal8Bit(argv[1]));
    const vp::ApiKeys keys;
    const vp::SystemClock clock;
    vp::LocalStore store(preferences, keys, clock);
    for (int n = 1;; ++n) {
        vp::Device device{.id = QStringLiteral("d%1").arg(n),
                          .name = QStringLiteral("Écran %1").arg(n)};
        // The store finishes without waiting, so `written` is known when run() returns.
        bool written = false;
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await store.upsertDevice(std::move(device));
                written = true;
            } catch (...) {
            }
        };
        run();
        if (!written) return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
