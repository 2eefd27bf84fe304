/*
 * Prints the broken property to stderr and aborts, which libFuzzer records as a crash.
 */
#include "fuzzcheck.h"

#include <cstdio>
#include <cstdlib>

namespace furwatch::fuzz {

void Require(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

} // namespace furwatch::fuzz
