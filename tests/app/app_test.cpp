// The desktop program as a process: its command words, options and list file argument, and
// its refusal to start blind.

#include "core/pet.h"
#include "core/settings.h"
#include "core/windowusage.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace furwatch;
using namespace furwatch::test;

namespace {

struct TRun {
    int ExitCode = -1;
    std::string Stderr;
};

// Starts the program in `folder` with `env` prepended to the command, as a shell would;
// after `seconds` it is stopped and the exit code is timeout's 124.
FILE* StartFurwatch(const std::string& folder, const std::string& env, const std::string& args,
                    int seconds = 20) {
    const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + env +
                                " timeout " + std::to_string(seconds) +
                                " '" FURWATCH_APP_PATH "' " + args + " 2>&1 >/dev/null";
    return popen(command.c_str(), "r");
}

TRun Finish(FILE* pipe) {
    TRun run;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        run.Stderr += buffer.data();
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TRun RunFurwatch(const std::string& folder, const std::string& env, const std::string& args) {
    return Finish(StartFurwatch(folder, env, args));
}

/// A run to its close: the driver plugin writes each box's text ("box: ...") and the main
/// window's title ("title: ...") to stderr, answers the boxes and closes the window.
TRun RunToClose(const std::string& folder, const std::string& env, const std::string& args) {
    return RunFurwatch(folder,
                       "QT_QPA_PLATFORM=offscreen QT_QPA_GENERIC_PLUGINS=furwatchdriver "
                       "QT_PLUGIN_PATH='" FURWATCH_DRIVER_PLUGINS "' " +
                           env,
                       args);
}

/// The lines of `run` that begin with `prefix`, without it.
std::vector<std::string> Lines(const TRun& run, const std::string& prefix) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < run.Stderr.size()) {
        std::size_t end = run.Stderr.find('\n', start);
        if (end == std::string::npos)
            end = run.Stderr.size();
        const std::string line = run.Stderr.substr(start, end - start);
        if (line.starts_with(prefix))
            lines.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return lines;
}

std::string RecordedFileName(const std::string& settingsPath) {
    TSettings settings;
    LoadSettings(settings, settingsPath, HostFileSystem());
    return settings.FileName;
}

/// Records `fileName` as the current list in the settings file at `path`.
void Record(const std::string& path, const std::string& fileName) {
    TSettings settings = FirstRunSettings();
    settings.FileName = fileName;
    WriteAll(path, SettingsFileBytes(settings));
}

TPet Pet(const std::string& name) {
    TPet pet;
    pet.Name = name;
    pet.Source = "Shop";
    pet.BirthDate = 728728.5;
    return pet;
}

unsigned Mode(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

} // namespace

TEST(App, TestModeRunsHeadlessAndWritesNothing) {
    TTempDir dir;
    const TRun run = RunFurwatch(dir.Path(), "QT_QPA_PLATFORM=offscreen", "test");
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_FALSE(std::filesystem::exists(dir.File("pet.dat")));
}

TEST(App, TestModeLeavesAnExistingSettingsFileAlone) {
    TTempDir dir;
    TSettings settings = FirstRunSettings();
    settings.TestOnLoad = 1; // the test then runs during start-up, once
    const std::vector<std::uint8_t> bytes = SettingsFileBytes(settings);
    WriteAll(dir.File("pet.dat"), bytes);
    const TRun run = RunFurwatch(dir.Path(), "QT_QPA_PLATFORM=offscreen", "test hide");
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(ReadAll(dir.File("pet.dat")), bytes);
}

TEST(App, NearMissesOfTheCommandWordStartNormally) {
    // A normal start runs until it is stopped; side by side, the runs share one wait.
    const std::string words[] = {"TEST", "tests", "hide test"};
    std::vector<std::unique_ptr<TTempDir>> dirs;
    std::vector<FILE*> runs;
    for (const std::string& args : words) {
        dirs.push_back(std::make_unique<TTempDir>());
        runs.push_back(StartFurwatch(dirs.back()->Path(), "QT_QPA_PLATFORM=offscreen", args, 2));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TRun run = Finish(runs[i]);
        EXPECT_EQ(run.ExitCode, 124) << words[i] << ": " << run.Stderr;
        EXPECT_FALSE(std::filesystem::exists(dirs[i]->File("pet.dat"))) << words[i];
    }
}

TEST(App, WithoutADisplayItSaysSoInOneLine) {
    TTempDir dir;
    const TRun run = RunFurwatch(dir.Path(), "-u QT_QPA_PLATFORM", "test");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
    EXPECT_NE(run.Stderr.find("no display"), std::string::npos) << run.Stderr;
}

TEST(App, APlatformNamedOnTheCommandLineIsADisplay) {
    TTempDir dir;
    const TRun run = RunFurwatch(dir.Path(), "-u QT_QPA_PLATFORM", "-platform offscreen test");
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_FALSE(std::filesystem::exists(dir.File("pet.dat")));
}

TEST(App, AFileSizeLimitDoesNotEndTheProgram) {
    TTempDir dir;
    // Qt warns on stderr about the missing runtime folder; with stderr a file and no room
    // left, that write must fail quietly.
    const std::string command =
        "cd '" + dir.Path() +
        "' && (ulimit -f 0; env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen"
        " timeout 20 '" FURWATCH_APP_PATH "' test 2>err.txt)";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(App, VersionAndHelpArePrintedWithoutADisplayWhereverTheyStand) {
    const std::string version = "furwatch " FURWATCH_VERSION "\n";
    const std::string usage = WindowUsageText();
    const struct {
        std::string Args;
        const std::string& Printed;
    } cases[] = {
        {"--version", version},
        {"test --version", version},
        {"--user-settings --version", version},
        {"--help", usage},
        {"-h", usage},
        {"test --help", usage},
        {"--user-settings -h", usage},
        {"'My Pets.pet' --help", usage},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        FILE* pipe = popen(("cd '" + dir.Path() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                            FURWATCH_APP_PATH "' " + c.Args + " 2>/dev/null")
                               .c_str(),
                           "r");
        const TRun run = Finish(pipe);
        EXPECT_EQ(run.ExitCode, 0) << c.Args;
        EXPECT_EQ(run.Stderr, c.Printed) << c.Args; // stdout here
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.Args;
    }
}

TEST(App, UserSettingsLiveInTheConfigurationFolder) {
    TTempDir dir;
    const std::string config = dir.File("config");
    const std::string env = "XDG_CONFIG_HOME='" + config + "'";
    // "test" mode is still the command word, and makes no folder.
    TRun run = RunFurwatch(dir.Path(), "QT_QPA_PLATFORM=offscreen " + env, "--user-settings test");
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_FALSE(std::filesystem::exists(config));

    // The close makes the folders, private to the user, and writes "pet.dat" there only.
    run = RunToClose(dir.Path(), env, "--user-settings");
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Mode(config), 0700u);
    EXPECT_EQ(Mode(config + "/furwatch"), 0700u);
    EXPECT_EQ(RecordedFileName(config + "/furwatch/pet.dat"), UntitledName);
    EXPECT_FALSE(std::filesystem::exists(dir.File("pet.dat")));

    // The next start reads it; a start without the option keeps to the start folder.
    const std::string list = dir.File("shop.pet");
    WriteAll(list, ListFileBytes({Pet("Rex")}));
    Record(config + "/furwatch/pet.dat", list);
    run = RunToClose(dir.Path(), env, "--user-settings");
    EXPECT_EQ(Lines(run, "title: "), std::vector<std::string>{"Furwatch - " + list});
    run = RunToClose(dir.Path(), env, "");
    EXPECT_EQ(Lines(run, "title: "), std::vector<std::string>{"Furwatch - Untitled"});
    EXPECT_TRUE(std::filesystem::exists(dir.File("pet.dat")));
}

TEST(App, UserSettingsWithoutAConfigurationFolderIsRefused) {
    TTempDir dir;
    const TRun run = RunFurwatch(dir.Path(), "-u XDG_CONFIG_HOME -u HOME QT_QPA_PLATFORM=offscreen",
                                 "--user-settings test");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Stderr.find("XDG_CONFIG_HOME"), std::string::npos) << run.Stderr;
}

