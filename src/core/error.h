#pragma once
// Failures are exceptions that carry the text the user sees (without the final full stop).
//
// One policy per layer. Core, the list document and the window's commands throw and show
// nothing. No failure crosses Qt's event loop: each handler of a signal or an event runs
// guarded (RunGuarded), which shows the failure in the error box and lets the window go on;
// start-up collects the failures of its steps and the window shows them in turn.
// furwatch-cli words a failure through FailureMessage and maps it to an exit code in one
// place, RunCli. No storage is EOutOfMemory, or the file error of ENOMEM while a file is read
// or written; a std::bad_alloc from anywhere else reads the same (FailureText).

#include <new>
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

inline constexpr const char* OutOfMemoryMessage = "Out of memory";

/// No storage could be had for an entry.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception(OutOfMemoryMessage) {}
};

/// The text of any failure: its what(), or OutOfMemoryMessage for a std::bad_alloc, whose
/// own what() says nothing the user can read.
inline std::string FailureText(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return OutOfMemoryMessage;
    return failure.what();
}

} // namespace furwatch
