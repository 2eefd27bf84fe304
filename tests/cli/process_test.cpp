// furwatch-cli as a process: exit statuses, the two streams, and a stdout that fails.

#include "clitest.h"
#include "core/pettable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;

// Runs the built furwatch-cli as a child process and checks what a shell would see of it: exit
// status, stdout and stderr. Launch forks, sends both streams to files in a temporary folder,
// waits for the child and returns the outcome in a TProcess; the fixture first puts a list and a
// settings file into that folder, which becomes the child's working directory. Cases that need a
// special child, such as an unreadable stdin, a closed pipe or other locale variables, pass a
// callback that runs between fork and exec. The test with head goes through a shell pipeline
// instead.
struct TProcess {
    // Stays -1 when the fork fails or a signal ends the child; a normal exit gives 0 to 255, so
    // the two cannot be confused.
    int Code = -1;
    // Left empty when the caller sent stdout to a path of its own.
    std::string Out;
    std::string Err;
};

// Runs the program with `args`, its stdout going to `stdoutPath` (a temporary file when
// empty), in the folder `cwd`; `inChild` runs in the child just before the program starts.
TProcess Launch(const furwatch::test::TTempDir& dir, const std::vector<std::string>& args,
                std::string stdoutPath = "", const std::function<void()>& inChild = {}) {
    const std::string outPath = dir.File("stdout.txt");
    const std::string errPath = dir.File("stderr.txt");
    if (stdoutPath.empty())
        stdoutPath = outPath;
    std::vector<char*> argv;
    std::string program = FURWATCH_CLI_PATH;
    argv.push_back(program.data());
    // execv wants pointers to writable characters. They point into these copies, which must not be
    // resized or destroyed before the exec.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before the chdir, so a relative stdoutPath is taken from the test's own folder
        // and not from `dir`. O_TRUNC drops what an earlier launch in the same folder left, so one
        // test can launch many times.
        const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 127 is what a shell reports for a command it cannot run. _exit skips the exit handlers
        // and the stdio buffers that the child inherited from the test process.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(dir.Path().c_str()) != 0)
            _exit(127);
        // Comes after the redirections and the chdir, so the callback can replace a descriptor
        // once more and can use paths relative to `dir`.
        if (inChild)
            inChild();
        execv(argv[0], argv.data());
        _exit(127);
    }
    TProcess result;
    int status = 0;
    // The check of pid matters: after a failed fork, waitpid(-1) would wait for whichever child
    // the test process has. A child killed by a signal fails WIFEXITED and keeps -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.Code = WEXITSTATUS(status);
    const auto text = [](const std::string& path) {
        const std::vector<std::uint8_t> bytes = furwatch::test::ReadAll(path);
        return std::string(bytes.begin(), bytes.end());
    };
    // Another path is not read back here; /dev/full, for one, yields zero bytes without end.
    if (stdoutPath == outPath)
        result.Out = text(outPath);
    result.Err = text(errPath);
    return result;
}

