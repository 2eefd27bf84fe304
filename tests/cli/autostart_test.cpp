// autostart on|off|status and --user-settings: the files under the user's configuration
// folder.

#include "cli/autostart.h"
#include "cli/usersettings.h"
#include "clitest.h"
#include "sessionbus.h"
#include "support/failingfilesystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace furwatch::cli {
namespace {

using furwatch::test::TEnvVar;

// desktop-file-validate's verdict: its exit status and what it printed.
std::pair<int, std::string> Validate(const std::string& path) {
    // The shell sees the path in single quotes, so spaces in it are harmless but it must hold no
    // single quote itself.
    return test::Shell("desktop-file-validate '" + path + "'");
}

// Walks one entry through its whole life in an empty configuration folder. The order matters: each
// status is read right after the change it reports, and both "on" and "off" are repeated to show
// that doing either twice still exits with 0.
TEST(Autostart, OnWritesAValidEntryOffRemovesItStatusSaysWhich) {
    const furwatch::test::TTempDir dir;
    const std::string config = dir.File("config");
    const TEnvVar xdg("XDG_CONFIG_HOME", config.c_str());
    const std::string entry = config + "/autostart/org.furwatch.Furwatch.desktop";

    EXPECT_EQ(test::RunLine({"autostart", "status"}).Out, "off\n");
    const test::TRun on = test::RunLine({"autostart", "on"});
    EXPECT_EQ(on.Code, 0);
    EXPECT_EQ(on.Err, "");
    ASSERT_TRUE(std::filesystem::is_regular_file(entry)); // the folders are made
    const std::vector<std::uint8_t> bytes = furwatch::test::ReadAll(entry);
    const std::string text(bytes.begin(), bytes.end());
    // The leading newline and the trailing one pin the whole Exec line, so an extra argument or a
    // quoted path would fail here. The path is expected bare, which holds only while the build's
    // program path has no character that needs quoting.
    EXPECT_NE(text.find("\nExec=" FURWATCH_PROGRAM_PATH " --user-settings hide\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Validate(entry), std::make_pair(0, std::string()));
    EXPECT_EQ(test::RunLine({"autostart", "status"}).Out, "on\n");
    EXPECT_EQ(test::RunLine({"autostart", "on"}).Code, 0); // again: the same file

    EXPECT_EQ(test::RunLine({"autostart", "off"}).Code, 0);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(test::RunLine({"autostart", "status"}).Out, "off\n");
    EXPECT_EQ(test::RunLine({"autostart", "off"}).Code, 0); // nothing to remove
}

// Fails one step at a time: making the folder, creating the entry, then removing it. Each error is
// set back to 0 before the next is set, so a refusal can come only from the step under test.
TEST(Autostart, MakesWritesAndRemovesThroughTheFileSystemGiven) {
    const furwatch::test::TTempDir dir;
    const TEnvVar xdg("XDG_CONFIG_HOME", dir.Path().c_str());
    const std::string entry = dir.File("autostart/org.furwatch.Furwatch.desktop");
    furwatch::test::TFailingFileSystem fs;
    // Joins exit code and error text so that one comparison checks both; a quiet success reads "0
    // " with nothing after the space.
    const auto run = [&](const char* action) {
        const test::TRun run = test::RunLine({"autostart", action}, nullptr, fs);
        return std::to_string(run.Code) + " " + run.Err;
    };
    const std::string refused = "1 furwatch-cli: " + entry + ": File access denied.\n";

    fs.MkdirError = EACCES;
    // A folder that can't be made is reported under the configuration folder's name, while the
    // later refusals name the entry itself.
    EXPECT_EQ(run("on"), "1 furwatch-cli: " + dir.Path() + ": File access denied.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("autostart")));
    fs.MkdirError = 0;
    fs.CreateError = EACCES;
    EXPECT_EQ(run("on"), refused);
    EXPECT_FALSE(std::filesystem::exists(entry));
    fs.CreateError = 0;
    EXPECT_EQ(run("on"), "0 ");
    // The entry written by the successful "on" above is what this removal must fail on and leave
    // in place.
    fs.UnlinkError = EACCES;
    EXPECT_EQ(run("off"), refused);
    EXPECT_TRUE(std::filesystem::exists(entry));
}

TEST(Autostart, MakesAPrivateConfigurationFolderButNeverAHome) {
    const furwatch::test::TTempDir dir;
    const TEnvVar xdg("XDG_CONFIG_HOME", nullptr);
    const auto mode = [](const std::string& path) {
        struct stat status {};
        // A missing path gives 0, which can't be mistaken for the expected 0700. The mask drops
        // the file type and keeps the permission bits.
        return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    };
    {
        const TEnvVar home("HOME", dir.Path().c_str());
        EXPECT_EQ(test::RunLine({"autostart", "on"}).Code, 0);
        EXPECT_EQ(mode(dir.File(".config")), 0700u);
        EXPECT_EQ(mode(dir.File(".config/autostart")), 0700u);
    }
    {
        // Here the parent of ".config" doesn't exist. Making it would invent a home folder, so the
        // command must fail and leave "gone" absent.
        const TEnvVar home("HOME", dir.File("gone").c_str());
        const test::TRun run = test::RunLine({"autostart", "on"});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, "furwatch-cli: " + dir.File("gone/.config") + ": Invalid filename.\n");
        EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
    }
}

TEST(Autostart, AProgramPathOfAnyCharactersStaysOneArgument) {
    const furwatch::test::TTempDir dir;
    for (const std::string program :
         {"/opt/pet shop/bin/furwatch", "/opt/100%/furwatch", "/opt/a\"b$c`d\\e/furwatch"}) {
        const std::string path = dir.File("entry.desktop");
        // The temporary stream closes at the end of this statement, so the validator reads a
        // complete file. Each round overwrites the same file.
        std::ofstream(path) << AutostartEntry(program);
        EXPECT_EQ(Validate(path), std::make_pair(0, std::string())) << program;
    }
    // The validator accepts any well-formed entry, so these checks pin the exact text. A space
    // alone puts the path in quotes.
    EXPECT_NE(AutostartEntry("/opt/pet shop/furwatch")
                  .find("\nExec=\"/opt/pet shop/furwatch\" --user-settings hide\n"),
              std::string::npos);
    // Two layers of escaping add up. Quoting puts a backslash before the quote, dollar, backtick
    // and backslash; the entry's string format then doubles every backslash. So a quote ends up
    // behind two backslashes, and a single backslash becomes four.
    EXPECT_NE(AutostartEntry("/a\"b$c`d\\e/f").find("\nExec=\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e/f\""),
              std::string::npos);
    // A percent sign starts a field code in an Exec line, so a literal one is written twice.
    EXPECT_NE(AutostartEntry("/opt/100%/f").find("\nExec=\"/opt/100%%/f\" "), std::string::npos);
}

TEST(Autostart, UsageErrors) {
    // In turn: no action, an unknown one, one too many, and an option that autostart doesn't take.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"autostart"},
                                                 {"autostart", "maybe"},
                                                 {"autostart", "on", "off"},
                                                 {"autostart", "--notify", "on"}})
        EXPECT_EQ(test::RunLine(args).Code, 2) << args.back();
}

// No command line mends a missing HOME, so autostart says so in one line; --user-settings
// asks for a folder that cannot be had, a usage error.
TEST(Autostart, WithoutAConfigurationFolderFailsInOneLineAndUserSettingsIsAUsageError) {
    const TEnvVar xdg("XDG_CONFIG_HOME", nullptr);
    // The cast gives both list elements the type const char*; a bare nullptr would leave the
    // loop's list without a common type. A relative HOME must fail just like a missing one.
    for (const char* value : {static_cast<const char*>(nullptr), "relative"}) {
        const TEnvVar home("HOME", value);
        for (const char* action : {"status", "on", "off"}) {
            const test::TRun run = test::RunLine({"autostart", action});
            EXPECT_EQ(run.Code, 1) << action;
            EXPECT_EQ(run.Out, "") << action;
            EXPECT_EQ(run.Err,
                      "furwatch-cli: neither XDG_CONFIG_HOME nor HOME names the user's folders.\n")
                << action;
        }
        // The same missing folder gives exit code 2 here instead of 1, and the message gains the
        // hint about --help.
        const test::TRun run = test::RunLine({"list", "--user-settings"});
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Err, "furwatch-cli: neither XDG_CONFIG_HOME nor HOME names the user's "
                           "folders\nTry 'furwatch-cli --help' for more information.\n");
    }
}

