/*
 * Runs a test body in a forked child and carries its text back over a pipe, so changes of limits
 * or user end with the child. Both public runners share one routine that differs only in whether
 * the child drops root first. The child sends one message whose first letter gives the outcome: R
 * for ran, S for skipped, F for failed. The parent reads to the end, reaps the child and turns
 * signal or letter into a TChildResult. HandOver picks its user the same way as the runner does.
 */
#include "support/privileges.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace furwatch::test {

namespace {

constexpr uid_t NobodyId = 65534;

struct TUser {
    uid_t Uid;
    gid_t Gid;
};

TUser UnprivilegedUser() {
    if (::geteuid() != 0)
        return {::geteuid(), ::getegid()};
    // An entry with uid 0 is passed over, since it would leave the child root.
    if (const passwd* entry = ::getpwnam("nobody"); entry && entry->pw_uid != 0)
        return {entry->pw_uid, entry->pw_gid};
    return {NobodyId, NobodyId};
}

std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// A capability such as CAP_DAC_OVERRIDE would let the child pass the very checks under test.
bool HoldsCapabilities() {
    std::ifstream status("/proc/self/status");
    // The mask follows the seven characters of "CapEff:" as digits, so anything but zeros and
    // blanks from there on means that a capability is held. Without such a line the answer is
    // false.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("CapEff:", 0) == 0)
            return line.find_first_not_of("0\t ", 7) != std::string::npos;
    return false;
}

/// The reason the child cannot become `user`, or empty when it has.
std::string BecomeUser(const TUser& user) {
    if (::geteuid() == 0) {
        // Groups go before the uid: once setuid has given up root, the process may no longer
        // change them.
        if (::setgroups(0, nullptr) != 0)
            return Errno("setgroups");
        if (::setgid(user.Gid) != 0)
            return Errno(("setgid(" + std::to_string(user.Gid) + ")").c_str());
        if (::setuid(user.Uid) != 0)
            return Errno(("setuid(" + std::to_string(user.Uid) + ")").c_str());
    }
    if (::geteuid() == 0 || ::getuid() == 0)
        return "still root after setuid";
    if (HoldsCapabilities())
        return "uid " + std::to_string(::geteuid()) + " still holds capabilities";
    return {};
}

void WriteAllTo(int fd, const std::string& text) {
    // A pipe may take only part of a long text, so each round continues after the bytes already
    // taken. An error other than EINTR ends the writing silently.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

TChildResult RunForked(const std::function<std::string()>& body, unsigned seconds,
                       bool unprivileged) {
    // Looked up before the fork, so the child needs only the two numbers.
    const TUser user = UnprivilegedUser();
    int channel[2];
    if (::pipe(channel) != 0)
        return {TChildResult::Failed, Errno("pipe")};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {TChildResult::Failed, Errno("fork")};
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(seconds); // a hang becomes a failure rather than the test's time-out
        std::string message;
        if (const std::string whyNot = unprivileged ? BecomeUser(user) : std::string();
            !whyNot.empty()) {
            message = "S cannot run as an unprivileged user (" + whyNot + ")";
        } else {
            // No exception may leave the child, or it would unwind into its copy of the test
            // program.
            try {
                message = "R" + body();
            } catch (const std::exception& error) {
                message = std::string("Fthe body threw: ") + error.what();
            } catch (...) {
                message = "Fthe body threw something that is not an exception";
            }
        }
        // The message goes out first, because _exit runs no exit handlers or destructors of the
        // copied program.
        WriteAllTo(channel[1], message);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[4096];
    // Reading ends only once every write end is closed, hence the close above. It comes before
    // waitpid, as a child with more text than the pipe holds would otherwise block for good.
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that overran its alarm ends here too, killed by SIGALRM.
    if (WIFSIGNALED(status))
        return {TChildResult::Failed, "the child was killed by signal " +
                                          std::to_string(WTERMSIG(status)) + " (" +
                                          strsignal(WTERMSIG(status)) + ")"};
    // Even an empty result arrives as "R", so no bytes at all means that the body never got to
    // report.
    if (message.empty())
        return {TChildResult::Failed, "the child reported nothing"};
    const char kind = message[0];
    message.erase(0, 1);
    if (kind == 'R')
        return {TChildResult::Ran, message};
    if (kind == 'S')
        return {TChildResult::Skipped, message.substr(1)};
    return {TChildResult::Failed, message};
}

} // namespace

TChildResult RunInChild(const std::function<std::string()>& body, unsigned seconds) {
    return RunForked(body, seconds, false);
}

TChildResult RunUnprivileged(const std::function<std::string()>& body, unsigned seconds) {
    return RunForked(body, seconds, true);
}

void HandOver(const std::string& path) {
    if (::geteuid() != 0)
        return;
    const TUser user = UnprivilegedUser();
    // lchown changes a symbolic link itself and not what it points to.
    if (::lchown(path.c_str(), user.Uid, user.Gid) != 0)
        throw std::runtime_error(
            Errno(("cannot give " + path + " to uid " + std::to_string(user.Uid)).c_str()));
}

} // namespace furwatch::test
