// --notify: the calls that reach the notification service on a private session bus, and
// printing as the fallback when there is no bus or no service.

#include "cli/desktopnotifier.h"
#include "cli/notifyprotocol.h"
#include "clitest.h"
#include "sessionbus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;

// The body starts as Windows-1252 text and ends as UTF-8 with only &, < and > turned into
// entities. An ampersand that already begins an entity is escaped like any other, so &amp; in a
// name becomes &amp;amp; and is displayed as typed.
TEST(NotificationBody, IsOneUtf8LineWithMarkupCharactersEscaped) {
    EXPECT_EQ(NotificationBody("Today is Rex <b>&amp;'s birthday!"),
              "Today is Rex &lt;b&gt;&amp;amp;'s birthday!");
    // 0xEB is one byte in Windows-1252 and two in UTF-8 (C3 AB), and the euro sign at 0x80 takes
    // three (E2 82 AC). Plain double quotes stay as they are.
    EXPECT_EQ(NotificationBody("Zo\xEB \x80 \"q\""), "Zo\xC3\xAB \xE2\x82\xAC \"q\"");
    // Controls as the printed line shows them.
    EXPECT_EQ(NotificationBody(std::string("a\0b\nc\x1b<\x7f\x81", 9)), "a^@b^Jc^[&lt;^?M-^A");
}

// OneLine takes UTF-8, unlike NotificationBody. U+0085 arrives as C2 85 and becomes M-^E, while
// the no-break space, the accented letter and the line separator U+2028 pass unchanged.
TEST(OneLine, ShowsControlsInCaretNotation) {
    EXPECT_EQ(OneLine("a\nb\x1b\x7f \xC2\x85 \xC2\xA0\xC3\xA9 \xE2\x80\xA8"),
              "a^Jb^[^? M-^E \xC2\xA0\xC3\xA9 \xE2\x80\xA8");
}

// A socket listening at `path` that never accepts a connection; -1 when it cannot be made.
int MuteSocket(const std::string& path) {
    // The kernel completes connections to a listening socket by itself, so a client gets through
    // its connect and then waits for a reply that does not come. If socket fails, bind fails on
    // the -1 too and the function returns -1.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroing the whole address keeps sun_path terminated, because the copy below fills at most
    // all but its last byte and adds no NUL itself.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    // The descriptor now belongs to the caller, who must keep it open as long as the socket has to
    // take connections and close it afterwards.
    return fd;
}

