// furwatch-cli watch as a process on the host's clock: it notices a replaced list through
// the folder and ends at once on SIGTERM or SIGINT, or when its output's reader goes.

#include "cli/systemwaiter.h"
#include "clitest.h"
#include "sessionbus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>

namespace furwatch::cli {
namespace {

using namespace std::chrono_literals;

} // namespace

// Names a wake in a failure.
void PrintTo(TWake wake, std::ostream* out) {
    constexpr const char* Names[] = {"Due", "ClockChanged", "FilesChanged", "Stop"};
    *out << Names[static_cast<int>(wake)];
}

namespace {

using test::Shows;

using test::EndsWithin;

// Writes `pets` to `list` and, at `settingsPath`, settings that record it with same-day
// reminders on.
void WriteShop(const std::string& list, const std::string& settingsPath,
               const std::vector<TPet>& pets) {
    test::WritePets(list, pets);
    TSettings settings = test::Recording(list);
    settings.SameDayReminders = 1;
    test::WriteSettings(settingsPath, settings);
}

// Rex, born today: the start-up test says something to wait for.
TPet Rex() {
    return test::Pet("Rex", TSystemClock().Today() + 0.5);
}

// Writes dir/pets.pet with Rex, recorded by the settings at `settingsPath`. Returns the
// list's path.
std::string BornToday(const furwatch::test::TTempDir& dir, const std::string& settingsPath) {
    const std::string list = dir.File("pets.pet");
    WriteShop(list, settingsPath, {Rex()});
    return list;
}

// What arrives on `fd` up to its first line end, waiting up to `limit` in all.
std::string FirstLine(int fd, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string text;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 10) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

TEST(SystemWaiter, WakesAtTheMomentOnAChangeOfAWatchedFileAndOnAStopSignal) {
    const furwatch::test::TTempDir dir;
    TSystemWaiter waiter;
    EXPECT_EQ(waiter.WatchFiles({dir.File("pets.pet"), dir.File("pet.dat")}), std::nullopt);
    TSystemClock clock;
    const std::int64_t later = clock.EpochSecond() + 86400; // a day ahead

    furwatch::test::WriteAll(dir.File("other.pet"), {1, 2, 3}); // not watched
    furwatch::test::WriteAll(dir.File("pets.new"), {1, 2, 3});
    std::rename(dir.File("pets.new").c_str(), dir.File("pets.pet").c_str());
    EXPECT_EQ(waiter.WaitUntil(later), TWake::FilesChanged);

    // The next whole second: the other file's notices do not end the wait early.
    furwatch::test::WriteAll(dir.File("other.pet"), {4});
    const std::int64_t soon = clock.EpochSecond() + 1;
    EXPECT_EQ(waiter.WaitUntil(soon), TWake::Due);
    EXPECT_GE(clock.EpochSecond(), soon);

    raise(SIGTERM); // handled: the waiter turns it into a stop
    EXPECT_EQ(waiter.WaitUntil(later), TWake::Stop);
    // A file in the way of a folder is no folder that can come.
    EXPECT_EQ(waiter.WatchFiles({dir.File("other.pet/pets.pet")}),
              "cannot watch " + dir.File("other.pet") + " for changes: Not a directory");
}

// A save as the program makes it: a new file renamed over the old one.
void Save(const std::string& path) {
    furwatch::test::WriteAll(path + ".new", {1, 2, 3});
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0) << path;
}

// How a wait for a notice ends: one that comes ends it at once, one that never comes after
// ten seconds.
TWake NextWake(TSystemWaiter& waiter) {
    return waiter.WaitUntil(TSystemClock().EpochSecond() + 10);
}

// How a wait to the next whole second ends: Due, unless a notice comes.
TWake WakeBeforeTheNextSecond(TSystemWaiter& waiter) {
    return waiter.WaitUntil(TSystemClock().EpochSecond() + 1);
}

TEST(SystemWaiter, OneFolderSpelledTwoWaysWatchesTheFilesOfBoth) {
    const furwatch::test::TTempDir dir;
    const test::TWorkingDir here(dir.Path());
    TSystemWaiter waiter;
    // The settings as a command run in the folder names them, the list as the window
    // records it: two spellings of one folder, which inotify gives one descriptor.
    ASSERT_EQ(waiter.WatchFiles({"pet.dat", dir.File("pets.pet")}), std::nullopt);
    for (const char* name : {"pet.dat", "pets.pet", "pet.dat"}) {
        Save(dir.File(name));
        EXPECT_EQ(NextWake(waiter), TWake::FilesChanged) << name;
    }
    // Dropping one spelling keeps the folder watched for the other.
    ASSERT_EQ(waiter.WatchFiles({"pet.dat"}), std::nullopt);
    Save(dir.File("pet.dat"));
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
}

TEST(SystemWaiter, FollowsAFolderThatIsRemovedAndMadeAgain) {
    const furwatch::test::TTempDir dir;
    const std::string sub = dir.File("sub");
    const std::string list = sub + "/deeper/pets.pet";
    std::filesystem::create_directories(sub + "/deeper");
    TSystemWaiter waiter;
    ASSERT_EQ(waiter.WatchFiles({list}), std::nullopt);
    std::filesystem::remove_all(sub);
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    // While it is gone, the folder above it stands in, without a complaint.
    EXPECT_EQ(waiter.WatchFiles({list}), std::nullopt);
    std::filesystem::create_directory(sub);
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    EXPECT_EQ(waiter.WatchFiles({list}), std::nullopt);
    std::filesystem::create_directory(sub + "/deeper");
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    // Filled before its own watch began: the folder is read again at once, and once only.
    furwatch::test::WriteAll(list, {1, 2, 3});
    EXPECT_EQ(waiter.WatchFiles({list}), std::nullopt);
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    EXPECT_EQ(waiter.WatchFiles({list}), std::nullopt);
    EXPECT_EQ(WakeBeforeTheNextSecond(waiter), TWake::Due);
    Save(list);
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
}

TEST(SystemWaiter, ReadsAFolderMadeAgainWithItsFileBeforeTheNextWatch) {
    const furwatch::test::TTempDir dir;
    const std::string sub = dir.File("sub");
    const std::string list = sub + "/pets.pet";
    std::filesystem::create_directory(sub);
    furwatch::test::WriteAll(list, {1, 2, 3});
    TSystemWaiter waiter;
    ASSERT_EQ(waiter.WatchFiles({list}), std::nullopt);
    // rm -r sub; mkdir sub; cp list sub/, all before the watch follows: the new folder's own
    // notices came before it was watched, and the folder above never was.
    std::filesystem::remove_all(sub);
    std::filesystem::create_directory(sub);
    furwatch::test::WriteAll(list, {4, 5, 6});
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    EXPECT_EQ(waiter.WatchFiles({list}), std::nullopt);
    EXPECT_EQ(WakeBeforeTheNextSecond(waiter), TWake::FilesChanged);
    // Once only.
    EXPECT_EQ(waiter.WatchFiles({list}), std::nullopt);
    EXPECT_EQ(WakeBeforeTheNextSecond(waiter), TWake::Due);
}

TEST(SystemWaiter, FollowsASymbolicLinkToItsTargetAndAChangedLink) {
    const furwatch::test::TTempDir dir;
    for (const char* folder : {"shop", "middle", "store", "other"})
        std::filesystem::create_directory(dir.File(folder));
    const std::string list = dir.File("shop/pets.pet");
    // A link to a link, relative, to the file saved in another folder.
    std::filesystem::create_symlink("../middle/pets.pet", list);
    std::filesystem::create_symlink(dir.File("store/real.pet"), dir.File("middle/pets.pet"));
    furwatch::test::WriteAll(dir.File("store/real.pet"), {1});
    TSystemWaiter waiter;
    ASSERT_EQ(waiter.WatchFiles({list}), std::nullopt);
    Save(dir.File("store/real.pet"));
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);

