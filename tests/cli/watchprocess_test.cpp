// furwatch-cli watch as a process on the host's clock: it notices a replaced list through
// the folder and ends at once on SIGTERM or SIGINT.

#include "cli/systemwaiter.h"
#include "clitest.h"
#include "sessionbus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>

namespace furwatch::cli {
namespace {

using namespace std::chrono_literals;

// Waits up to `limit` until the file holds `text`.
bool Shows(const std::string& path, const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        const std::vector<std::uint8_t> bytes = furwatch::test::ReadAll(path);
        if (std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// The exit status when the process ends within `limit`; -1 otherwise, after killing it.
int EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    do {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < end);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(SystemWaiter, WakesAtTheMomentOnAChangeOfAWatchedFileAndOnAStopSignal) {
    const furwatch::test::TTempDir dir;
    TSystemWaiter waiter;
    EXPECT_EQ(waiter.WatchFiles({dir.File("pets.pet"), dir.File("pet.dat")}), std::nullopt);
    const TDateTime later = TSystemClock().Now() + 1.0; // a day ahead

    furwatch::test::WriteAll(dir.File("other.pet"), {1, 2, 3}); // not watched
    furwatch::test::WriteAll(dir.File("pets.new"), {1, 2, 3});
    std::rename(dir.File("pets.new").c_str(), dir.File("pets.pet").c_str());
    EXPECT_EQ(waiter.WaitUntil(later), TWake::FilesChanged);

    // The next whole second: the other file's notices do not end the wait early.
    furwatch::test::WriteAll(dir.File("other.pet"), {4});
    const TDateTime soon = std::ceil(TSystemClock().Now() * 86400 + 0.5) / 86400;
    EXPECT_EQ(waiter.WaitUntil(soon), TWake::Due);
    EXPECT_GE(TSystemClock().Now(), soon - 0.001 / 86400);

    raise(SIGTERM); // handled: the waiter turns it into a stop
    EXPECT_EQ(waiter.WaitUntil(later), TWake::Stop);
    EXPECT_EQ(waiter.WatchFiles({"/no/such/folder/pets.pet"}),
              "cannot watch /no/such/folder for changes: No such file or directory");
}

TEST(WatchProcess, NoticesAReplacedListAndEndsAtOnceOnAStopSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const furwatch::test::TTempDir dir;
        const std::string list = dir.File("pets.pet");
        // Born today, so that the start-up test says something to wait for.
        test::WritePets(list, {test::Pet("Rex", TSystemClock().Today() + 0.5)});
        TSettings settings = test::Recording(list);
        settings.SameDayReminders = 1;
        test::WriteSettings(dir.File("pet.dat"), settings);

        const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, {"watch"});
        ASSERT_TRUE(Shows(dir.File("stdout.txt"), "Today is Rex's birthday!\n", 10s));
        furwatch::test::WriteAll(dir.File("broken.pet"), std::vector<std::uint8_t>(1000, 0));
        std::rename(dir.File("broken.pet").c_str(), list.c_str());
        EXPECT_TRUE(Shows(dir.File("stderr.txt"),
                          "furwatch-cli: Read beyond end of file; the list and settings read "
                          "before stay in use\n",
                          10s));
        kill(pid, signal);
        EXPECT_EQ(EndsWithin(pid, 1000ms), 0) << strsignal(signal);
    }
}

TEST(WatchProcess, TellsABirthdayAddedTodayOnceTheListIsSaved) {
    const furwatch::test::TTempDir dir;
    const std::string list = dir.File("pets.pet");
    const TPet rex = test::Pet("Rex", TSystemClock().Today() + 0.5);
    test::WritePets(list, {rex});
    TSettings settings = test::Recording(list);
    settings.SameDayReminders = 1;
    test::WriteSettings(dir.File("pet.dat"), settings);

    const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, {"watch"});
    const std::string rexToday = "Today is Rex's birthday!\n";
    ASSERT_TRUE(Shows(dir.File("stdout.txt"), rexToday, 10s));
    test::WritePets(dir.File("new.pet"), {rex, test::Pet("Max", TSystemClock().Today() + 0.25)});
    std::rename(dir.File("new.pet").c_str(), list.c_str());
    EXPECT_TRUE(Shows(dir.File("stdout.txt"), "Today is Max's birthday!\n", 10s));
    kill(pid, SIGTERM);
    EXPECT_EQ(EndsWithin(pid, 1000ms), 0);
    // Rex, told already today, comes before Max in the list and is not told again.
    EXPECT_EQ(test::Finish(dir, pid).Out, rexToday + "Today is Max's birthday!\n");
}

TEST(WatchProcess, NotifiesWithNotify) {
    const furwatch::test::TTempDir dir;
    test::TPrivateSessionBus bus;
    const std::string record = dir.File("record.txt");
    bus.StartNotifications(record);
    const std::string list = dir.File("pets.pet");
    test::WritePets(list, {test::Pet("Rex", TSystemClock().Today() + 0.5)});
    TSettings settings = test::Recording(list);
    settings.SameDayReminders = 1;
    test::WriteSettings(dir.File("pet.dat"), settings);

    const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, {"watch", "--notify"}, bus.Environment());
    EXPECT_TRUE(Shows(record, "|Today is Rex's birthday!|", 10s));
    kill(pid, SIGTERM);
    EXPECT_EQ(EndsWithin(pid, 1000ms), 0);
    const test::TChild child = test::Finish(dir, pid);
    EXPECT_EQ(child.Out, "");
    EXPECT_EQ(child.Err, "");
}

} // namespace
} // namespace furwatch::cli
