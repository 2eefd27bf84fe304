#pragma once
// A limit on the size of files this process writes: a disk that is full after some bytes.

#include <sys/resource.h>

namespace furwatch::test {

/// While it lives, a write beyond `bytes` fails with EFBIG ("Disk full"); the program itself
/// keeps SIGXFSZ from ending it.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Saved);
        rlimit limit = Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &Saved); }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Saved{};
};

} // namespace furwatch::test
