#include "cli/systemwaiter.h"

#include "core/error.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace furwatch::cli {

namespace {

// The handler's end of the stop pipe; the handler may use nothing else.
int StopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(StopPipe[1], &byte, 1);
    errno = saved;
}

[[noreturn]] void Fail(const char* what) {
    throw Exception(std::string(what) + ": " + std::strerror(errno));
}

// Creation counts for a new symbolic link and a folder coming back; a new plain file counts
// once it is written.
constexpr std::uint32_t FileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                     IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
// A zone change may create /etc/localtime as a new link, so creation counts there.
constexpr std::uint32_t ZoneEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE;
static_assert((FileEvents & ZoneEvents) == ZoneEvents, "a list folder may be /etc");

// The last part of a path, by its text alone.
std::string NameOf(const std::string& path) {
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return "/";
    const std::size_t slash = path.rfind('/', end);
    return path.substr(slash == std::string::npos ? 0 : slash + 1,
                       slash == std::string::npos ? end + 1 : end - slash);
}

// The folder that holds the last part of a path, by its text alone: "." for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return "/";
    const std::string name = NameOf(path);
    if (name == "." || name == "..")
        return path.substr(0, end + 1) + "/..";
    const std::size_t slash = path.rfind('/', end);
    if (slash == std::string::npos)
        return ".";
    const std::size_t keep = path.find_last_not_of('/', slash);
    return keep == std::string::npos ? "/" : path.substr(0, keep + 1);
}

