#pragma once
// The watch service's sleep on the host: one poll on a wall-clock timer, the folders'
// change notices and the stop signals.

#include "cli/watchwaiter.h"

#include <map>
#include <set>
#include <signal.h>
#include <string>

namespace furwatch::cli {

/// A CLOCK_REALTIME timerfd with TFD_TIMER_CANCEL_ON_SET (a set clock or a resume ends the
/// wait), inotify on the watched folders and on /etc (a new /etc/localtime), a pipe that
/// SIGTERM and SIGINT write to, and the service's output when that is a pipe or a socket
/// (its reader going away stops the service). Only one may exist at a time; it takes over
/// both signals until it goes.
class TSystemWaiter final : public TWatchWaiter {
public:
    /// `outputFd`: the descriptor the service prints to, or -1. Throws Exception when the
    /// host cannot supply a timer or change notices.
    explicit TSystemWaiter(int outputFd = -1);
    ~TSystemWaiter() override;
    TSystemWaiter(const TSystemWaiter&) = delete;
    TSystemWaiter& operator=(const TSystemWaiter&) = delete;

    /// A file that is a symbolic link is watched at each target it leads to as well, and a
    /// folder that is not there through the nearest folder above it that is, until it is back.
    std::optional<std::string> WatchFiles(const std::vector<std::string>& paths) override;
    TWake WaitUntil(std::int64_t epochSecond) override;
    /// Readable from a stop signal on, so that other waits can end on it as well.
    int StopFd() const;

private:
    /// What one watch descriptor stands for: one folder, however many spellings lead to it.
    struct TFolder {
        std::string Path;             ///< one spelling of it
        std::set<std::string> Files;  ///< names in it whose change counts
        std::set<std::string> Coming; ///< names of gone folders on the way to watched files
    };

    // Adds the watch of `name` in `folder` to `watches`; returns why it cannot be had.
    std::optional<std::string> Watch(const std::string& folder, const std::string& name,
                                     std::map<int, TFolder>& watches, std::set<std::string>& gone);
    // Reads the change notices waiting and notes those that concern us.
    void ReadNotices();

    int TimerFd = -1;
    int NoticeFd = -1;
    int ZoneWatch = -1;
    int OutputFd = -1;              ///< a pipe or socket whose reader may go away
    bool ZonePending = false;       ///< /etc/localtime was replaced
    bool FilesPending = false;      ///< a watched file changed, not yet reported
    std::map<int, TFolder> Folders; ///< by watch descriptor
    std::set<std::string> Gone;     ///< folders watched through one above them
    struct sigaction OldTerm {};
    struct sigaction OldInt {};
};

} // namespace furwatch::cli
