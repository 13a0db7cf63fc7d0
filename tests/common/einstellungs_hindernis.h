#pragma once
// What stands in the way of a settings write, for the tests: a mount that
// refuses the lock (or answers a held one as SMB does), and another process
// that holds it.
#include "common/test_support.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lunqar::test {

// While it lives, flock answers as a mount of the kind `art` does ("nfs": an
// exclusive lock on a descriptor not open for writing is refused; "enolck":
// every lock is; "smb": a lock another holds is refused with EACCES; "eio":
// every lock fails with an I/O error). Only in the test programs built with
// common/flock_naht.cpp.
class SperrNaht {
public:
    explicit SperrNaht(const char* art) { qputenv("LUNQAR_TEST_FLOCK", art); }
    ~SperrNaht() { qunsetenv("LUNQAR_TEST_FLOCK"); }
    SperrNaht(const SperrNaht&) = delete;
    SperrNaht& operator=(const SperrNaht&) = delete;
};

// Whether no process holds the lock on pfad now.
inline bool sperreFrei(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool frei = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return frei;
}

// Another process (a stopped program, a backup tool) that holds the lock on
// pfad, made when missing, until the object goes.
class FremdeSperre {
public:
    explicit FremdeSperre(const QString& pfad)
    {
        const QByteArray p = QFile::encodeName(pfad);
        prozess_.setChildProcessModifier([p] {
            const int fd = ::open(p.constData(), O_RDWR | O_CREAT, 0666);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(97);
        });
        prozess_.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        gehalten_ = prozess_.waitForStarted(frist(30000)) && warten([&] { return !sperreFrei(pfad); }, 30000);
    }
    ~FremdeSperre()
    {
        prozess_.kill();
        prozess_.waitForFinished();
    }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;
    bool gehalten() const { return gehalten_; }

private:
    QProcess prozess_;
    bool gehalten_ = false;
};

} // namespace lunqar::test