TEST(App, AListFileOnTheCommandLineIsLoaded) {
    TTempDir dir;
    const std::string recorded = dir.File("recorded.pet");
    WriteAll(recorded, ListFileBytes({Pet("Old")}));
    WriteAll(dir.File("My Pets.pet"), ListFileBytes({Pet("Rex")}));
    std::filesystem::create_directory(dir.File("sub"));
    WriteAll(dir.File("sub/list"), ListFileBytes({Pet("Tom")}));
    // Names of 255 and 256 bytes, the longest that fits a short text and one more.
    const std::string folder = dir.File(std::string(150, 'd'));
    std::filesystem::create_directory(folder);
    const std::string longest = folder + "/" + std::string(255 - folder.size() - 5, 'n') + ".pet";
    const std::string tooLong = folder + "/" + std::string(256 - folder.size() - 5, 'n') + ".pet";
    WriteAll(longest, ListFileBytes({Pet("Kit")}));
    WriteAll(tooLong, ListFileBytes({Pet("Kit")}));

    const struct {
        std::string Args;
        bool SettingsFile; ///< "pet.dat" records `recorded`; else a first run
        std::string Box;   ///< the error box shown, if any
        std::string FileName;
    } cases[] = {
        {"'" + dir.File("My Pets.pet") + "'", true, "", dir.File("My Pets.pet")},
        {"'My Pets.pet'", false, "", dir.File("My Pets.pet")},
        {"./sub/list", true, "", dir.File("sub/list")},
        {"'" + longest + "'", true, "", longest},
        {"missing.pet", true, "File not found.", recorded},
        {"missing.pet", false, "File not found.", UntitledName},
        {"'" + tooLong + "'", true, "Invalid filename.", recorded},
        {"sub", true, "", recorded}, // neither a "/" nor ".pet": a normal start
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.File("pet.dat"));
        if (c.SettingsFile)
            Record(dir.File("pet.dat"), recorded);
        const TRun run = RunToClose(dir.Path(), "", c.Args);
        EXPECT_EQ(run.ExitCode, 0) << c.Args << run.Stderr;
        EXPECT_EQ(Lines(run, "box: "),
                  c.Box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Box})
            << c.Args;
        EXPECT_EQ(Lines(run, "title: "), std::vector<std::string>{"Furwatch - " + c.FileName})
            << c.Args;
        EXPECT_EQ(RecordedFileName(dir.File("pet.dat")), c.FileName) << c.Args;
    }
}

