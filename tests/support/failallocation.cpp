#include "support/failallocation.h"

#include <cstdlib>
#include <new>

namespace furwatch::test {

std::size_t FailAllocationOfSize = 0;

} // namespace furwatch::test

void* operator new(std::size_t size) {
    using furwatch::test::FailAllocationOfSize;
    if (size != 0 && size == FailAllocationOfSize) {
        FailAllocationOfSize = 0;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
// Out of line, so that the compiler does not take free() for a mismatch with new.
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
