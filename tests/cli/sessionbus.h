#pragma once
// A private session bus with a stand-in notification service, and furwatch-cli as a process
// in an environment of the test's choosing.

#include "support/testsupport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace furwatch::cli::test {

/// Environment changes for a child: a value sets the variable, nothing removes it.
using TEnvironment = std::map<std::string, std::optional<std::string>>;

struct TChild {
    int Code = -1; ///< exit status; -1 when it did not exit normally
    std::string Out;
    std::string Err;
};

/// Starts `program` with `args` in `dir`, stdout and stderr to files there (stdout to
/// `stdoutFd` instead when one is given); returns its pid.
pid_t Start(const furwatch::test::TTempDir& dir, const std::string& program,
            const std::vector<std::string>& args, const TEnvironment& env = {}, int stdoutFd = -1);

/// Waits for the child started by Start and collects its streams.
TChild Finish(const furwatch::test::TTempDir& dir, pid_t pid);

/// Runs furwatch-cli to its end.
TChild RunCliProcess(const furwatch::test::TTempDir& dir, const std::vector<std::string>& args,
                     const TEnvironment& env = {});

/// The exit status when the process ends within `limit` (128 + the signal when one ended
/// it); -1 otherwise, after killing it.
int EndsWithin(pid_t pid, std::chrono::milliseconds limit);

/// The processes whose parent is `pid`.
std::vector<pid_t> ChildrenOf(pid_t pid);

/// A dbus-daemon of its own, ended when the object goes; nothing can be activated on it.
class TPrivateSessionBus {
public:
    TPrivateSessionBus();
    ~TPrivateSessionBus();
    TPrivateSessionBus(const TPrivateSessionBus&) = delete;
    TPrivateSessionBus& operator=(const TPrivateSessionBus&) = delete;
    const std::string& Address() const { return BusAddress; }
    /// The environment of a client of this bus only.
    TEnvironment Environment() const;

    /// Starts the stand-in notification service, recording each call to `record` and
    /// answering it, with the error `errorName` when given; returns once it owns its name.
    void StartNotifications(const std::string& record, const std::string& errorName = "",
                            const std::string& errorMessage = "");
    /// The same with a service that records each call and never answers it.
    void StartSilentNotifications(const std::string& record);

    /// Stops the bus daemon as a hung one would be (SIGSTOP); it goes on when the object goes.
    void Freeze();

private:
    void StartService(const std::string& record, const std::vector<std::string>& args);

    furwatch::test::TTempDir Dir;
    std::string BusAddress;
    pid_t BusPid = -1;
    pid_t ServicePid = -1;
};

/// The lines of a file.
std::vector<std::string> Lines(const std::string& path);

/// Waits up to `limit` until the file holds `text`.
bool Shows(const std::string& path, const std::string& text, std::chrono::milliseconds limit);

/// A shell command's exit status and its output, both streams together.
std::pair<int, std::string> Shell(const std::string& command);

namespace detail {

inline std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = furwatch::test::ReadAll(path);
    return {bytes.begin(), bytes.end()};
}

inline void Stop(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace detail

inline pid_t Start(const furwatch::test::TTempDir& dir, const std::string& program,
                   const std::vector<std::string>& args, const TEnvironment& env, int stdoutFd) {
    std::vector<std::string> copies = args;
    copies.insert(copies.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outPath = dir.File("stdout.txt");
    const std::string errPath = dir.File("stderr.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        const int out =
            stdoutFd >= 0 ? stdoutFd : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(dir.Path().c_str()) != 0)
            _exit(127);
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    return pid;
}

inline TChild Finish(const furwatch::test::TTempDir& dir, pid_t pid) {
    TChild child;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        child.Code = WEXITSTATUS(status);
    child.Out = detail::Text(dir.File("stdout.txt"));
    child.Err = detail::Text(dir.File("stderr.txt"));
    return child;
}

inline TChild RunCliProcess(const furwatch::test::TTempDir& dir,
                            const std::vector<std::string>& args, const TEnvironment& env) {
    return Finish(dir, Start(dir, FURWATCH_CLI_PATH, args, env));
}

inline int EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    do {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

inline std::vector<pid_t> ChildrenOf(pid_t pid) {
    const std::string id = std::to_string(pid);
    std::ifstream in("/proc/" + id + "/task/" + id + "/children");
    std::vector<pid_t> children;
    for (long child = 0; in >> child;)
        children.push_back(static_cast<pid_t>(child));
    return children;
}

inline TPrivateSessionBus::TPrivateSessionBus() {
    // A session bus of its own configuration: no service folders, so that nothing installed
    // on the machine answers.
    const std::string config = Dir.File("session.conf");
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/"
                             "busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir="
                          << Dir.Path()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                             "</busconfig>\n";
    const std::string command = "dbus-daemon --config-file=" + config +
                                " --fork --print-address=1 --print-pid=1 --nopidfile";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run dbus-daemon");
    char line[1024];
    if (fgets(line, sizeof line, pipe))
        BusAddress = std::string(line, std::strcspn(line, "\n"));
    if (fgets(line, sizeof line, pipe))
        BusPid = static_cast<pid_t>(std::atol(line));
    pclose(pipe);
    if (BusAddress.empty() || BusPid <= 0)
        throw std::runtime_error(
            "dbus-daemon did not start (is the package dbus-daemon installed?)");
}

inline TPrivateSessionBus::~TPrivateSessionBus() {
    if (BusPid > 0)
        kill(BusPid, SIGCONT);
    detail::Stop(ServicePid);
    if (BusPid > 0)
        kill(BusPid, SIGTERM);
}

inline void TPrivateSessionBus::Freeze() {
    kill(BusPid, SIGSTOP);
}

inline TEnvironment TPrivateSessionBus::Environment() const {
    return {{"DBUS_SESSION_BUS_ADDRESS", BusAddress},
            {"XDG_RUNTIME_DIR", Dir.Path()},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt}};
}

inline void TPrivateSessionBus::StartNotifications(const std::string& record,
                                                   const std::string& errorName,
                                                   const std::string& errorMessage) {
    std::vector<std::string> args = {record};
    if (!errorName.empty())
        args.insert(args.end(), {errorName, errorMessage});
    StartService(record, args);
}

inline void TPrivateSessionBus::StartSilentNotifications(const std::string& record) {
    StartService(record, {record, "--silent"});
}

inline void TPrivateSessionBus::StartService(const std::string& record,
                                             const std::vector<std::string>& args) {
    detail::Stop(ServicePid);
    ::unlink(record.c_str());
    ServicePid = Start(Dir, FAKE_NOTIFICATIONS_PATH, args, Environment());
    for (int i = 0; i < 1000 && access(record.c_str(), F_OK) != 0; ++i) {
        if (waitpid(ServicePid, nullptr, WNOHANG) == ServicePid) {
            ServicePid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (access(record.c_str(), F_OK) != 0)
        throw std::runtime_error("the stand-in notification service did not start");
}

inline std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline bool Shows(const std::string& path, const std::string& text,
                  std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (detail::Text(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

inline std::pair<int, std::string> Shell(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace furwatch::cli::test
