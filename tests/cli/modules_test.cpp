// furwatch-cli as a process and the libraries it loads: none beyond the C++ library for the
// commands that need no more, its modules for the others, and one line and exit 1 when a
// module cannot be had.

#include "clitest.h"
#include "sessionbus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace furwatch::cli {
namespace {

using namespace std::chrono_literals;

// Of the libraries a run loaded, as the dynamic loader tells them on stderr under
// LD_DEBUG=libs, those this test is about: Qt's, libical and libdbus.
std::set<std::string> Loaded(const std::string& err) {
    std::set<std::string> loaded;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("calling init: ");
        if (at == std::string::npos)
            continue;
        const std::string name = std::filesystem::path(line.substr(at + 14)).filename();
        if (name.starts_with("libQt6Core."))
            loaded.insert("QtCore");
        else if (name.starts_with("libQt6"))
            loaded.insert(name);
        else if (name.starts_with("libical.") || name.starts_with("libdbus"))
            loaded.insert(name.substr(0, name.find('.')));
    }
    return loaded;
}

struct TCommand {
    std::vector<std::string> Args;
    std::set<std::string> Loads; ///< of what Loaded() tells
};

class ModulesTest : public ::testing::Test {
protected:
    ModulesTest() {
        // Born today, so that the start-up test of watch says something to wait for.
        test::WritePets(List, {test::Pet("Rex", TSystemClock().Today() + 0.5)});
        const std::string header = "name,source,status,birth,actual,calc,price,tax_rate\n";
        furwatch::test::WriteAll(Csv, std::vector<std::uint8_t>(header.begin(), header.end()));
        WriteSettings(false);
    }

    void WriteSettings(bool timeAlarm) {
        TSettings settings = test::Recording(List);
        settings.SameDayReminders = 1;
        settings.TimeAlarm = timeAlarm ? 1 : 0;
        test::WriteSettings(Dir.File("pet.dat"), settings);
    }

    std::vector<TCommand> Commands() {
        ++Imports; // a new output each time, since import replaces none
        return {
            {{"--version"}, {}},
            {{"--help"}, {}},
            {{"reminders", "--same-day", List}, {}},
            {{"age", List, "1"}, {}},
            {{"export", List}, {}},
            {{"import", Csv, "-o", Dir.File("new" + std::to_string(Imports) + ".pet")}, {}},
            {{"list", List}, {"QtCore"}},
            {{"alarm", "--at", "2026-03-10 12:00:00", List}, {"QtCore"}},
            {{"calendar", List}, {"libical"}},
        };
    }

    // Runs watch from `program` until its start-up test has spoken, then stops it.
    test::TChild Watch(const std::string& program, const test::TEnvironment& env = {}) {
        // Not the output of an earlier run, which the child empties only once it runs.
        std::filesystem::remove(Dir.File("stdout.txt"));
        const pid_t pid = test::Start(Dir, program, {"watch"}, env);
        const bool spoke = test::Shows(Dir.File("stdout.txt"), "Today is Rex's birthday!\n", 10s);
        kill(pid, SIGTERM);
        test::TChild run = test::Finish(Dir, pid);
        if (!spoke)
            run.Code = -1;
        return run;
    }

    // furwatch-cli alone in bin/ of a tree of its own; its modules would lie in ModuleDir.
    std::string LoneProgram() {
        std::filesystem::create_directories(Dir.File("bin"));
        const std::string cli = Dir.File("bin/furwatch-cli");
        std::filesystem::copy_file(FURWATCH_CLI_PATH, cli,
                                   std::filesystem::copy_options::overwrite_existing);
        return cli;
    }

    std::string LocaleFailure(const std::string& reason) const {
        return "furwatch-cli: cannot load " + ModuleDir + "/furwatch-locale.so, which reads the " +
               "host's date and time forms: " + reason + ".\n";
    }

    furwatch::test::TTempDir Dir;
    const std::string List = Dir.File("pets.pet");
    const std::string Csv = Dir.File("empty.csv");
    const std::string ModuleDir =
        (std::filesystem::path(Dir.File("bin")) / FURWATCH_PRIVATE_FOLDER).lexically_normal();
    int Imports = 0;
};

TEST_F(ModulesTest, EachCommandLoadsOnlyTheLibrariesItNeeds) {
    const test::TEnvironment debug = {{"LD_DEBUG", "libs"}};
    for (const TCommand& command : Commands()) {
        const test::TChild run = test::RunCliProcess(Dir, command.Args, debug);
        EXPECT_EQ(run.Code, 0) << command.Args[0] << ": " << run.Err;
        EXPECT_EQ(Loaded(run.Err), command.Loads) << command.Args[0];
    }
    // watch loads the forms only while the time alarm is on.
    for (const bool alarm : {false, true}) {
        WriteSettings(alarm);
        const test::TChild run = Watch(FURWATCH_CLI_PATH, debug);
        EXPECT_EQ(run.Code, 0) << alarm;
        EXPECT_EQ(Loaded(run.Err),
                  alarm ? std::set<std::string>{"QtCore"} : std::set<std::string>{})
            << alarm;
    }
}

