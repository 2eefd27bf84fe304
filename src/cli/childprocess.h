#pragma once
// A helper program run with a pipe to its standard input and one from its standard output.

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace furwatch::cli {

/// How a wait for a line from the child ended.
enum class TChildRead {
    Line,     ///< a whole line came
    Ended,    ///< the child closed its output or died first
    TimedOut, ///< nothing whole came in time
    Stopped,  ///< the stop descriptor became readable first
};

class TChildProcess {
public:
    /// Starts `program` with `args`, its standard error on /dev/null and no other descriptor
    /// of ours. Throws std::system_error with the reason when it cannot be run.
    TChildProcess(const std::string& program, const std::vector<std::string>& args);
    /// Kills the child with SIGKILL, wherever it waits, and reaps it.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    /// Writes `line` and a newline; false when the child no longer reads.
    bool WriteLine(std::string_view line);
    /// Waits at most `limit` for the child's next line, which goes to `line` without its
    /// newline. A readable `stopFd` (unless -1) ends the wait at once; it is not read.
    TChildRead ReadLine(std::string& line, std::chrono::milliseconds limit, int stopFd);

private:
    pid_t Child = -1;
    int ToChild = -1;
    int FromChild = -1;
    std::string Pending; ///< read beyond the last whole line
};

} // namespace furwatch::cli
