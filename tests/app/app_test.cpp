// The desktop program as a process: its command words and its refusal to start blind.

#include "core/pet.h"
#include "core/settings.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using namespace furwatch;
using namespace furwatch::test;

namespace {

struct TRun {
    int ExitCode = -1;
    std::string Stderr;
};

// Runs the program in `folder` with `env` prepended to the command, as a shell would.
TRun RunFurwatch(const std::string& folder, const std::string& env, const std::string& args) {
    const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                env + " timeout 20 '" FURWATCH_APP_PATH "' " + args +
                                " 2>&1 >/dev/null";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        run.Stderr += buffer.data();
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
    const TSettingsRecord record = EncodeSettings(settings);
    const std::vector<std::uint8_t> bytes(record.begin(), record.end());
    WriteAll(dir.File("pet.dat"), bytes);
    const TRun run = RunFurwatch(dir.Path(), "QT_QPA_PLATFORM=offscreen", "test hide");
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(ReadAll(dir.File("pet.dat")), bytes);
}

TEST(App, WithoutADisplayItSaysSoInOneLine) {
    TTempDir dir;
    const TRun run = RunFurwatch(dir.Path(), "-u QT_QPA_PLATFORM", "test");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
    EXPECT_NE(run.Stderr.find("no display"), std::string::npos) << run.Stderr;
}
