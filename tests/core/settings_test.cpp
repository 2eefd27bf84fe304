/*
 * Tests the fixed 264-byte settings record and the functions that load and save it. Byte 0 holds
 * the name length, bytes 1 to 255 the name, and bytes 256 to 263 the eight one-byte options.
 * EncodeSettings and DecodeSettings convert between record and struct in memory, while
 * LoadSettings and SaveSettings go through a file system object that a test can swap for a failing
 * one. In the failures tested here, a load leaves the struct untouched and a save leaves the
 * earlier file as it was.
 */
#include "core/settings.h"

#include "core/error.h"
#include "core/fileio.h"
#include "support/failingfilesystem.h"
#include "support/privileges.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace furwatch {
namespace {

using test::TTempDir;

std::vector<std::uint8_t> Record(const TSettings& settings) {
    const TSettingsRecord record = EncodeSettings(settings);
    return {record.begin(), record.end()};
}

TSettings Sample() {
    TSettings settings;
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of the next part is one. The byte 0xF6 is not valid UTF-8, so the name has to travel as raw
    // bytes.
    settings.FileName = "/home/shop/st\xF6"
                        "ck.pet";
    settings.DaysBefore = 5;
    settings.DaysAfter = -16;
    settings.TimeAlarm = 1;
    settings.SkipDeadPets = 0;
    // Values such as 2 and 0xFF check that the option bytes are not reduced to 0 or 1.
    settings.TestOnLoad = 2;
    settings.AdvanceReminders = 1;
    settings.BelatedReminders = 0xFF;
    settings.SameDayReminders = 1;
    return settings;
}

// Turns a load into comparable text, either "loaded" or the error message. Only EInOutError is
// caught; an exception of another type still fails the test.
std::string LoadOutcome(TSettings& settings, const std::string& path) {
    try {
        LoadSettings(settings, path, HostFileSystem());
        return "loaded";
    } catch (const EInOutError& error) {
        return error.what();
    }
}

TEST(FirstRunSettings, IsUntitledWithEverythingOff) {
    const TSettingsRecord record = EncodeSettings(FirstRunSettings());
    TSettingsRecord expected{};
    expected[0] = 8;
    std::copy_n("Untitled", 8, expected.begin() + 1);
    EXPECT_EQ(record, expected);
}

TEST(EncodeSettings, PlacesEveryFieldAtItsOffset) {
    const TSettingsRecord record = EncodeSettings(Sample());
    EXPECT_EQ(record[0], 20);
    EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 21), Sample().FileName);
    for (std::size_t k = 21; k < 256; ++k)
        ASSERT_EQ(record[k], 0) << k;
    // The second of these bytes is DaysAfter: -16 as a two's complement byte is 256 - 16 = 240, or
    // 0xF0.
    const std::vector<std::uint8_t> fields(record.begin() + 256, record.end());
    EXPECT_EQ(fields, (std::vector<std::uint8_t>{5, 0xF0, 1, 0, 2, 1, 0xFF, 1}));
}

TEST(TSettings, TheOptionsCopyWholeAndLeaveTheFileName) {
    TSettings settings = FirstRunSettings();
    settings.Options() = Sample().Options();
    EXPECT_EQ(settings.FileName, UntitledName);
    const std::vector<std::uint8_t> record = Record(settings);
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 256, record.end()),
              (std::vector<std::uint8_t>{5, 0xF0, 1, 0, 2, 1, 0xFF, 1}));
    settings.FileName = Sample().FileName;
    EXPECT_EQ(settings, Sample());
}

TEST(EncodeSettings, KeepsTheFirst255BytesOfALongerName) {
    TSettings settings;
    settings.FileName = std::string(300, 'n');
    const TSettingsRecord record = EncodeSettings(settings);
    EXPECT_EQ(record[0], 255);
    // Byte 256 is DaysBefore; a copy that ran past the 255-byte name field would leave an n here.
    EXPECT_EQ(record[256], 0);
    EXPECT_EQ(DecodeSettings(record).FileName, std::string(255, 'n'));
}

TEST(DecodeSettings, KeepsEveryByteAndSignExtendsTheDayCounts) {
    TSettingsRecord record{};
    record[0] = 3;
    // The length byte says 3, so the Z in byte 4 must be ignored on decoding.
    record[1] = 'a', record[2] = 'b', record[3] = 'c', record[4] = 'Z';
    const std::uint8_t fields[] = {0xF0, 0x80, 2, 0x7F, 1, 0, 0xFF, 3};
    std::copy(std::begin(fields), std::end(fields), record.begin() + 256);
    const TSettings settings = DecodeSettings(record);
    EXPECT_EQ(settings.FileName, "abc");
    EXPECT_EQ(settings.DaysBefore, -16);
    EXPECT_EQ(settings.DaysAfter, -128);
    EXPECT_EQ(settings.TimeAlarm, 2);
    EXPECT_EQ(settings.SkipDeadPets, 0x7F);
    EXPECT_EQ(settings.BelatedReminders, 0xFF);
    EXPECT_EQ(settings.SameDayReminders, 3);
    record[4] = 0; // the byte after the name carries no meaning
    EXPECT_EQ(EncodeSettings(settings), record);
}