TEST(UserSettings, ComeFromTheConfigurationFolder) {
    const furwatch::test::TTempDir dir;
    {
        const TEnvVar xdg("XDG_CONFIG_HOME", "/x/config");
        EXPECT_EQ(UserSettingsPath(), "/x/config/furwatch/pet.dat");
    }
    {
        // A relative XDG_CONFIG_HOME is passed over and the path falls back to ".config" under
        // HOME.
        const TEnvVar xdg("XDG_CONFIG_HOME", "relative");
        const TEnvVar home("HOME", "/home/ann");
        EXPECT_EQ(UserSettingsPath(), "/home/ann/.config/furwatch/pet.dat");
    }
    {
        const TEnvVar xdg("XDG_CONFIG_HOME", nullptr);
        const TEnvVar home("HOME", nullptr);
        EXPECT_EQ(test::RunLine({"reminders", "--user-settings"}).Code, 2);
    }

    const TEnvVar xdg("XDG_CONFIG_HOME", dir.Path().c_str());
    std::filesystem::create_directory(dir.File("furwatch"));
    // The chain under test: the option leads to "furwatch/pet.dat", which records "pets.pet",
    // which holds Rex. Born on 10 March 1990, he has his birthday on the day given to --at, and
    // the same-day setting lets it be reported.
    test::WritePets(dir.File("pets.pet"), {test::Pet("Rex", test::At(1990, 3, 10, 8))});
    TSettings settings = test::Recording(dir.File("pets.pet"));
    settings.SameDayReminders = 1;
    test::WriteSettings(dir.File("furwatch/pet.dat"), settings);
    const test::TRun run =
        test::RunLine({"--user-settings", "reminders", "--at", "2026-03-10 12:00:00"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "Today is Rex's birthday!\n");
    // The two options name different settings files, so giving both is a usage error.
    EXPECT_EQ(test::RunLine({"list", "--user-settings", "--settings", "x"}).Code, 2);
}

} // namespace
} // namespace furwatch::cli
