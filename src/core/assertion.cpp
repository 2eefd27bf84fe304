/*
 * Reports a broken condition on stderr and flushes it before std::abort(), which need not write
 * out buffered streams.
 */
#include "core/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace furwatch {

void AssertionFailed(const char* condition, const char* message, const char* file,
                     int line) noexcept {
    std::fprintf(stderr, "furwatch: programming error at %s:%d: %s (%s)\n", file, line, message,
                 condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace furwatch