TEST_F(ModulesTest, OnlyTheNotificationHelperLoadsTheBusLibraries) {
    test::TPrivateSessionBus bus;
    const std::string record = Dir.File("record.txt");
    bus.StartNotifications(record);
    test::TEnvironment env = bus.Environment();
    // A file for each process, named after its pid: the helper's stderr is not the program's.
    const std::string debug = Dir.File("loader");
    env.insert({{"LD_DEBUG", "libs"}, {"LD_DEBUG_OUTPUT", debug}});
    const pid_t cli = test::Start(Dir, FURWATCH_CLI_PATH, {"reminders", "--notify", List}, env);
    const test::TChild run = test::Finish(Dir, cli);
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(test::Lines(record).size(), 1U);
    std::map<pid_t, std::set<std::string>> loaded;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path())) {
        const std::string name = entry.path().filename();
        if (name.starts_with("loader."))
            loaded[static_cast<pid_t>(std::stol(name.substr(7)))] =
                Loaded(test::detail::Text(entry.path()));
    }
    ASSERT_EQ(loaded.size(), 2U);
    EXPECT_EQ(loaded[cli], std::set<std::string>{});
    loaded.erase(cli);
    // The helper's.
    const std::set<std::string>& helper = loaded.begin()->second;
    for (const char* library : {"libQt6DBus.", "libdbus"})
        EXPECT_TRUE(std::any_of(helper.begin(), helper.end(), [library](const std::string& l) {
            return l.starts_with(library);
        })) << library;
}

TEST_F(ModulesTest, WithoutItsModuleACommandFailsWithOneLine) {
    const std::string cli = LoneProgram();
    const std::string calendarFailure = "furwatch-cli: cannot load " + ModuleDir +
                                        "/furwatch-calendar.so, which writes iCalendar files: "
                                        "cannot open shared object file: No such file or "
                                        "directory.\n";
    for (const TCommand& command : Commands()) {
        const test::TChild run = test::Finish(Dir, test::Start(Dir, cli, command.Args));
        if (command.Loads.empty()) {
            EXPECT_EQ(run.Code, 0) << command.Args[0];
            EXPECT_EQ(run.Err, "") << command.Args[0];
            continue;
        }
        EXPECT_EQ(run.Code, 1) << command.Args[0];
        EXPECT_EQ(run.Out, "") << command.Args[0];
        EXPECT_EQ(run.Err, command.Args[0] == "calendar"
                               ? calendarFailure
                               : LocaleFailure("cannot open shared object file: No such file or "
                                               "directory"))
            << command.Args[0];
    }
    const test::TChild quiet = Watch(cli);
    EXPECT_EQ(quiet.Code, 0);
    EXPECT_EQ(quiet.Err, "");
    WriteSettings(true);
    const test::TChild alarm = test::Finish(Dir, test::Start(Dir, cli, {"watch"}));
    EXPECT_EQ(alarm.Code, 1);
    EXPECT_EQ(alarm.Out, "");
    EXPECT_EQ(alarm.Err,
              LocaleFailure("cannot open shared object file: No such file or directory"));

    // With the modules in the tree's own library folder, every command runs.
    std::filesystem::create_directories(ModuleDir);
    for (const char* module : {FURWATCH_LOCALE_MODULE_PATH, FURWATCH_CALENDAR_MODULE_PATH})
        std::filesystem::copy_file(module, ModuleDir + "/" +
                                               std::filesystem::path(module).filename().string());
    for (const TCommand& command : Commands()) {
        const test::TChild run = test::Finish(Dir, test::Start(Dir, cli, command.Args));
        EXPECT_EQ(run.Code, 0) << command.Args[0] << ": " << run.Err;
    }
}

TEST_F(ModulesTest, AModuleThatIsNoneOrOfAnotherReleaseFailsWithOneLine) {
    const std::string cli = LoneProgram();
    std::filesystem::create_directories(ModuleDir);
    const std::string module = ModuleDir + "/furwatch-locale.so";
    furwatch::test::WriteAll(module, {'#', '!', '\n'});
    const test::TChild none = test::Finish(Dir, test::Start(Dir, cli, {"list", List}));
    EXPECT_EQ(none.Code, 1);
    EXPECT_EQ(none.Out, "");
    EXPECT_TRUE(none.Err.starts_with(LocaleFailure("").substr(0, LocaleFailure("").size() - 2)))
        << none.Err;
    EXPECT_TRUE(none.Err.ends_with(".\n")) << none.Err;
    EXPECT_EQ(none.Err.find('\n'), none.Err.size() - 1) << none.Err;

    std::filesystem::copy_file(FURWATCH_OLD_LOCALE_MODULE_PATH, module,
                               std::filesystem::copy_options::overwrite_existing);
    const test::TChild old = test::Finish(Dir, test::Start(Dir, cli, {"list", List}));
    EXPECT_EQ(old.Code, 1);
    EXPECT_EQ(old.Out, "");
    EXPECT_EQ(old.Err, LocaleFailure("it is of release 0.0.0, this program of " FURWATCH_VERSION));
}

} // namespace
} // namespace furwatch::cli
