#include "core/ui/zeichenfaeden.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace lunqar::ui {

void ZeichenfaedenVorhalten()
{
    static bool vorgehalten = false;
    if (vorgehalten)
        return;
    vorgehalten = true;
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int n = pool->maxThreadCount();
    // Each task holds its thread until every one has started, so that each
    // runs on a thread of its own; the last to start lets them all go. The
    // wait is the pool's threads', never the caller's, and ends after a few
    // seconds should a thread not come (the system refused it), so the pool
    // is not held.
    auto gestartet = std::make_shared<std::atomic<int>>(0);
    auto los = std::make_shared<QSemaphore>();
    for (int i = 0; i < n; ++i)
        pool->start([gestartet, los, n] {
            if (gestartet->fetch_add(1) + 1 == n)
                los->release(n);
            los->tryAcquire(1, 5000);
        });
}

} // namespace lunqar::ui
