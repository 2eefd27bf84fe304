#pragma once
// How the watch service sleeps: replaceable, so that tests run it in fake time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace furwatch::cli {

/// Why a wait ended.
enum class TWake {
    Due,          ///< the moment waited for has come
    ClockChanged, ///< the wall clock was set, the system resumed, or the time zone changed
    FilesChanged, ///< a watched file was written, replaced or removed
    Stop,         ///< the service is asked to end, or nobody reads its output any more
};

class TWatchWaiter {
public:
    virtual ~TWatchWaiter() = default;
    /// Watches these files from now on, in place of the earlier ones, through their folders
    /// (a safe save renames a new file over the old). Returns why a folder cannot be
    /// watched, or nothing.
    virtual std::optional<std::string> WatchFiles(const std::vector<std::string>& paths) = 0;
    /// Sleeps until the second `epochSecond` (since 1970-01-01 00:00:00 UTC) begins, or until
    /// something else happens.
    virtual TWake WaitUntil(std::int64_t epochSecond) = 0;
};

} // namespace furwatch::cli