TEST(LoadSettings, ReadsTheFirst264BytesAndRejectsAShorterFile) {
    TTempDir dir;
    const std::vector<std::uint8_t> whole = Record(Sample());
    const struct {
        std::size_t Size;
        const char* Outcome;
    } cases[] = {
        {0, "Read beyond end of file"},
        {1, "Read beyond end of file"},
        {100, "Read beyond end of file"},
        {263, "Read beyond end of file"},
        {264, "loaded"},
        {300, "loaded"},
        {100000, "loaded"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> file = whole;
        // Resizing cuts the record short or pads it with 0x77, bytes that must not reach the
        // settings: from 264 up, the first 264 bytes alone decide the result.
        file.resize(c.Size, 0x77);
        test::WriteAll(dir.File("pet.dat"), file);
        TSettings settings = FirstRunSettings();
        EXPECT_EQ(LoadOutcome(settings, dir.File("pet.dat")), c.Outcome) << c.Size;
        EXPECT_EQ(settings, c.Size >= 264 ? Sample() : FirstRunSettings()) << c.Size;
    }
}

TEST(LoadSettings, AFailureLeavesTheSettingsAsTheyWere) {
    TTempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    // Opening a FIFO for reading normally waits until a writer appears, so this case also shows
    // that the load refuses it without hanging.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const struct {
        std::string Path;
        const char* Message;
    } cases[] = {
        {dir.File("pet.dat"), "File not found"},
        {dir.File("gone/pet.dat"), "Invalid filename"},
        {dir.File("folder"), "File access denied"},
        {dir.File("fifo"), "File access denied"},
    };
    for (const auto& c : cases) {
        TSettings settings = Sample();
        EXPECT_EQ(LoadOutcome(settings, c.Path), c.Message) << c.Path;
        EXPECT_EQ(settings, Sample()) << c.Path;
    }
}

TEST(LoadSettings, AnUnreadableFileIsRefused) {
    TTempDir dir;
    SaveSettings(Sample(), dir.File("pet.dat"), HostFileSystem());
    // Mode 0200 leaves the owner write permission only. The superuser ignores permission bits, so
    // the load itself has to run without privileges to be refused.
    ASSERT_EQ(::chmod(dir.File("pet.dat").c_str(), 0200), 0);
    test::HandOver(dir.Path());
    test::HandOver(dir.File("pet.dat"));
    const test::TChildResult result = test::RunUnprivileged([&] {
        TSettings settings = FirstRunSettings();
        const std::string outcome = LoadOutcome(settings, dir.File("pet.dat"));
        // Folding a changed struct into the returned text lets one comparison cover both the
        // message and the untouched settings.
        return settings == FirstRunSettings() ? outcome : outcome + ", settings changed";
    });
    if (result.Kind == test::TChildResult::Skipped)
        GTEST_SKIP() << result.Text;
    ASSERT_EQ(result.Kind, test::TChildResult::Ran) << result.Text;
    EXPECT_EQ(result.Text, "File access denied");
}

TEST(SaveSettings, WritesExactlyOneRecordThatLoadsBack) {
    TTempDir dir;
    // The earlier file is longer than a record, so a save that merely wrote over its start would
    // leave 36 stray bytes at the end.
    test::WriteAll(dir.File("pet.dat"), std::vector<std::uint8_t>(300, 0x55));
    SaveSettings(Sample(), dir.File("pet.dat"), HostFileSystem());
    EXPECT_EQ(test::ReadAll(dir.File("pet.dat")), Record(Sample()));
    TSettings loaded;
    LoadSettings(loaded, dir.File("pet.dat"), HostFileSystem());
    EXPECT_EQ(loaded, Sample());
}

TEST(SaveSettings, AFailedSaveKeepsTheEarlierFile) {
    TTempDir dir;
    SaveSettings(Sample(), dir.File("pet.dat"), HostFileSystem());
    // The first 100 bytes fit, the rest of the record no longer does.
    test::TFailingFileSystem full;
    full.WriteBudget = 100;
    full.WriteError = ENOSPC;
    std::string outcome = "saved";
    try {
        SaveSettings(FirstRunSettings(), dir.File("pet.dat"), full);
    } catch (const EInOutError& error) {
        outcome = error.what();
    }
    EXPECT_EQ(outcome, "Disk full");
    EXPECT_EQ(test::ReadAll(dir.File("pet.dat")), Record(Sample()));
    // Exactly one directory entry means the failed save left no partial file beside the good one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace furwatch
