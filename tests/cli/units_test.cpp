// The systemd user units as installed under a prefix where furwatch-cli exists at the path
// they name: their content, and systemd-analyze verify's verdict.

#include "sessionbus.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace {

using furwatch::cli::test::Shell;

// Installs the systemd user units through CMake into a temporary prefix and checks them there.
// SetUp configures and installs them, then copies furwatch-cli to the bin folder of that prefix,
// the path their ExecStart lines have to name. One test compares single lines of the installed
// files, the other hands them to systemd-analyze through Verify.
std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = furwatch::test::ReadAll(path);
    return {bytes.begin(), bytes.end()};
}

class UnitsTest : public ::testing::Test {
protected:
    // Installed under another prefix than the configured one: the units follow the install.
    void SetUp() override {
        // Configured for /configured but installed to Prefix: a unit that kept the configure-time
        // path would fail the ExecStart checks below.
        const auto configured =
            Shell("'" FURWATCH_CMAKE "' -Wno-dev -S '" FURWATCH_SOURCE_DIR "/data/systemd' -B '" +
                  Dir.File("build") +
                  "' -DCMAKE_INSTALL_PREFIX=/configured && '" FURWATCH_CMAKE "' --install '" +
                  Dir.File("build") + "' --prefix '" + Prefix + "'");
        ASSERT_EQ(configured.first, 0) << configured.second;
        std::filesystem::create_directories(Prefix + "/bin");
        std::filesystem::copy_file(FURWATCH_CLI_PATH, Prefix + "/bin/furwatch-cli");
        std::filesystem::create_directories(Dir.File("run"));
    }

    std::pair<int, std::string> Verify(const std::string& units) {
        // The unit names go in unquoted, so that the shell splits them into separate arguments.
        return Shell("cd '" + Units + "' && XDG_RUNTIME_DIR='" + Dir.File("run") +
                     "' systemd-analyze verify --user --man=no " + units);
    }

    // The order of these members matters: Prefix is built from Dir and Units from Prefix, and
    // members are initialised in the order of their declaration.
    furwatch::test::TTempDir Dir;
    const std::string Prefix = Dir.File("prefix");
    const std::string Units = Prefix + "/lib/systemd/user";
};

TEST_F(UnitsTest, NameTheInstalledProgramAndRunWhenAndHowTheyShould) {
    const std::string cli = Prefix + "/bin/furwatch-cli";
    const std::string reminders = Text(Units + "/furwatch-reminders.service");
    EXPECT_NE(reminders.find("\nType=oneshot\n"), std::string::npos);
    // The newlines at both ends make this match a whole line, so an added option or a different
    // path in front is noticed.
    EXPECT_NE(reminders.find("\nExecStart=" + cli + " --user-settings reminders --notify\n"),
              std::string::npos)
        << reminders;
    const std::string timer = Text(Units + "/furwatch-reminders.timer");
    EXPECT_NE(timer.find("\nOnCalendar=*-*-* 09:00:00\n"), std::string::npos);
    EXPECT_NE(timer.find("\nPersistent=true\n"), std::string::npos);
    EXPECT_NE(timer.find("\nWantedBy=timers.target\n"), std::string::npos);
    const std::string watch = Text(Units + "/furwatch-watch.service");
    EXPECT_NE(watch.find("\nExecStart=" + cli + " --user-settings watch --notify\n"),
              std::string::npos)
        << watch;
    EXPECT_NE(watch.find("\nRestart=on-failure\n"), std::string::npos);
    EXPECT_NE(watch.find("\nPartOf=graphical-session.target\n"), std::string::npos);
    EXPECT_NE(watch.find("\nWantedBy=graphical-session.target\n"), std::string::npos);
}

TEST_F(UnitsTest, PassSystemdAnalyzeVerify) {
    if (Shell("command -v systemd-analyze").first != 0)
        GTEST_SKIP() << "systemd-analyze is not installed (package systemd)";
    const char* units =
        "furwatch-reminders.service furwatch-reminders.timer furwatch-watch.service";
    const auto verdict = Verify(units);
    // Skips just where the user manager cannot be set up; another failure goes on to the
    // comparison and shows its output there.
    if (verdict.first != 0 &&
        verdict.second.find("Failed to initialize manager") != std::string::npos)
        GTEST_SKIP() << "systemd-analyze verify --user cannot run here: " << verdict.second;
    // The output must be empty too, so a warning fails the test even when the exit status is 0.
    EXPECT_EQ(verdict, std::make_pair(0, std::string()));

    // It does look: without the program the services fail.
    std::filesystem::remove(Prefix + "/bin/furwatch-cli");
    EXPECT_NE(Verify(units).first, 0);
}

} // namespace
