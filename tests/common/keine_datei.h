#pragma once
// What stands at a path a user picks but is no file to load: a FIFO, a
// folder, a symbolic link to a device (/dev/zero, endless) and a symbolic
// link to itself (opening it fails with a loop). A loader must refuse each at
// once; one that opens a FIFO and waits for its writer, or reads a device,
// would hold the program for good. FifoWache ends such a wait (so a
// failing test fails instead of hanging) and says that it had to.
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lunqar::test {

enum class KeineDatei { Fifo, Ordner, Geraet, Schleife };
inline const std::vector<KeineDatei> KeineDateien = {KeineDatei::Fifo, KeineDatei::Ordner, KeineDatei::Geraet,
                                                     KeineDatei::Schleife};
// Whether the loader finds something there that is no file (a folder or a
// special file), and so says so; a loop of links cannot be opened at all.
inline bool istSonderdatei(KeineDatei art) { return art != KeineDatei::Schleife; }

const char* keineDateiName(KeineDatei art);
// Makes it at pfad; false when that failed.
bool keineDateiAnlegen(const QString& pfad, KeineDatei art);

// Once the scaled deadline has passed while the object lives, every FIFO of
// fifos is opened for writing and closed again, over and over, so a reader
// that waits in open() or read() goes on (it reads an empty file).
class FifoWache {
public:
    explicit FifoWache(QStringList fifos, int ms = 5000);
    ~FifoWache();
    FifoWache(const FifoWache&) = delete;
    FifoWache& operator=(const FifoWache&) = delete;
    // True when a reader was waiting and had to be woken.
    bool hatGeweckt() const { return geweckt_; }

private:
    QStringList fifos_;
    std::mutex m_;
    std::condition_variable cv_;
    bool ende_ = false;
    std::atomic<bool> geweckt_{false};
    std::thread faden_;
};

} // namespace lunqar::test