// An autolaunch entry would make the bus library start a daemon, so such entries are dropped from
// the list and the others keep their order. If nothing usable is set, the socket named bus in the
// runtime folder is taken, but only if it is there.
TEST(SessionBusAddress, NeverOneThatStartsABus) {
    const furwatch::test::TTempDir runtime;
    const furwatch::test::TTempDir empty;
    // A listening socket stands for the bus of a systemd user session.
    const std::string socketPath = runtime.File("bus");
    const int fd = MuteSocket(socketPath);
    ASSERT_GE(fd, 0);

    // A null Env stands for an unset variable. An empty RuntimeDir is handed over as a null
    // pointer by the loop below, so it also means unset.
    struct Case {
        const char* Env;
        std::string RuntimeDir;
        std::optional<std::string> Expected;
    };
    // An unset and an empty variable both fall back to the runtime folder. A variable that holds
    // only autolaunch does not: its row gives no address although that folder has a listening
    // socket.
    const Case cases[] = {
        {"unix:path=/run/bus", "", "unix:path=/run/bus"},
        {"autolaunch:", runtime.Path(), std::nullopt},
        {"autolaunch:;unix:path=/b", "", "unix:path=/b"},
        {"unix:path=/a;autolaunch:scope=x;tcp:host=h", "", "unix:path=/a;tcp:host=h"},
        {nullptr, runtime.Path(), "unix:path=" + socketPath},
        {"", runtime.Path(), "unix:path=" + socketPath},
        {nullptr, empty.Path(), std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionBusAddress(c.Env, c.RuntimeDir.empty() ? nullptr : c.RuntimeDir.c_str()),
                  c.Expected)
            << (c.Env ? c.Env : "(unset)") << " " << c.RuntimeDir;
    ::close(fd);
}

// Code 2 is the exit code of a usage error. The list and age commands give output that is asked
// for rather than messages, so they refuse the option.
TEST(NotifyOption, AppliesToTheCommandsThatSayThings) {
    EXPECT_EQ(test::RunLine({"list", "--notify", "x.pet"}).Code, 2);
    EXPECT_EQ(test::RunLine({"age", "--notify", "x.pet", "1"}).Code, 2);
}

// Each test gets its own folder and its own bus. Members are destroyed in reverse order, so the
// bus goes before the folder that holds the service's record; keep Dir declared first.
class NotifyTest : public ::testing::Test {
protected:
    NotifyTest() {
        // On 2026-03-10 Rex and the second pet have their birthday and Bella's is two days off,
        // while the one marked psGone is born in May and outside the range. The second pet's birth
        // time, 14:30:15, is also the moment the alarm test asks for.
        test::WritePets(Dir.File("pets.pet"),
                        {Pet("Rex <b>&", At(1990, 3, 10, 8)),
                         Pet("Zo\xEB", At(2001, 3, 10, 14, 30, 15)),
                         Pet("Gone", At(2001, 5, 5), psGone), Pet("Bella", At(1995, 3, 12))});
        test::WriteSettings(Dir.File("pet.dat"), test::Recording(Dir.File("pets.pet")));
    }
    // With no bus address there is no record to name, so the path is empty.
    std::string Record() const { return Bus.Address().empty() ? "" : Dir.File("record.txt"); }

    furwatch::test::TTempDir Dir;
    test::TPrivateSessionBus Bus;
};

// No list is named here, so the pets come from the settings the fixture writes.
const std::vector<std::string> RemindersArgs = {
    "reminders", "--same-day", "--advance", "2", "--at", "2026-03-10 14:30:15", "--notify"};

// The fixture's messages as printed.
const std::string Printed = "Today is Rex <b>&'s birthday!\nToday is Zo\xC3\xAB's birthday!\n"
                            "It is 2 day(s) before Bella's birthday.\n";

// What the service records of a call whose body is `body`.
std::string Call(const std::string& body) {
    // The fields follow the arguments of the desktop Notify call, joined by bars: application,
    // replaced id, icon, summary, body, actions, hints and timeout. The 0 replaces no earlier
    // notification, the empty field means no actions, and -1 leaves the display time to the
    // service.
    return "Furwatch|0|org.furwatch.Furwatch|Furwatch|" + body +
           "||desktop-entry=org.furwatch.Furwatch:QString|-1";
}

TEST_F(NotifyTest, EachMessageIsOneNotificationInOrder) {
    Bus.StartNotifications(Record());
    const test::TChild run = test::RunCliProcess(Dir, RemindersArgs, Bus.Environment());
    EXPECT_EQ(run.Code, 0);
    // A message that was delivered is not printed as well, so both streams stay empty.
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(test::Lines(Record()),
              (std::vector<std::string>{Call("Today is Rex &lt;b&gt;&amp;'s birthday!"),
                                        Call("Today is Zo\xC3\xAB's birthday!"),
                                        Call("It is 2 day(s) before Bella's birthday.")}));

    // Starting the service again must begin a fresh record, since the check below expects the
    // alarm's call alone and not the three from the reminders.
    Bus.StartNotifications(Record());
    const test::TChild alarm = test::RunCliProcess(
        Dir, {"alarm", "--notify", "--at", "2026-03-10 14:30:15"}, Bus.Environment());
    EXPECT_EQ(alarm.Code, 0);
    EXPECT_EQ(alarm.Out, "");
    EXPECT_EQ(alarm.Err, "");
    // Only the ASCII letters are raised to capitals: the accented letter is still C3 AB, the small
    // one.
    EXPECT_EQ(test::Lines(Record()),
              (std::vector<std::string>{Call("HAPPY BIRTHDAY ZO\xC3\xAB!!")}));
}

TEST_F(NotifyTest, WithoutABusOrAServiceTheMessagesArePrinted) {
    test::TEnvironment noBus = Bus.Environment();
    noBus["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
    test::TEnvironment autolaunch = Bus.Environment();
    autolaunch["DBUS_SESSION_BUS_ADDRESS"] = "autolaunch:";
    // A display is set because a bus can be autolaunched only where there is one; without it the
    // case would pass even if the program tried.
    autolaunch["DISPLAY"] = ":99";
    // This address is well formed but nothing listens there, and the user reads the same notice as
    // with no address at all.
    test::TEnvironment deadBus = Bus.Environment();
    deadBus["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + Dir.File("no-such-socket");
    // In the last case the bus runs, but no test service was started on it, which gives a notice
    // of its own.
    const struct {
        const char* Name;
        test::TEnvironment Env;
        const char* Err;
    } cases[] = {
        {"no bus", noBus, "furwatch-cli: no session bus, so the messages are printed\n"},
        {"autolaunch only", autolaunch,
         "furwatch-cli: no session bus, so the messages are printed\n"},
        {"bus gone", deadBus, "furwatch-cli: no session bus, so the messages are printed\n"},
        {"no service", Bus.Environment(),
         "furwatch-cli: no notification service on the session bus, so the messages are "
         "printed\n"},
    };
    for (const auto& c : cases) {
        const test::TChild run = test::RunCliProcess(Dir, RemindersArgs, c.Env);
        // Falling back is no failure: the exit code stays 0, the messages go to stdout and the
        // reason goes to stderr once, not once a message.
        EXPECT_EQ(run.Code, 0) << c.Name;
        EXPECT_EQ(run.Out, Printed) << c.Name;
        EXPECT_EQ(run.Err, c.Err) << c.Name;
    }
    // Nothing to say, nothing to report.
    const test::TChild quiet =
        test::RunCliProcess(Dir, {"reminders", "--notify", "--at", "2026-07-01 00:00:00"}, noBus);
    // The environment is the one that gave the notice above, so the notice depends on there being
    // a message to deliver.
    EXPECT_EQ(quiet.Code, 0);
    EXPECT_EQ(quiet.Out, "");
    EXPECT_EQ(quiet.Err, "");
}

// Runs furwatch-cli, or kills it after a limit far beyond the deadlines it keeps.
test::TChild RunBounded(const furwatch::test::TTempDir& dir, const std::vector<std::string>& args,
                        const test::TEnvironment& env) {
    const pid_t pid = test::Start(dir, FURWATCH_CLI_PATH, args, env);
    test::TChild child;
    // The limit of 10 s leaves room for the 3 s deadline, and a program that hangs fails its test
    // instead of blocking the run. The output files are read after this, when nothing more is
    // being written to them.
    child.Code = test::EndsWithin(pid, std::chrono::seconds(10));
    child.Out = test::detail::Text(dir.File("stdout.txt"));
    child.Err = test::detail::Text(dir.File("stderr.txt"));
    return child;
}

// The first failure ends all calls, and then the whole set is printed, including the message that
// was already sent. With a wait of 3 s for each of three messages, a silent service would
// otherwise hold the program for 9 s.
TEST_F(NotifyTest, AServiceThatFailsGetsOneCallAndEveryMessageIsPrinted) {
    const struct {
        const char* Name;
        // The service is started inside the loop, so each case replaces the one before it just
        // before its run.
        std::function<void()> Start;
        const char* Err;
    } cases[] = {
        {"error reply",
         [&] {
             Bus.StartNotifications(Record(), "org.freedesktop.Notifications.Error.Broken",
                                    "out of order\n\x1b[1mTraceback:\tline 1\x7f");
         },
         "furwatch-cli: the notification service failed (org.freedesktop.Notifications.Error."
         "Broken: out of order^J^[[1mTraceback:^Iline 1^?), so the messages are printed\n"},
        {"no answer", [&] { Bus.StartSilentNotifications(Record()); },
         "furwatch-cli: the notification service did not answer within 3 s, so the messages "
         "are printed\n"},
    };
    for (const auto& c : cases) {
        c.Start();
        const test::TChild run = RunBounded(Dir, RemindersArgs, Bus.Environment());
        EXPECT_EQ(run.Code, 0) << c.Name;
        EXPECT_EQ(run.Out, Printed) << c.Name;
        EXPECT_EQ(run.Err, c.Err) << c.Name;
        EXPECT_EQ(test::Lines(Record()),
                  (std::vector<std::string>{Call("Today is Rex &lt;b&gt;&amp;'s birthday!")}))
            << c.Name;
    }
}

TEST_F(NotifyTest, ABusThatDoesNotAnswerCountsAsNone) {
    // A socket that takes connections and never answers them, and the bus daemon stopped.
    const std::string socketPath = Dir.File("mute");
    const int fd = MuteSocket(socketPath);
    ASSERT_GE(fd, 0);
    test::TEnvironment mute = Bus.Environment();
    mute["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socketPath;

    // A working service is started so that the empty record at the end means something: a call
    // that got through would have been written there.
    Bus.StartNotifications(Record());
    // The mute socket has to come first, since the bus is not woken again after Freeze.
    for (const bool frozen : {false, true}) {
        if (frozen)
            Bus.Freeze();
        const test::TChild run = RunBounded(Dir, RemindersArgs, frozen ? Bus.Environment() : mute);
        EXPECT_EQ(run.Code, 0) << frozen;
        EXPECT_EQ(run.Out, Printed) << frozen;
        EXPECT_EQ(run.Err, "furwatch-cli: the session bus did not answer within 3 s, so the "
                           "messages are printed\n")
            << frozen;
    }
    EXPECT_EQ(test::Lines(Record()), std::vector<std::string>());
    ::close(fd);
}

TEST_F(NotifyTest, ANulInANameIsShownAsPrinted) {
    // The length of 6 is given because the NUL would otherwise end the name after two characters.
    // A D-Bus string cannot hold a NUL, so the body has to carry it as ^@.
    test::WritePets(Dir.File("pets.pet"), {Pet(std::string("Pl\0ain", 6), At(1990, 3, 10, 8))});
    Bus.StartNotifications(Record());
    const test::TChild run = test::RunCliProcess(Dir, RemindersArgs, Bus.Environment());
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(test::Lines(Record()),
              (std::vector<std::string>{Call("Today is Pl^@ain's birthday!")}));
}

TEST_F(NotifyTest, WithoutItsHelperTheMessagesArePrinted) {
    // furwatch-cli alone in a folder of its own, where no helper lies beside it; or a helper
    // that cannot be run.
    std::filesystem::create_directories(Dir.File("bin"));
    const std::string cli = Dir.File("bin/furwatch-cli");
    // The copy needs its folder to exist, and running it from there matters because the helper is
    // looked for relative to the program: from bin, up one level and into libexec/furwatch.
    std::filesystem::copy_file(FURWATCH_CLI_PATH, cli);
    const std::string helper = Dir.File("libexec/furwatch/furwatch-notify");
    // Bus and service both work here, so the helper alone can be the cause of the fallback.
    Bus.StartNotifications(Record());
    // The missing helper is tried first, as the file written in the second round stays in place.
    for (const bool present : {false, true}) {
        if (present) {
            std::filesystem::create_directories(Dir.File("libexec/furwatch"));
            // The expected reason is a denied permission, so the file has to lack the right to be
            // executed; its two bytes are never interpreted.
            furwatch::test::WriteAll(helper, {'#', '!'});
        }
        const pid_t pid = test::Start(Dir, cli, RemindersArgs, Bus.Environment());
        const test::TChild run = test::Finish(Dir, pid);
        EXPECT_EQ(run.Code, 0) << present;
        EXPECT_EQ(run.Out, Printed) << present;
        EXPECT_EQ(run.Err, "furwatch-cli: cannot run the notification helper " + helper + ": " +
                               (present ? "Permission denied" : "No such file or directory") +
                               ", so the messages are printed\n")
            << present;
    }
    EXPECT_EQ(test::Lines(Record()), std::vector<std::string>());
}

} // namespace
} // namespace furwatch::cli
