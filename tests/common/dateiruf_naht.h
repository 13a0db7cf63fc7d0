#pragma once
// While a RufNaht lives, the system call `ruf` on a file in `ordner` fails
// with `fehler`, as a mount that does not do that call answers (EOPNOTSUPP,
// ENOSYS), or a drive that fails it otherwise (EIO, ENOSPC, EROFS). `ruf` is
// "open" (open, openat), "open-write" (an open for writing or making the
// file, as a read-only drive refuses it), "read" (read, pread), "write",
// "pwrite", "fsync", "linkat", "renameat" or "unlink" (unlink, unlinkat).
// From the `ab`-th such call on (counted from the seam's start): so a test
// can let the first calls of an operation through and fail one in its
// middle. Only in the test programs built with common/dateiruf_naht.cpp
// (test_core, test_settings, test_parallelism, test_straightness).
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace lunqar::test {

class RufNaht {
public:
    RufNaht(const char* ruf, int fehler, const QString& ordner, int ab = 1);
    ~RufNaht();
    RufNaht(const RufNaht&) = delete;
    RufNaht& operator=(const RufNaht&) = delete;
    // How many calls the seam has met so far, refused or not.
    int aufrufe() const;
};

} // namespace lunqar::test
