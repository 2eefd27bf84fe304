// The desktop program as a process: its command words and its refusal to start blind.

#include "core/pet.h"
#include "core/settings.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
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
