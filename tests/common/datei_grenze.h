#pragma once
// A limit on the size of the files this process writes, as a file system's
// limit or a user's ulimit sets it: a write past it fails with EFBIG (the
// signal it would raise is ignored meanwhile). Undone when it goes.
#include <csignal>
#include <sys/resource.h>

namespace lunqar::test {

class DateiGrenze {
public:
    explicit DateiGrenze(rlim_t grenze)
    {
        alt_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &vorher_);
        rlimit neu = vorher_;
        neu.rlim_cur = grenze;
        ::setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~DateiGrenze()
    {
        ::setrlimit(RLIMIT_FSIZE, &vorher_);
        std::signal(SIGXFSZ, alt_);
    }
    DateiGrenze(const DateiGrenze&) = delete;
    DateiGrenze& operator=(const DateiGrenze&) = delete;

private:
    rlimit vorher_ {};
    void (*alt_)(int) = nullptr;
};

} // namespace lunqar::test
