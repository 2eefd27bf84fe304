#pragma once
// Programming errors end the program at once with a clear message, in every build: shown in
// an error box they would pass for a file failure, and going on could spoil the user's data.

namespace furwatch {

/// Prints "furwatch: programming error at FILE:LINE: MESSAGE (CONDITION)" to stderr and
/// aborts. Use FURWATCH_ASSERT.
[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file,
                                  int line) noexcept;

} // namespace furwatch

/// Ends the program through AssertionFailed unless `condition` holds; stays on in release
/// builds. `message` says what the caller got wrong.
#define FURWATCH_ASSERT(condition, message)                                                        \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::furwatch::AssertionFailed(#condition, message, __FILE__, __LINE__))
