// Where "pet.dat" is kept, and the folders made for the user's own.

#include "core/error.h"
#include "core/settingsplace.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// A failed stat gives 0, so a folder that is missing fails a comparison with 0755 or 0700. The
// mask drops the file type bits and keeps the permission, set-id and sticky bits.
unsigned Mode(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

TEST(SettingsPlace, TheUsersOwnComesFromTheConfigurationFolder) {
    {
        const TEnvVar xdg("XDG_CONFIG_HOME", "/x/config");
        const TEnvVar home("HOME", "/home/ann");
        const TSettingsPlace place = TSettingsPlace::ForUser();
        EXPECT_EQ(place.Path(), "/x/config/furwatch/pet.dat");
        EXPECT_EQ(place.DialogFolder(), "/home/ann");
    }
    {
        // A relative value counts as if it were not set, so the path is built from HOME and
        // .config instead.
        const TEnvVar xdg("XDG_CONFIG_HOME", "relative");
        const TEnvVar home("HOME", "/home/ann");
        EXPECT_EQ(TSettingsPlace::ForUser().Path(), "/home/ann/.config/furwatch/pet.dat");
    }
    // With neither variable there is nothing to build a path from, and ForUser throws instead of
    // returning a place.
    const TEnvVar xdg("XDG_CONFIG_HOME", nullptr);
    const TEnvVar home("HOME", nullptr);
    EXPECT_THROW(TSettingsPlace::ForUser(), Exception);
}

TEST(SettingsPlace, OnlyTheUsersOwnMakesItsMissingFoldersPrivate) {
    TTempDir dir;
    std::filesystem::create_directory(dir.File("config"));
    // The umask can narrow what create_directory makes, so the mode is set outright for the
    // comparison below.
    chmod(dir.File("config").c_str(), 0755);
    const TEnvVar xdg("XDG_CONFIG_HOME", dir.File("config/deeper").c_str());
    TSettingsPlace::ForUser().PrepareWrite(HostFileSystem());
    EXPECT_EQ(Mode(dir.File("config")), 0755u); // there already: left as it is
    EXPECT_EQ(Mode(dir.File("config/deeper")), 0700u);
    EXPECT_EQ(Mode(dir.File("config/deeper/furwatch")), 0700u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("config/deeper/furwatch/pet.dat")));

    // A place built from a given path makes no folders, even when its parent is missing, and
    // offers no folder for dialogs.
    const TSettingsPlace startFolder(dir.File("gone/pet.dat"));
    startFolder.PrepareWrite(HostFileSystem());
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
    EXPECT_TRUE(startFolder.DialogFolder().empty());
}

TEST(SettingsPlace, AMissingHomeIsNeverMade) {
    TTempDir dir;
    const TEnvVar xdg("XDG_CONFIG_HOME", nullptr);
    // The settings would go to nobody/.config/furwatch, but the home itself is missing, so nothing
    // below it is made either.
    const TEnvVar home("HOME", dir.File("nobody").c_str());
    EXPECT_THROW(TSettingsPlace::ForUser().PrepareWrite(HostFileSystem()), EInOutError);
    EXPECT_FALSE(std::filesystem::exists(dir.File("nobody")));
}

TEST(SettingsPlace, AFolderThatCannotBeMadeFailsWithItsMessage) {
    TTempDir dir;
    WriteAll(dir.File("file"), {1});
    const TEnvVar xdg("XDG_CONFIG_HOME", dir.File("file/config").c_str());
    try {
        TSettingsPlace::ForUser().PrepareWrite(HostFileSystem());
        // Reached only when PrepareWrite returns normally; without it a missing exception would
        // pass unnoticed.
        FAIL() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Invalid filename"); // a file where a folder must be
    }
}
