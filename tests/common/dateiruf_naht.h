#pragma once
// While a RufNaht lives, the system call `ruf` on a file in `ordner` fails
// with `fehler`, as a mount that does not do that call answers (EOPNOTSUPP,
// ENOSYS), or a drive that fails it otherwise (EIO, ENOSPC, EROFS). `ruf` is
// "open" (open, openat), "open-write" (an open for writing or making the
// file, as a read-only drive refuses it), "read" (read, pread), "write",
// "pwrite", "fsync", "linkat", "renameat", "unlink" (unlink, unlinkat) or
// "stat" (stat by name; a folder's own look-up is met by a seam on the
// folder above it). From the `ab`-th such call on (counted from the seam's
// start): so a test can let the first calls of an operation through and
// fail one in its middle. Seams alive together each refuse their own call,
// so one operation can meet two refusals; where two name the same call,
// each counts it and the older one refuses it first. Only in the test programs built with common/dateiruf_naht.cpp
// (test_core, test_settings, test_parallelism, test_straightness).
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace lunqar::test {

struct RufNahtEintrag;

class RufNaht {
public:
    RufNaht(const char* ruf, int fehler, const QString& ordner, int ab = 1);
    ~RufNaht();
    RufNaht(const RufNaht&) = delete;
    RufNaht& operator=(const RufNaht&) = delete;
    // How many calls the seam has met so far, refused or not.
    int aufrufe() const;

private:
    RufNahtEintrag* naht_;
};

} // namespace lunqar::test
