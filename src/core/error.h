#pragma once
// Failures are exceptions that carry the text the user sees (without the final full stop).

#include <stdexcept>
#include <string>

namespace furwatch {

/// Base of every failure: what() is the message shown in the error box.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::string Message() const { return what(); }
};

/// A file-system failure; ErrorCode is the errno it came from (0 where none applies).
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int errorCode)
        : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

/// A date or time that cannot be encoded, or a text that does not parse as one.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// No storage could be had for an entry.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

} // namespace furwatch