// Gives each test a folder with a one-entry list and a pet.dat that records it, so a command run
// there without a LIST finds Rex.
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

    // The same moment without --same-day has nothing to tell, and telling nothing is still a
    // success.
    const TProcess nothing = Launch(Dir, {"reminders", "--at", "2026-03-10 00:00:00"});
    EXPECT_EQ(nothing.Code, 0);
    EXPECT_EQ(nothing.Out, "");

    // guess.pet does not exist in the folder. The message goes to stderr alone, so a script
    // reading stdout gets no stray text.
    const TProcess failed = Launch(Dir, {"list", "guess.pet"});
    EXPECT_EQ(failed.Code, 1);
    EXPECT_EQ(failed.Out, "");
    EXPECT_EQ(failed.Err, "furwatch-cli: guess.pet: File not found.\n");

    // A wrong command line ends with 2, which sets it apart from the 1 of a command that was
    // understood but failed.
    const TProcess usage = Launch(Dir, {"list", "--bogus"});
    EXPECT_EQ(usage.Code, 2);
    EXPECT_EQ(usage.Out, "");
    EXPECT_EQ(usage.Err, "furwatch-cli: unknown option '--bogus'\n"
                         "Try 'furwatch-cli --help' for more information.\n");

    const TProcess help = Launch(Dir, {"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("Usage: furwatch-cli"), std::string::npos);
    EXPECT_EQ(help.Err, "");
}

TEST_F(ProcessTest, AFileErrorNamesTheFile) {
    // A thousand zero bytes stand for a damaged list, whose reading has to end in "Read beyond end
    // of file".
    furwatch::test::WriteAll(Dir.File("cut.pet"), std::vector<std::uint8_t>(1000, 0));
    // A header without entries, so that the import of in.csv has the output path as its one cause
    // of failure.
    const std::string header = "name,source,status,birth,actual,calc,price,tax_rate\r\n";
    furwatch::test::WriteAll(Dir.File("in.csv"), {header.begin(), header.end()});
    // These settings are readable but record a list that is not there, so the message must name
    // gone.pet and not gone.dat.
    test::WriteSettings(Dir.File("gone.dat"), test::Recording("gone.pet"));
    struct Case {
        std::vector<std::string> Args;
        // The middle of the message; the loop adds the "furwatch-cli: " in front and the full stop
        // and newline behind.
        const char* Err;
    };
    const Case cases[] = {
        {{"list", "cut.pet"}, "cut.pet: Read beyond end of file"},
        {{"reminders", "--settings", "nosuch.dat"}, "nosuch.dat: File not found"},
        {{"reminders", "--settings", "gone.dat"}, "gone.pet: File not found"},
        {{"age", "guess.pet", "1"}, "guess.pet: File not found"},
        {{"export", "guess.pet"}, "guess.pet: File not found"},
        {{"calendar", "--settings", "."}, ".: File access denied"},
        {{"import", "guess.csv", "-o", "out.pet"}, "guess.csv: File not found"},
        {{"import", "in.csv", "-o", "nofolder/out.pet"}, "nofolder/out.pet: Invalid filename"},
    };
    for (const Case& c : cases) {
        const TProcess run = Launch(Dir, c.Args);
        EXPECT_EQ(run.Code, 1) << c.Err;
        EXPECT_EQ(run.Err, std::string("furwatch-cli: ") + c.Err + ".\n");
    }
}

TEST_F(ProcessTest, ImportOfAStandardInputThatCannotBeReadFails) {
    const TProcess run = Launch(Dir, {"import", "-", "-o", "out.pet"}, "", [] {
        // A folder can be opened for reading, but read() on it fails. That gives the child a stdin
        // that is open and still unreadable.
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
        if (folder < 0 || dup2(folder, STDIN_FILENO) < 0)
            _exit(127);
    });
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "furwatch-cli: -: File access denied.\n");
    // A failed import must not leave an output file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("out.pet")));
}

TEST_F(ProcessTest, AFailedWriteToStdoutIsAFailure) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // /dev/full can be opened, but writes to it fail with ENOSPC. The commands here all have
    // something to print, so the failure must reach the exit status even if it shows only when the
    // output is flushed.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"list"},
          std::vector<std::string>{"reminders", "--same-day", "--at", "2026-03-10 00:00:00"}}) {
        const TProcess run = Launch(Dir, args, "/dev/full");
        EXPECT_EQ(run.Code, 1) << args.front();
        EXPECT_EQ(run.Err, "furwatch-cli: standard output: Disk full.\n") << args.front();
    }
    // Printing nothing cannot fail.
    EXPECT_EQ(Launch(Dir, {"reminders", "--at", "2026-03-10 00:00:00"}, "/dev/full").Code, 0);
}