    // Pointed elsewhere as `ln -sf` does it: a new link renamed over the old one.
    std::filesystem::create_symlink(dir.File("other/real.pet"), dir.File("shop/pets.new"));
    std::filesystem::rename(dir.File("shop/pets.new"), list);
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    ASSERT_EQ(waiter.WatchFiles({list}), std::nullopt);
    Save(dir.File("other/real.pet"));
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    Save(dir.File("store/real.pet")); // no longer the list's
    EXPECT_EQ(WakeBeforeTheNextSecond(waiter), TWake::Due);

    // Removed and made again: the new link counts when it is made.
    std::filesystem::remove(list);
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
    ASSERT_EQ(waiter.WatchFiles({list}), std::nullopt);
    std::filesystem::create_symlink(dir.File("store/real.pet"), list);
    EXPECT_EQ(NextWake(waiter), TWake::FilesChanged);
}

TEST(WatchProcess, NoticesAReplacedListAndEndsAtOnceOnAStopSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const furwatch::test::TTempDir dir;
        const std::string list = BornToday(dir, dir.File("pet.dat"));

        const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, {"watch"});
        ASSERT_TRUE(Shows(dir.File("stdout.txt"), "Today is Rex's birthday!\n", 10s));
        furwatch::test::WriteAll(dir.File("broken.pet"), std::vector<std::uint8_t>(1000, 0));
        std::rename(dir.File("broken.pet").c_str(), list.c_str());
        EXPECT_TRUE(Shows(dir.File("stderr.txt"),
                          "furwatch-cli: " + list +
                              ": Read beyond end of file; the list and settings read before "
                              "stay in use\n",
                          10s));
        kill(pid, signal);
        EXPECT_EQ(EndsWithin(pid, 1000ms), 0) << strsignal(signal);
    }
}

