// A drive that refuses one system call of a file, for the tests: the call
// (open, read, write, pwrite, fsync, linkat, renameat or unlink) on a file in
// the folder the test names fails with the error it names, as some network
// and FUSE mounts answer an fsync, a second link or a rename they do not do,
// or a failing disk answers any of them. Armed through
// `RufNaht` (common/dateiruf_naht.h) for as long as it lives; every other
// call, and every call while it is not armed, goes to the system as it is.
// Built into the test programs that save in their own process (this
// definition takes the place of the C library's in the program's code they
// link). Nothing of it is in the program.
#include "common/dateiruf_naht.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct lunqar::test::RufNahtEintrag {
    std::string ruf;
    std::string ordner;   // with a closing "/"
    int fehler = 0;
    int ab = 1;           // the first call refused
    int gesehen = 0;      // calls met so far
};

namespace {

using Naht = lunqar::test::RufNahtEintrag;

// The seams alive now: several at once make one operation meet two
// refusals (an fsync and the removal after it).
struct Nahtliste {
    std::mutex sperre;
    std::vector<Naht*> naehte;
};

std::atomic<bool> scharf{false};

Nahtliste& liste()
{
    static Nahtliste l;
    return l;
}

// The path the descriptor stands for (a folder's or a file's).
std::string pfadVon(int fd)
{
    char verweis[64];
    std::snprintf(verweis, sizeof verweis, "/proc/self/fd/%d", fd);
    char ziel[PATH_MAX];
    const ssize_t n = ::readlink(verweis, ziel, sizeof ziel - 1);
    return n > 0 ? std::string(ziel, std::size_t(n)) : std::string();
}

std::string imOrdner(int ordnerFd, const char* name)
{
    if (name && name[0] == '/')
        return name;
    if (ordnerFd == AT_FDCWD) {
        char hier[PATH_MAX];
        return std::string(::getcwd(hier, sizeof hier) ? hier : "") + '/' + (name ? name : "");
    }
    return pfadVon(ordnerFd) + '/' + (name ? name : "");
}

// Whether the call `ruf` on pfad is refused now; errno set when it is.
bool verweigert(const char* ruf, const std::string& pfad)
{
    if (!scharf.load())
        return false;
    Nahtliste& l = liste();
    const std::lock_guard<std::mutex> halten(l.sperre);
    for (Naht* n : l.naehte) {
        if (n->ruf != ruf || pfad.compare(0, n->ordner.size(), n->ordner) != 0)
            continue;
        if (++n->gesehen < n->ab)
            continue;
        errno = n->fehler;
        return true;
    }
    return false;
}

} // namespace

namespace lunqar::test {

RufNaht::RufNaht(const char* ruf, int fehler, const QString& ordner, int ab)
    : naht_(new RufNahtEintrag)
{
    naht_->ruf = ruf;
    naht_->fehler = fehler;
    naht_->ab = ab;
    QString kanonisch = QFileInfo(ordner).canonicalFilePath();
    if (kanonisch.isEmpty())
        kanonisch = ordner;
    naht_->ordner = QFile::encodeName(kanonisch).toStdString() + '/';
    Nahtliste& l = liste();
    const std::lock_guard<std::mutex> halten(l.sperre);
    l.naehte.push_back(naht_);
    scharf.store(true);
}

RufNaht::~RufNaht()
{
    Nahtliste& l = liste();
    const std::lock_guard<std::mutex> halten(l.sperre);
    l.naehte.erase(std::find(l.naehte.begin(), l.naehte.end(), naht_));
    scharf.store(!l.naehte.empty());
    delete naht_;
}

int RufNaht::aufrufe() const
{
    const std::lock_guard<std::mutex> halten(liste().sperre);
    return naht_->gesehen;
}

} // namespace lunqar::test

namespace {

// The mode an open passes where it makes a file.
mode_t modusVon(int flags, va_list& rest)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(rest, int)) : 0;
}