// Both set-ups make a write to stdout raise a signal that kills a process by default. The program
// has to exit by itself in either case: with 0 and no message when the reader has gone, with 1 and
// a message when the file may not grow. Death by the signal would leave Code at -1.
TEST_F(ProcessTest, AClosedPipeOnStdoutEndsQuietlyAndAFileSizeLimitFailsNeitherBySignal) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    // With the read end closed before the first fork, no child inherits a reader, so a write to
    // this end meets a broken pipe at once.
    const int writeEnd = pipeEnds[1];
    struct Case {
        const char* Name;
        std::function<void()> Setup;
        int Code;
        const char* Err;
    };
    const Case cases[] = {
        {"closed pipe",
         [writeEnd] {
             // An ignored signal stays ignored across exec. Setting the default here keeps the
             // outcome independent of how the test itself was started.
             std::signal(SIGPIPE, SIG_DFL);
             // Takes the place of out.txt, which Launch has already put on descriptor 1.
             dup2(writeEnd, 1);
         },
         0, ""},
        {"file-size limit",
         [] {
             std::signal(SIGXFSZ, SIG_DFL);
             // The limit applies to each file separately: the 42-byte message fits into
             // stderr.txt, while the commands' output has to run into the limit.
             const rlimit limit{50, 50}; // room for the message on stderr
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         1, "furwatch-cli: standard output: Disk full.\n"},
    };
    // Each launch truncates out.txt, so the size check after the loop sees the last run alone,
    // --help under the 50-byte limit. The limit case has to stay last.
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list"}, std::vector<std::string>{"export"},
              std::vector<std::string>{"calendar"}, std::vector<std::string>{"--help"}}) {
            const TProcess run = Launch(Dir, args, Dir.File("out.txt"), c.Setup);
            EXPECT_EQ(run.Code, c.Code) << c.Name << " " << args.front();
            EXPECT_EQ(run.Err, c.Err) << c.Name << " " << args.front();
        }
    }
    ::close(writeEnd);
    // What fitted under the limit was written.
    EXPECT_EQ(furwatch::test::ReadAll(Dir.File("out.txt")).size(), 50u);
}

TEST_F(ProcessTest, ABigListIntoHeadPrintsItsFirstLineAndNothingElse) {
    // Far more than a pipe and head's buffer hold, so that the writes outlast the reader.
    std::vector<TPet> pets(MaxPets, Pet(std::string(255, 'R'), At(1990, 3, 10, 8)));
    for (TPet& pet : pets)
        pet.Source = std::string(255, 'S');
    test::WritePets(Dir.File("big.pet"), pets);
    // The exit status goes to a file because a pipeline reports the status of its last command,
    // here head.
    const std::string command = "cd '" + Dir.Path() +
                                "' && { '" FURWATCH_CLI_PATH
                                "' list big.pet 2>err.txt; echo $? >status.txt; } | head -1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string head;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        head.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 1);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the whole name and a tab.
    EXPECT_EQ(head.rfind(std::string(255, 'R') + "\t", 0), 0u);
    const auto text = [this](const char* name) {
        const std::vector<std::uint8_t> bytes = furwatch::test::ReadAll(Dir.File(name));
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text("err.txt"), "");
    // Death by SIGPIPE would show as 141 here (128 + 13).
    EXPECT_EQ(text("status.txt"), "0\n");
}

