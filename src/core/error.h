#pragma once
// Failures are exceptions that carry the text the user sees (without the final full stop).

#include <stdexcept>
#include <string>
#include <utility>

namespace furwatch {

/// Base of every failure: what() is the message shown in the error box.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::string Message() const { return what(); }
};

/// A file-system failure; ErrorCode is the errno it came from (0 where none applies), Path
/// the file or folder it concerns (empty where none is known). The message leaves the name
/// out, as the error box shows it; a command line puts the name in front.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int errorCode, std::string path = {})
        : Exception(message), ErrorCode(errorCode), Path(std::move(path)) {}
    int ErrorCode;
    std::string Path;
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