int oeffnen(int ordner, const char* pfad, int flags, mode_t modus)
{
    if (scharf.load()) {
        const std::string wo = imOrdner(ordner, pfad);
        if (verweigert("open", wo))
            return -1;
        // An open that may change the file, as a read-only drive refuses it.
        const bool aendernd = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
        if (aendernd && verweigert("open-write", wo))
            return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, ordner, pfad, flags, modus));
}

} // namespace

extern "C" int open(const char* pfad, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t modus = modusVon(flags, rest);
    va_end(rest);
    return oeffnen(AT_FDCWD, pfad, flags, modus);
}

extern "C" int open64(const char* pfad, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t modus = modusVon(flags, rest);
    va_end(rest);
    return oeffnen(AT_FDCWD, pfad, flags, modus);
}

extern "C" int openat(int ordner, const char* pfad, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t modus = modusVon(flags, rest);
    va_end(rest);
    return oeffnen(ordner, pfad, flags, modus);
}

extern "C" int openat64(int ordner, const char* pfad, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t modus = modusVon(flags, rest);
    va_end(rest);
    return oeffnen(ordner, pfad, flags, modus);
}

extern "C" ssize_t read(int fd, void* daten, size_t n)
{
    if (scharf.load() && verweigert("read", pfadVon(fd)))
        return -1;
    return ::syscall(SYS_read, fd, daten, n);
}

extern "C" ssize_t pread(int fd, void* daten, size_t n, off_t stelle)
{
    if (scharf.load() && verweigert("read", pfadVon(fd)))
        return -1;
    return ::syscall(SYS_pread64, fd, daten, n, stelle);
}

extern "C" ssize_t pread64(int fd, void* daten, size_t n, off_t stelle)
{
    if (scharf.load() && verweigert("read", pfadVon(fd)))
        return -1;
    return ::syscall(SYS_pread64, fd, daten, n, stelle);
}

extern "C" int unlink(const char* pfad) noexcept
{
    if (scharf.load() && verweigert("unlink", imOrdner(AT_FDCWD, pfad)))
        return -1;
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, pfad, 0));
}

extern "C" int unlinkat(int ordner, const char* pfad, int flags) noexcept
{
    if (scharf.load() && verweigert("unlink", imOrdner(ordner, pfad)))
        return -1;
    return static_cast<int>(::syscall(SYS_unlinkat, ordner, pfad, flags));
}

extern "C" ssize_t write(int fd, const void* daten, size_t n)
{
    if (scharf.load() && verweigert("write", pfadVon(fd)))
        return -1;
    return ::syscall(SYS_write, fd, daten, n);
}

extern "C" ssize_t pwrite(int fd, const void* daten, size_t n, off_t stelle)
{
    if (scharf.load() && verweigert("pwrite", pfadVon(fd)))
        return -1;
    return ::syscall(SYS_pwrite64, fd, daten, n, stelle);
}

extern "C" int fsync(int fd)
{
    if (scharf.load() && verweigert("fsync", pfadVon(fd)))
        return -1;
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int linkat(int alterOrdner, const char* alt, int neuerOrdner, const char* neu, int flags) noexcept
{
    if (scharf.load() && verweigert("linkat", imOrdner(neuerOrdner, neu)))
        return -1;
    return static_cast<int>(::syscall(SYS_linkat, alterOrdner, alt, neuerOrdner, neu, flags));
}

extern "C" int renameat(int alterOrdner, const char* alt, int neuerOrdner, const char* neu) noexcept
{
    if (scharf.load() && verweigert("renameat", imOrdner(neuerOrdner, neu)))
        return -1;
#ifdef SYS_renameat
    return static_cast<int>(::syscall(SYS_renameat, alterOrdner, alt, neuerOrdner, neu));
#else
    return static_cast<int>(::syscall(SYS_renameat2, alterOrdner, alt, neuerOrdner, neu, 0));
#endif
}

extern "C" int stat(const char* pfad, struct stat* st) noexcept
{
    if (scharf.load() && verweigert("stat", imOrdner(AT_FDCWD, pfad)))
        return -1;
    return static_cast<int>(::syscall(SYS_newfstatat, AT_FDCWD, pfad, st, 0));
}