TEST(WatchProcess, EndsQuietlyWhenNobodyReadsItsOutput) {
    for (const bool closedFirst : {false, true}) {
        const furwatch::test::TTempDir dir;
        BornToday(dir, dir.File("pet.dat"));
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        // Closed before the start-up test writes, or while the service sleeps after it.
        if (closedFirst)
            ::close(ends[0]);
        const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, {"watch"}, {}, ends[1]);
        ::close(ends[1]);
        if (!closedFirst) {
            EXPECT_EQ(FirstLine(ends[0], 10s), "Today is Rex's birthday!\n");
            ::close(ends[0]);
        }
        EXPECT_EQ(EndsWithin(pid, 10s), 0) << closedFirst;
        EXPECT_EQ(test::Lines(dir.File("stderr.txt")), std::vector<std::string>{}) << closedFirst;
    }
}

TEST(WatchProcess, WithoutAPetDatHereFollowsTheUsersOwn) {
    const furwatch::test::TTempDir dir; // no pet.dat
    const furwatch::test::TTempDir config;
    std::filesystem::create_directories(config.File("furwatch"));
    const std::string userSettings = config.File("furwatch/pet.dat");
    BornToday(dir, userSettings);

    const pid_t pid =
        test::Start(dir, FURWATCH_CLI_PATH, {"watch"}, {{"XDG_CONFIG_HOME", config.Path()}});
    ASSERT_TRUE(Shows(dir.File("stdout.txt"), "Today is Rex's birthday!\n", 10s));
    furwatch::test::WriteAll(config.File("broken.dat"), std::vector<std::uint8_t>(100, 0));
    std::rename(config.File("broken.dat").c_str(), userSettings.c_str());
    EXPECT_TRUE(Shows(dir.File("stderr.txt"),
                      userSettings + ": Read beyond end of file; the list and settings", 10s));
    kill(pid, SIGTERM);
    EXPECT_EQ(EndsWithin(pid, 1000ms), 0);
}

