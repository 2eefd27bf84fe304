#pragma once
// The one retry of a system call that a signal interrupted.

#include <cerrno>

namespace furwatch {

/// Calls `call` again for as long as it fails (a negative result) with EINTR; returns its
/// last result, errno intact.
template <class TCall> auto RetryInterrupted(TCall&& call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

} // namespace furwatch
