/*
 * Starts a helper program with pipes on its standard input and output, then trades whole lines
 * with it. The constructor makes both pipes, spawns the child and keeps just the parent's ends.
 * WriteLine pushes a line into one pipe; ReadLine gathers bytes from the other in Pending and
 * hands them out a line at a time, under a deadline and an optional stop descriptor. The
 * destructor closes the pipes, then kills and reaps the child.
 */
#include "cli/childprocess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace furwatch::cli {

namespace {

// Sets the descriptor to -1 after closing, so a second call does nothing and cannot close a number
// that has been reused meanwhile.
void Close(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The parts of a posix_spawn call, released however the call goes.
struct TSpawnSetup {
    posix_spawn_file_actions_t Actions{};
    posix_spawnattr_t Attributes{};
    TSpawnSetup() {
        posix_spawn_file_actions_init(&Actions);
        posix_spawnattr_init(&Attributes);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attributes);
    }
    // A copy would destroy the same spawn objects twice.
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;
};

} // namespace

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args) {
    std::array<int, 2> in = {-1, -1};
    std::array<int, 2> out = {-1, -1};
    // O_CLOEXEC keeps the pipe ends out of programs started elsewhere in this process. When the
    // second pipe fails, the first is already open, so all four slots are closed; those still at
    // -1 are skipped.
    if (::pipe2(in.data(), O_CLOEXEC) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        for (int* fd : {&in[0], &in[1], &out[0], &out[1]})
            Close(*fd);
        throw std::system_error(error, std::generic_category());
    }
    TSpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.Actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&setup.Actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&setup.Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Must follow the dup2 actions: the actions run in the order added, and this one closes the
    // pipe ends they copy from.
    posix_spawn_file_actions_addclosefrom_np(&setup.Actions, STDERR_FILENO + 1);
    // The child starts with the signals as a new program expects them, not as we set them.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals and the signal mask survive exec, so both are reset: a child that inherited
    // an ignored SIGPIPE would not end when its reader goes.
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGXFSZ})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&setup.Attributes, &none);
    posix_spawnattr_setsigdefault(&setup.Attributes, &defaults);
    posix_spawnattr_setflags(&setup.Attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv points into these strings, so words must not change once argv is filled.
    std::vector<std::string> words = args;
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // posix_spawn returns the error number instead of setting errno, and takes program as a path
    // without searching PATH.
    const int error = posix_spawn(&Child, program.c_str(), &setup.Actions, &setup.Attributes,
                                  argv.data(), environ);
    // The child has its own copies by now. Were out[1] left open here, FromChild would never
    // report end of file after the child's death.
    Close(in[0]);
    Close(out[1]);
    ToChild = in[1];
    FromChild = out[0];
    if (error != 0) {
        Child = -1;
        Close(ToChild);
        Close(FromChild);
        throw std::system_error(error, std::generic_category());
    }
}

// Does not run when the constructor throws, so Child is a real process here; kill with -1 would
// signal every process we may signal.
TChildProcess::~TChildProcess() {
    Close(ToChild);
    Close(FromChild);
    ::kill(Child, SIGKILL);
    while (::waitpid(Child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// A pipe may take part of the text, so the loop goes on from what was written. A closed pipe
// yields false only while SIGPIPE is ignored or blocked in this process; its default action would
// end us.
bool TChildProcess::WriteLine(std::string_view line) {
    std::string text(line);
    text += '\n';
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(ToChild, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

TChildRead TChildProcess::ReadLine(std::string& line, std::chrono::milliseconds limit, int stopFd) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
        // Buffered text comes first, so a line already read is returned even with a zero limit.
        // From "ab\ncd" the caller gets "ab", and "cd" waits for its newline.
        const std::size_t newline = Pending.find('\n');
        if (newline != std::string::npos) {
            line = Pending.substr(0, newline);
            Pending.erase(0, newline + 1);
            return TChildRead::Line;
        }
        // Rounded up: with 0.4 ms left, rounding down would give 0 and report a timeout too early.
        // The deadline is fixed before the loop, so signals and partial lines do not extend it.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return TChildRead::TimedOut;
        std::array<pollfd, 2> fds = {pollfd{FromChild, POLLIN, 0}, pollfd{stopFd, POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) {
            // A signal: the stop descriptor tells whether it was one to end on.
            if (errno == EINTR)
                continue;
            return TChildRead::Ended;
        }
        // Tested before the child's output, so a stop wins when both are ready. poll ignores a
        // negative descriptor and leaves its revents at 0, which is how -1 turns this off.
        if (fds[1].revents != 0)
            return TChildRead::Stopped;
        if (fds[0].revents == 0)
            continue;
        std::array<char, 4096> buffer;
        const ssize_t n = ::read(FromChild, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        // An unfinished last line stays in Pending and is not returned.
        if (n <= 0)
            return TChildRead::Ended;
        Pending.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

} // namespace furwatch::cli