TEST(WatchProcess, TellsABirthdayAddedTodayOnceTheListIsSaved) {
    const furwatch::test::TTempDir dir;
    const TPet rex = Rex();
    const std::string list = BornToday(dir, dir.File("pet.dat"));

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

TEST(WatchProcess, ReadsTheListInAFolderRemovedAndMadeAgain) {
    const furwatch::test::TTempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    const std::string list = dir.File("sub/pets.pet");
    WriteShop(list, dir.File("pet.dat"), {Rex()});

    const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, {"watch"});
    ASSERT_TRUE(Shows(dir.File("stdout.txt"), "Today is Rex's birthday!\n", 10s));
    // rm -r sub; mkdir sub; cp list.pet sub/
    std::filesystem::remove_all(dir.File("sub"));
    std::filesystem::create_directory(dir.File("sub"));
    // Renamed in whole, so that a read while it is being written cannot see half a list.
    test::WritePets(dir.File("new.pet"), {Rex(), test::Pet("Max", TSystemClock().Today() + 0.25)});
    std::rename(dir.File("new.pet").c_str(), list.c_str());
    EXPECT_TRUE(Shows(dir.File("stdout.txt"), "Today is Max's birthday!\n", 10s));
    kill(pid, SIGTERM);
    EXPECT_EQ(EndsWithin(pid, 1000ms), 0);
    EXPECT_EQ(test::Finish(dir, pid).Err.find("cannot watch"), std::string::npos);
}

TEST(WatchProcess, NotifiesWithNotify) {
    const furwatch::test::TTempDir dir;
    test::TPrivateSessionBus bus;
    const std::string record = dir.File("record.txt");
    bus.StartNotifications(record);
    BornToday(dir, dir.File("pet.dat"));

    const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, {"watch", "--notify"}, bus.Environment());
    EXPECT_TRUE(Shows(record, "|Today is Rex's birthday!|", 10s));
    // A stop while the answer to a sent message is still on its way prints that message, so
    // stop only once the group is over and its helper has ended.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!test::ChildrenOf(pid).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    kill(pid, SIGTERM);
    EXPECT_EQ(EndsWithin(pid, 1000ms), 0);
    const test::TChild child = test::Finish(dir, pid);
    EXPECT_EQ(child.Out, "");
    EXPECT_EQ(child.Err, "");
}

TEST(WatchProcess, EndsAtOnceOnAStopSignalWhileTheBusDoesNotAnswer) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const furwatch::test::TTempDir dir;
        test::TPrivateSessionBus bus;
        bus.StartNotifications(dir.File("record.txt"));
        bus.Freeze();
        const std::string list = dir.File("pets.pet");
        test::WritePets(list, {test::Pet("Rex", TSystemClock().Today() + 0.5)});
        TSettings settings = test::Recording(list);
        settings.SameDayReminders = 1;
        test::WriteSettings(dir.File("pet.dat"), settings);

        const pid_t pid =
            test::Start(dir, FURWATCH_CLI_PATH, {"watch", "--notify"}, bus.Environment());
        // The start-up test's message waits for the bus in a helper process.
        std::vector<pid_t> helpers;
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (helpers.empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(5ms);
            helpers = test::ChildrenOf(pid);
        }
        EXPECT_EQ(helpers.size(), 1u) << strsignal(signal);
        kill(pid, signal);
        EXPECT_EQ(EndsWithin(pid, 1000ms), 0) << strsignal(signal);
        // Ended and reaped with it, not left behind.
        for (const pid_t helper : helpers)
            EXPECT_NE(kill(helper, 0), 0) << strsignal(signal);
        const std::vector<std::uint8_t> out = furwatch::test::ReadAll(dir.File("stdout.txt"));
        EXPECT_EQ(std::string(out.begin(), out.end()), "Today is Rex's birthday!\n")
            << strsignal(signal);
    }
}

} // namespace
} // namespace furwatch::cli
