#pragma once
// While a RufNaht lives, the system call `ruf` ("write", "pwrite", "fsync",
// "linkat" or "renameat") on a file in `ordner` fails with `fehler`, as a
// mount that does not do that call answers (EOPNOTSUPP, ENOSYS), or a drive
// that fails it otherwise (EIO, ENOSPC). Only in the test programs built
// with common/dateiruf_naht.cpp (test_core, test_settings, test_parallelism).
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace lunqar::test {

class RufNaht {
public:
    RufNaht(const char* ruf, int fehler, const QString& ordner);
    ~RufNaht();
    RufNaht(const RufNaht&) = delete;
    RufNaht& operator=(const RufNaht&) = delete;
};

} // namespace lunqar::test