// A double-click passes a file's name whole, and a name beginning with a command word is
// still that file.
TEST(App, AListFileWinsOverTheCommandWordsItBeginsWith) {
    TTempDir dir;
    WriteAll(dir.File("test shop.pet"), ListFileBytes({Pet("Rex")}));
    WriteAll(dir.File("hide me.pet"), ListFileBytes({Pet("Tom")}));
    const struct {
        std::string Args;
        std::string Title; ///< the list's, unless the window starts minimised
    } cases[] = {
        {"'test shop.pet'", "Furwatch - " + dir.File("test shop.pet")},
        {"'hide me.pet'", "Furwatch - " + dir.File("hide me.pet")},
        {"'" + dir.File("test shop.pet") + "'", "Furwatch - " + dir.File("test shop.pet")},
        {"hide 'me.pet'", ""}, // the file is the second argument
        {"'hide me'", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.File("pet.dat"));
        const TRun run = RunToClose(dir.Path(), "", c.Args);
        EXPECT_EQ(run.ExitCode, 0) << c.Args << run.Stderr;
        EXPECT_EQ(Lines(run, "title: ").size(), 1u) << c.Args << run.Stderr;
        if (!c.Title.empty()) {
            EXPECT_EQ(Lines(run, "title: "), std::vector<std::string>{c.Title}) << c.Args;
        }
        EXPECT_EQ(Lines(run, "minimised").size(), c.Title.empty() ? 1u : 0u) << c.Args;
    }
}