TEST_F(ProcessTest, DatesAndTimesFollowTheTimeLocaleOfTheEnvironment) {
    struct Case {
        const char* LcAll;
        const char* LcTime;
        const char* Lang;
        const char* Cells; // birth date and birth time of Rex
    };
    const char* const unset = nullptr;
    // The first of LC_ALL, LC_TIME and LANG that is set and not empty decides. In the fourth row
    // the empty LC_ALL is passed over and LC_TIME gives the German form before LANG is looked at.
    // The unknown xx_XX ends up with the same form as C.
    const Case cases[] = {
        {unset, unset, unset, "3/10/90\t8:00:00 AM"},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", "3/10/90\t8:00:00 AM"},
        {unset, "de_DE.UTF-8", "C", "10.03.90\t08:00:00"},
        {"", "de_DE.UTF-8", "POSIX", "10.03.90\t08:00:00"},
        {"en_US.UTF-8", "de_DE.UTF-8", unset, "3/10/90\t8:00:00 AM"},
        {unset, "C.UTF-8", "de_DE.UTF-8", "3/10/90\t8:00:00 AM"},
        {unset, unset, "de_DE", "10.03.90\t08:00:00"},
        {unset, unset, "xx_XX", "3/10/90\t8:00:00 AM"},
    };
    for (const Case& c : cases) {
        // Runs in the child, so the test process keeps its own environment. Each variable is
        // either set or removed, so nothing from the caller's environment can decide a case.
        const auto environment = [&c] {
            const std::pair<const char*, const char*> variables[] = {
                {"LC_ALL", c.LcAll}, {"LC_TIME", c.LcTime}, {"LANG", c.Lang}};
            for (const auto& [name, value] : variables) {
                if (value)
                    setenv(name, value, 1);
                else
                    unsetenv(name);
            }
        };
        const TProcess run = Launch(Dir, {"list"}, "", environment);
        EXPECT_EQ(run.Code, 0);
        // The tab in front keeps 3/10/90 from matching inside 03/10/90.
        EXPECT_NE(run.Out.find(std::string("\t") + c.Cells + "\tAlive\t"), std::string::npos)
            << (c.LcAll ? c.LcAll : "-") << " " << (c.LcTime ? c.LcTime : "-") << " "
            << (c.Lang ? c.Lang : "-") << "\n"
            << run.Out;
    }
}

TEST_F(ProcessTest, WithoutAPetDatHereTheUsersOwnIsRead) {
    // The user's settings record a list of their own.
    const furwatch::test::TTempDir home;
    std::filesystem::create_directories(home.File(".config/furwatch"));
    test::WritePets(home.File("shop.pet"), {Pet("Max", At(2001, 3, 10, 9))});
    test::WriteSettings(home.File(".config/furwatch/pet.dat"),
                        test::Recording(home.File("shop.pet")));
    const furwatch::test::TTempDir elsewhere; // no pet.dat
    struct Case {
        const char* Name;
        const furwatch::test::TTempDir& Folder;
        // Without a value the variable is removed, not set to an empty text.
        std::optional<std::string> ConfigHome;
        // The exit status, a space, then stdout followed directly by stderr.
        std::string Shown;
    };
    // The relative ".config" is passed over in favour of the one under HOME. In the last row
    // XDG_CONFIG_HOME is a valid folder without furwatch/pet.dat, and HOME is not tried after it:
    // the command ends with 2 although Max's settings are there.
    const Case cases[] = {
        {"XDG_CONFIG_HOME", elsewhere, home.File(".config"), "0 Today is Max's birthday!\n"},
        {"~/.config", elsewhere, std::nullopt, "0 Today is Max's birthday!\n"},
        {"a relative XDG_CONFIG_HOME", elsewhere, ".config", "0 Today is Max's birthday!\n"},
        {"the folder's own first", Dir, home.File(".config"), "0 Today is Rex's birthday!\n"},
        {"neither", elsewhere, elsewhere.Path(),
         "2 furwatch-cli: no LIST given, and the settings record no list file\n"
         "Try 'furwatch-cli --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const auto environment = [&c, &home] {
            setenv("HOME", home.Path().c_str(), 1);
            if (c.ConfigHome)
                setenv("XDG_CONFIG_HOME", c.ConfigHome->c_str(), 1);
            else
                unsetenv("XDG_CONFIG_HOME");
        };
        const TProcess run = Launch(
            c.Folder, {"reminders", "--same-day", "--at", "2026-03-10 00:00:00"}, "", environment);
        EXPECT_EQ(std::to_string(run.Code) + " " + run.Out + run.Err, c.Shown) << c.Name;
    }
}

// Opening a FIFO for reading normally blocks until somebody opens it for writing, and here nobody
// does. The program must report it instead of waiting.
TEST_F(ProcessTest, AFifoGivenAsSettingsFailsAtOnce) {
    ASSERT_EQ(::mkfifo(Dir.File("fifo").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const TProcess run = Launch(Dir, {"list", "--settings", "fifo", "pets.pet"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "furwatch-cli: fifo: File access denied.\n");
}

} // namespace
} // namespace furwatch::cli
