/*
 * Makes the things that are no file at a path and names them for test output. FifoWache runs one
 * thread that sleeps until the deadline or until the destructor sets ende_. After the deadline it
 * opens each FIFO for writing once per round, every 20 ms, until ende_ is set.
 */
#include "common/keine_datei.h"

#include "common/test_support.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar::test {

const char* keineDateiName(KeineDatei art)
{
    switch (art) {
    case KeineDatei::Fifo: return "FIFO";
    case KeineDatei::Ordner: return "Ordner";
    case KeineDatei::Geraet: return "GeraeteLink";
    case KeineDatei::Schleife: return "Linkschleife";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

bool keineDateiAnlegen(const QString& pfad, KeineDatei art)
{
    switch (art) {
    case KeineDatei::Fifo: return ::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0;
    case KeineDatei::Ordner: return QDir().mkdir(pfad);
    case KeineDatei::Geraet: return QFile::link(QStringLiteral("/dev/zero"), pfad);
    // The link points at its own path, so following it never reaches a file.
    case KeineDatei::Schleife: return QFile::link(pfad, pfad);
    }
    return false;
}

FifoWache::FifoWache(QStringList fifos, int ms) : fifos_(std::move(fifos))
{
    const auto frist = std::chrono::milliseconds(test::frist(ms));
    faden_ = std::thread([this, frist] {
        std::unique_lock<std::mutex> l(m_);
        // True when the destructor ended the wait before the deadline; then no FIFO is touched.
        if (cv_.wait_for(l, frist, [this] { return ende_; }))
            return;
        while (!ende_) {
            for (const QString& f : fifos_) {
                // Succeeds only while a reader has the FIFO open (or waits
                // in its open): that reader then reads an end of file.
                const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    geweckt_ = true;
                }
            }
            // The mutex is released only while waiting, so the destructor can set ende_ between
            // rounds; each round holds the mutex during its opens.
            cv_.wait_for(l, std::chrono::milliseconds(20), [this] { return ende_; });
        }
    });
}

FifoWache::~FifoWache()
{
    {
        std::lock_guard<std::mutex> l(m_);
        // Set under the lock, so the thread cannot miss it between its check and its wait. The
        // join then waits until the thread has left its loop.
        ende_ = true;
    }
    cv_.notify_all();
    faden_.join();
}

} // namespace lunqar::test
