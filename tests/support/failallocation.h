#pragma once
// Refusing one allocation, as a machine out of memory would. A test program that names
// FailAllocationOfSize links the replacement of operator new that goes with it.

#include <cstddef>

namespace furwatch::test {

/// The next allocation of exactly this many bytes throws std::bad_alloc; the value then
/// goes back to 0, which refuses nothing.
extern std::size_t FailAllocationOfSize;

} // namespace furwatch::test
