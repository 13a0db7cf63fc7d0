// A file system that refuses the settings lock, or answers a held one its own
// way, for the tests: flock as some NFS, FUSE and SMB mounts answer it.
// LUNQAR_TEST_FLOCK chooses, at every call:
//   "nfs"     an exclusive lock on a descriptor not open for writing: EBADF
//             (NFS locks through the server, which wants a writable file)
//   "enolck"  every lock: ENOLCK (a mount without locks)
//   "smb"     a lock another holds: EACCES, as the Linux SMB client answers
//             (the system's flock otherwise)
//   "eio"     every lock: EIO (a network mount whose server is gone)
//   "eopnotsupp", "enosys"
//             every lock: EOPNOTSUPP or ENOSYS (a mount that knows no
//             locks at all)
//   unset     the system's flock
// Built twice: into the test programs that run a save or a line store's lock
// in their own process (this flock takes the place of the C library's in the
// program's code they link), and as a library the program test preloads (LD_PRELOAD), so that a
// whole start of the program runs on such a mount. Nothing of it is in the
// program.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int flock(int fd, int operation) noexcept
{
    const char* art = std::getenv("LUNQAR_TEST_FLOCK");
    auto ist = [art](const char* name) { return art && std::strcmp(art, name) == 0; };
    if (ist("enolck") || ist("eio") || ist("eopnotsupp") || ist("enosys")) {
        errno = ist("eio") ? EIO : ist("eopnotsupp") ? EOPNOTSUPP : ist("enosys") ? ENOSYS : ENOLCK;
        return -1;
    }
    if (ist("nfs") && (operation & LOCK_EX) != 0) {
        const int modus = ::fcntl(fd, F_GETFL);
        if (modus >= 0 && (modus & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
        }
    }
    const int r = static_cast<int>(::syscall(SYS_flock, fd, operation));
    if (r != 0 && errno == EWOULDBLOCK && ist("smb"))
        errno = EACCES;
    return r;
}
