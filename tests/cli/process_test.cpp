// furwatch-cli as a process: exit statuses, the two streams, and a stdout that fails.

#include "clitest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;

struct TProcess {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Runs the program with `args`, its stdout going to `stdoutPath` (a temporary file when
// empty), in the folder `cwd`.
TProcess Launch(const furwatch::test::TTempDir& dir, const std::vector<std::string>& args,
                std::string stdoutPath = "") {
    const std::string outPath = dir.File("stdout.txt");
    const std::string errPath = dir.File("stderr.txt");
    if (stdoutPath.empty())
        stdoutPath = outPath;
    std::vector<char*> argv;
    std::string program = FURWATCH_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(dir.Path().c_str()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    TProcess result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.Code = WEXITSTATUS(status);
    const auto text = [](const std::string& path) {
        const std::vector<std::uint8_t> bytes = furwatch::test::ReadAll(path);
        return std::string(bytes.begin(), bytes.end());
    };
    if (stdoutPath == outPath)
        result.Out = text(outPath);
    result.Err = text(errPath);
    return result;
}

class ProcessTest : public ::testing::Test {
protected:
    ProcessTest() {
        test::WritePets(Dir.File("pets.pet"), {Pet("Rex", At(1990, 3, 10, 8))});
        test::WriteSettings(Dir.File("pet.dat"), test::Recording(Dir.File("pets.pet")));
    }
    furwatch::test::TTempDir Dir;
};

TEST_F(ProcessTest, ExitStatusesAndStreams) {
    const TProcess ok =
        Launch(Dir, {"reminders", "--same-day", "--at", "2026-03-10 00:00:00"}); // ./pet.dat
    EXPECT_EQ(ok.Code, 0);
    EXPECT_EQ(ok.Out, "Today is Rex's birthday!\n");
    EXPECT_EQ(ok.Err, "");

    const TProcess nothing = Launch(Dir, {"reminders", "--at", "2026-03-10 00:00:00"});
    EXPECT_EQ(nothing.Code, 0);
    EXPECT_EQ(nothing.Out, "");

    const TProcess failed = Launch(Dir, {"list", "missing.pet"});
    EXPECT_EQ(failed.Code, 1);
    EXPECT_EQ(failed.Out, "");
    EXPECT_EQ(failed.Err, "furwatch-cli: File not found.\n");

    const TProcess usage = Launch(Dir, {"list", "--bogus"});
    EXPECT_EQ(usage.Code, 2);
    EXPECT_EQ(usage.Out, "");
    EXPECT_NE(usage.Err.find("Usage: furwatch-cli"), std::string::npos);

    const TProcess help = Launch(Dir, {"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("Usage: furwatch-cli"), std::string::npos);
    EXPECT_EQ(help.Err, "");
}

TEST_F(ProcessTest, AFailedWriteToStdoutIsAFailure) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"list"},
          std::vector<std::string>{"reminders", "--same-day", "--at", "2026-03-10 00:00:00"}}) {
        const TProcess run = Launch(Dir, args, "/dev/full");
        EXPECT_EQ(run.Code, 1) << args.front();
        EXPECT_EQ(run.Err, "furwatch-cli: Disk full.\n") << args.front();
    }
    // Printing nothing cannot fail.
    EXPECT_EQ(Launch(Dir, {"reminders", "--at", "2026-03-10 00:00:00"}, "/dev/full").Code, 0);
}

TEST_F(ProcessTest, AFifoGivenAsSettingsFailsAtOnce) {
    ASSERT_EQ(::mkfifo(Dir.File("fifo").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const TProcess run = Launch(Dir, {"list", "--settings", "fifo", "pets.pet"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "furwatch-cli: File access denied.\n");
}

} // namespace
} // namespace furwatch::cli