// The path, then each target that a symbolic link there leads to in turn: a save to the
// target is seen in the target's folder, a changed link in the link's.
std::vector<std::string> LinkChain(const std::string& path) {
    std::vector<std::string> chain = {path};
    // As many links as the kernel follows.
    for (int hop = 0; hop < 40; ++hop) {
        std::array<char, 4096> target{};
        const ssize_t length = ::readlink(chain.back().c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            break;
        const std::string to(target.data(), static_cast<std::size_t>(length));
        chain.push_back(to.front() == '/' ? to : FolderOf(chain.back()) + "/" + to);
    }
    return chain;
}

bool IsLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

TSystemWaiter::TSystemWaiter(int outputFd) {
    // Only a pipe or a socket tells when its reader has gone; a file or a terminal has none.
    struct stat output {};
    if (outputFd >= 0 && ::fstat(outputFd, &output) == 0 &&
        (S_ISFIFO(output.st_mode) || S_ISSOCK(output.st_mode)))
        OutputFd = outputFd;
    if (::pipe2(StopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        Fail("cannot make a pipe");
    TimerFd = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (TimerFd < 0)
        Fail("cannot make a timer");
    NoticeFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (NoticeFd < 0)
        Fail("cannot watch for file changes");
    ZoneWatch = ::inotify_add_watch(NoticeFd, "/etc", ZoneEvents);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &OldTerm);
    sigaction(SIGINT, &action, &OldInt);
}

TSystemWaiter::~TSystemWaiter() {
    sigaction(SIGTERM, &OldTerm, nullptr);
    sigaction(SIGINT, &OldInt, nullptr);
    for (int* fd : {&TimerFd, &NoticeFd, &StopPipe[0], &StopPipe[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

int TSystemWaiter::StopFd() const {
    return StopPipe[0];
}

std::optional<std::string> TSystemWaiter::WatchFiles(const std::vector<std::string>& paths) {
    std::map<int, TFolder> watches;
    std::set<std::string> gone;
    std::optional<std::string> problem;
    for (const std::string& path : paths)
        for (const std::string& file : LinkChain(path)) {
            std::optional<std::string> failure = Watch(FolderOf(file), NameOf(file), watches, gone);
            if (failure && !problem)
                problem = std::move(failure);
        }
    // Spellings of one folder share a descriptor, so only what no spelling needs goes.
    for (const auto& [wd, folder] : Folders)
        if (!watches.contains(wd) && wd != ZoneWatch)
            ::inotify_rm_watch(NoticeFd, wd);
    Folders = std::move(watches);
    Gone = std::move(gone);
    return problem;
}

std::optional<std::string> TSystemWaiter::Watch(const std::string& folder, const std::string& name,
                                                std::map<int, TFolder>& watches,
                                                std::set<std::string>& gone) {
    const auto add = [&](const std::string& path) {
        const int wd = ::inotify_add_watch(NoticeFd, path.c_str(), FileEvents | IN_ONLYDIR);
        if (wd >= 0 && watches[wd].Path.empty())
            watches[wd].Path = path;
        return wd;
    };
    if (const int wd = add(folder); wd >= 0) {
        watches[wd].Files.insert(name);
        // Back from being gone, or made again since the last watch (a new folder is watched
        // under a new descriptor): what was put in it before this watch began is read now.
        const bool remade = std::any_of(Folders.begin(), Folders.end(), [&](const auto& old) {
            return old.second.Path == folder && old.first != wd;
        });
        if (Gone.contains(folder) || remade)
            FilesPending = true;
        return std::nullopt;
    }
    const int error = errno;
    if (error == ENOENT) {
        // Gone: the folder above it that is there tells when the next part on the way comes.
        std::string below = folder;
        for (int depth = 0; depth < 64; ++depth) {
            const std::string above = FolderOf(below);
            if (above == below)
                break;
            if (const int wd = add(above); wd >= 0) {
                watches[wd].Coming.insert(NameOf(below));
                gone.insert(folder);
                // Made between the two calls, it raised its notice before this watch began.
                struct stat status {};
                if (::lstat(below.c_str(), &status) == 0)
                    FilesPending = true;
                return std::nullopt;
            }
            if (errno != ENOENT)
                break;
            below = above;
        }
    }
    return "cannot watch " + folder + " for changes: " + std::strerror(error);
}

void TSystemWaiter::ReadNotices() {
    alignas(inotify_event) std::array<char, 8192> buffer;
    for (;;) {
        const ssize_t length = ::read(NoticeFd, buffer.data(), buffer.size());
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len ? event->name : "";
            // Notices were lost: any of them may have been ours.
            if (event->mask & IN_Q_OVERFLOW)
                FilesPending = true;
            if (event->wd == ZoneWatch && name == "localtime")
                ZonePending = true;
            const auto found = Folders.find(event->wd);
            if (found == Folders.end())
                continue;
            const TFolder& folder = found->second;
            const bool created = event->mask & (IN_CREATE | IN_MOVED_TO);
            // A folder that goes away takes its files with it.
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) ||
                (created && folder.Coming.contains(name)) ||
                (folder.Files.contains(name) &&
                 (!(event->mask & IN_CREATE) || IsLink(folder.Path + "/" + name))))
                FilesPending = true;
        }
    }
}

TWake TSystemWaiter::WaitUntil(std::int64_t epochSecond) {
    itimerspec when{};
    // A time of zero would disarm the timer; any other moment gone is due at once.
    when.it_value.tv_sec = static_cast<std::time_t>(std::max<std::int64_t>(epochSecond, 1));
    if (::timerfd_settime(TimerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) !=
        0)
        Fail("cannot set the timer");
    for (;;) {
        if (ZonePending) {
            ZonePending = false;
            // The C library reads the zone once; make it read the new one.
            ::tzset();
            return TWake::ClockChanged;
        }
        if (FilesPending) {
            FilesPending = false;
            return TWake::FilesChanged;
        }
        // The output asks for no event: poll reports an error or a hang-up on it anyway, the
        // way a pipe without readers and a closed socket show; -1 is passed over.
        std::array<pollfd, 4> fds = {pollfd{StopPipe[0], POLLIN, 0}, pollfd{TimerFd, POLLIN, 0},
                                     pollfd{NoticeFd, POLLIN, 0}, pollfd{OutputFd, 0, 0}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot wait");
        }
        if (fds[0].revents || (fds[3].revents & (POLLERR | POLLHUP)))
            return TWake::Stop;
        if (fds[2].revents) {
            ReadNotices();
            continue;
        }
        if (fds[1].revents) {
            std::uint64_t expirations = 0;
            if (::read(TimerFd, &expirations, sizeof expirations) < 0 && errno == ECANCELED)
                return TWake::ClockChanged;
            return TWake::Due;
        }
    }
}

} // namespace furwatch::cli
