/*
 * Runs StartUp against real files in a temporary folder and checks which settings and list it ends
 * with. The fixture writes a good list, a cut one and a folder; Record adds a settings file that
 * names a list, and Run starts up and notes failures as text. The failure handler runs in the
 * middle of StartUp, so its notes show the state at that moment, while the checks after Run show
 * the final one. State and Failures last for a whole test, so a test that starts up twice must
 * reset them where it needs a clean start.
 */
#include "core/startup.h"

#include "core/settings.h"
#include "support/failingfilesystem.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using test::TTempDir;

// Source and birth date are fixed, so entries made here differ only in their names.
TPet Pet(const std::string& name) {
    TPet pet;
    pet.Name = name;
    pet.Source = "Shop";
    pet.BirthDate = test::At(2001, 2, 3, 4, 5, 6);
    return pet;
}

class StartUpTest : public ::testing::Test {
protected:
    // The clock stands still, so the birth date of a first-run entry can be compared exactly.
    StartUpTest() : Clock(test::At(2026, 12, 1, 10, 0, 0)) {
        test::WriteAll(Dir.File("two.pet"), test::ListFileBytes({Pet("Rex"), Pet("Tom")}));
        // Loading this list fails with "Read beyond end of file"; it serves as the list that
        // exists but cannot be read.
        test::WriteAll(Dir.File("cut.pet"), std::vector<std::uint8_t>(1000, 0));
        std::filesystem::create_directory(Dir.File("folder"));
    }

    // Writes "pet.dat" with first-run values except for the list name and two marked numbers, 3
    // and 2, which later checks look for to see that the file was really read.
    void Record(const std::string& list) {
        TSettings settings = FirstRunSettings();
        settings.FileName = list;
        settings.DaysBefore = 3;
        settings.TestOnLoad = 2;
        test::WriteAll(Dir.File("pet.dat"), test::SettingsFileBytes(settings));
    }

    // Runs start-up and notes each failure with what the table and settings held then.
    TStartupResult Run(TStartupRequest request) {
        // An empty path means the fixture's own "pet.dat", which exists only once Record or the
        // test has written it. The request is a copy, so the caller's stays as it was.
        if (request.SettingsPath.empty())
            request.SettingsPath = Dir.File("pet.dat");
        return StartUp(
            State, request, Clock,
            [this](const Exception& failure) {
                // The handler returns normally, so StartUp goes on to its fallback after the note
                // is taken.
                Failures.push_back(std::string(failure.what()) + " (" +
                                   std::to_string(State.PetCount) + " entries, " +
                                   State.Settings.FileName + ")");
            },
            HostFileSystem());
    }

    void ExpectFirstRunList() {
        EXPECT_EQ(State.Settings.FileName, UntitledName);
        // Entries count from 1. The assertion leaves this helper before Pets[1] is read from a
        // table of the wrong size, but the calling test goes on.
        ASSERT_EQ(State.PetCount, 1);
        EXPECT_EQ(State.Pets[1].Name, "New");
        EXPECT_EQ(State.Pets[1].BirthDate, Clock.Now());
        EXPECT_FALSE(State.Modified);
    }

    TTempDir Dir;
    TFixedClock Clock;
    TState State;
    std::vector<std::string> Failures;
};

TEST_F(StartUpTest, WithoutASettingsFileStartsUntitledWithOneNewEntry) {
    const TStartupResult result = Run({});
    EXPECT_EQ(result.Settings, TSettingsOutcome::Absent);
    EXPECT_EQ(result.List, TListOutcome::Untitled);
    EXPECT_EQ(State.Settings, FirstRunSettings());
    ExpectFirstRunList();
    EXPECT_TRUE(Failures.empty());

    // A folder of that name is no settings file either.
    std::filesystem::create_directory(Dir.File("sub"));
    std::filesystem::create_directory(Dir.File("sub/pet.dat"));
    TState other;
    // Called directly with a handler that fails the test, because a folder in place of the
    // settings file must be passed over without any report.
    const TStartupResult folder = StartUp(
        other, {.SettingsPath = Dir.File("sub/pet.dat")}, Clock, [](const Exception&) { FAIL(); },
        HostFileSystem());
    EXPECT_EQ(folder.Settings, TSettingsOutcome::Absent);
}

TEST_F(StartUpTest, LoadsTheRecordedListAndKeepsTheSettingsAsRead) {
    Record(Dir.File("two.pet"));
    const TStartupResult result = Run({});
    EXPECT_EQ(result.Settings, TSettingsOutcome::Read);
    EXPECT_EQ(result.List, TListOutcome::Loaded);
    EXPECT_EQ(result.ListPath, Dir.File("two.pet"));
    EXPECT_EQ(State.Settings.FileName, Dir.File("two.pet"));
    EXPECT_EQ(State.Settings.DaysBefore, 3);
    EXPECT_EQ(State.Settings.TestOnLoad, 2);
    ASSERT_EQ(State.PetCount, 2);
    EXPECT_EQ(State.Pets[2].Name, "Tom");
    EXPECT_FALSE(State.Modified);
    EXPECT_TRUE(Failures.empty());
}

// What the window shows (the failures) and where it goes on, for each kind of recorded list.
TEST_F(StartUpTest, ARecordedListThatCannotBeUsedGivesAnUntitledList) {
    // Only the list that exists but cannot be read is reported. An untitled, empty, deleted or
    // folder name leads to the first-run list in silence, told apart by the outcome alone.
    const struct {
        std::string Recorded;
        TListOutcome Outcome;
        std::vector<std::string> Failures;
    } cases[] = {
        {UntitledName, TListOutcome::Untitled, {}},
        {"", TListOutcome::Untitled, {}},
        {Dir.File("deleted.pet"), TListOutcome::Missing, {}},
        {Dir.File("folder"), TListOutcome::Missing, {}},
        // The table is as it was (empty) while the failure is shown.
        {Dir.File("cut.pet"),
         TListOutcome::Unreadable,
         {"Read beyond end of file (0 entries, " + Dir.File("cut.pet") + ")"}},
    };
    for (const auto& c : cases) {
        Record(c.Recorded);
        // The case before left one first-run entry in the table; without the reset the cut list
        // would be noted with "1 entries" instead of 0.
        State = TState{};
        Failures.clear();
        const TStartupResult result = Run({});
        EXPECT_EQ(result.Settings, TSettingsOutcome::Read) << c.Recorded;
        EXPECT_EQ(result.List, c.Outcome) << c.Recorded;
        EXPECT_EQ(Failures, c.Failures) << c.Recorded;
        ExpectFirstRunList();
        // Falling back replaces the list name only; the other settings stay as read from the file.
        EXPECT_EQ(State.Settings.DaysBefore, 3) << c.Recorded;
    }
}

TEST_F(StartUpTest, AnUnreadableSettingsFileGivesTheFirstRunValuesAndNoList) {
    // A short file that records a list: the list is not even looked at.
    TSettings settings = FirstRunSettings();
    settings.FileName = Dir.File("two.pet");
    std::vector<std::uint8_t> bytes = test::SettingsFileBytes(settings);
    // Cut short of a whole settings record, so reading it runs past the end.
    bytes.resize(100);
    test::WriteAll(Dir.File("pet.dat"), bytes);
    const TStartupResult result = Run({});
    EXPECT_EQ(result.Settings, TSettingsOutcome::Unreadable);
    EXPECT_EQ(result.List, TListOutcome::Untitled);
    // The settings are whole (first run) while the failure is shown.
    EXPECT_EQ(Failures, std::vector<std::string>{"Read beyond end of file (0 entries, Untitled)"});
    EXPECT_EQ(State.Settings, FirstRunSettings());
    ExpectFirstRunList();
}

TEST_F(StartUpTest, RequiredFilesFailWithTheirOwnMessagesInsteadOfCountingAsMissing) {
    Record(Dir.File("folder"));
    // The same folder counts as Missing, without a report, when the list is not required. Here it
    // is reported, while the settings still hold the recorded name.
    Run({.ListRequired = true});
    EXPECT_EQ(Failures, std::vector<std::string>{"File access denied (0 entries, " +
                                                 Dir.File("folder") + ")"});
    Failures.clear();
    // State is not reset, so the entry left by the first run is still in the table when this
    // failure is noted: hence "1 entries".
    const TStartupResult missing =
        Run({.SettingsPath = Dir.File("none.dat"), .SettingsRequired = true});
    EXPECT_EQ(missing.Settings, TSettingsOutcome::Unreadable);
    EXPECT_EQ(Failures, std::vector<std::string>{"File not found (1 entries, Untitled)"});
}

TEST_F(StartUpTest, ANamedListWinsOverTheRecordedOne) {
    Record(Dir.File("deleted.pet"));
    const TStartupResult result = Run({.ListPath = Dir.File("two.pet")});
    EXPECT_EQ(result.List, TListOutcome::Loaded);
    EXPECT_EQ(State.Settings.FileName, Dir.File("two.pet"));
    EXPECT_EQ(State.PetCount, 2);
    // Also without settings, and a missing one fails with its message.
    State = TState{};
    // A named list that does not exist is Unreadable and reported, unlike a recorded one, which is
    // Missing and silent. The absent settings file is still no failure.
    const TStartupResult gone =
        Run({.SettingsPath = Dir.File("none.dat"), .ListPath = Dir.File("gone.pet")});
    EXPECT_EQ(gone.Settings, TSettingsOutcome::Absent);
    EXPECT_EQ(gone.List, TListOutcome::Unreadable);
    EXPECT_EQ(Failures, std::vector<std::string>{"File not found (0 entries, Untitled)"});
    ExpectFirstRunList();
}

TEST_F(StartUpTest, ANamedListThatFallsBackFailsAloudAndKeepsTheRecordedOne) {
    // Fills the name so that the whole path has 256 characters. With a folder prefix of 20, that
    // is 256 - 20 - 4 = 232 letters, and 20 + 232 + 4 = 256. The prefix must not exceed 252, or
    // the unsigned subtraction wraps.
    const std::string tooLong = Dir.File(std::string(256 - Dir.File("").size() - 4, 'n') + ".pet");
    ASSERT_EQ(tooLong.size(), 256u);
    // The file exists and holds a good list, so its failure below comes from the length of its
    // path.
    test::WriteAll(tooLong, test::ListFileBytes({Pet("Far")}));
    struct TCase {
        std::string Named;
        std::string Failure;
    };
    for (const TCase& c : std::vector<TCase>{
             {Dir.File("gone.pet"), "File not found"},
             {Dir.File("cut.pet"), "Read beyond end of file"},
             {tooLong, "Invalid filename"},
         }) {
        SCOPED_TRACE(c.Named);
        State = TState{};
        Failures.clear();
        Record(Dir.File("two.pet"));
        const TStartupResult result = Run({.ListPath = c.Named, .NamedListFallsBack = true});
        // The failure is noted before the recorded list is loaded: the table is still empty, but
        // the settings already name that list.
        EXPECT_EQ(Failures, std::vector<std::string>{c.Failure + " (0 entries, " +
                                                     Dir.File("two.pet") + ")"});
        // The result describes the list that was finally used, not the named one that failed.
        EXPECT_EQ(result.List, TListOutcome::Loaded);
        EXPECT_EQ(result.ListPath, Dir.File("two.pet"));
        EXPECT_EQ(State.Settings.FileName, Dir.File("two.pet"));
        EXPECT_EQ(State.PetCount, 2);
    }
    // With nothing recorded, the first-run list.
    State = TState{};
    Failures.clear();
    Run({.SettingsPath = Dir.File("none.dat"),
         .ListPath = Dir.File("gone.pet"),
         .NamedListFallsBack = true});
    EXPECT_EQ(Failures, std::vector<std::string>{"File not found (0 entries, Untitled)"});
    ExpectFirstRunList();
}

TEST_F(StartUpTest, ReadsThroughTheFileSystemItIsGiven) {
    Record(Dir.File("two.pet"));
    test::TFailingFileSystem failing;
    // The files on disk are good, so this error can only come through the file system passed in.
    // EIO is 5, the number in the message.
    failing.ReadError = EIO;
    const TStartupResult result = StartUp(
        State, {.SettingsPath = Dir.File("pet.dat")}, Clock,
        [this](const Exception& e) { Failures.emplace_back(e.what()); }, failing);
    EXPECT_EQ(result.Settings, TSettingsOutcome::Unreadable);
    EXPECT_EQ(Failures, std::vector<std::string>{"I/O error 5"});
    ExpectFirstRunList();
}

TEST_F(StartUpTest, AFailureHandlerThatRethrowsEndsStartUpThere) {
    Record(Dir.File("cut.pet"));
    const auto rethrow = [](const Exception&) {
        // A bare throw passes on the exception being handled, so it works only because StartUp
        // calls the handler while handling the failure. The type is kept: EInOutError arrives
        // although the parameter is an Exception.
        throw;
    };
    EXPECT_THROW(
        StartUp(State, {.SettingsPath = Dir.File("pet.dat")}, Clock, rethrow, HostFileSystem()),
        EInOutError);
    // The exception leaves before the first-run entry is made, so the table stays empty.
    EXPECT_EQ(State.PetCount, 0);
}

TEST_F(StartUpTest, TheDecisionsMadeBeforeARethrownFailureAreKept) {
    const auto rethrow = [](const Exception&) {
        throw;
    };
    enum class TSettingsFile { None, RecordsTheCutList, Cut };
    struct TCase {
        TSettingsFile Settings;
        // Without a value no list is named, and the recorded one counts.
        std::optional<std::string> List;
        TSettingsOutcome SettingsOutcome;
        TListOutcome ListOutcome;
        std::string ListPath;
    };
    const std::string cut = Dir.File("cut.pet");
    // In the second case the settings failure ends start-up before the named list is tried, so the
    // list stays Untitled with no path although "two.pet" is good.
    const TCase cases[] = {
        {TSettingsFile::RecordsTheCutList, std::nullopt, TSettingsOutcome::Read,
         TListOutcome::Unreadable, cut},
        {TSettingsFile::Cut, Dir.File("two.pet"), TSettingsOutcome::Unreadable,
         TListOutcome::Untitled, ""},
        {TSettingsFile::None, cut, TSettingsOutcome::Absent, TListOutcome::Unreadable, cut},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Settings));
        // Removes the file of the case before, so that None really runs without one; removing a
        // missing file is no error.
        std::filesystem::remove(Dir.File("pet.dat"));
        if (c.Settings == TSettingsFile::RecordsTheCutList)
            Record(cut);
        else if (c.Settings == TSettingsFile::Cut)
            test::WriteAll(Dir.File("pet.dat"), std::vector<std::uint8_t>(10, 0));
        TState state;
        TStartupResult result;
        // Must be overwritten even when start-up ends early: the second case expects an empty
        // path.
        result.ListPath = "stale";
        // This form fills a result the caller owns, since a returned one would be lost when the
        // exception leaves.
        EXPECT_THROW(StartUp(state, {.SettingsPath = Dir.File("pet.dat"), .ListPath = c.List},
                             Clock, rethrow, result, HostFileSystem()),
                     EInOutError);
        EXPECT_EQ(result.Settings, c.SettingsOutcome);
        EXPECT_EQ(result.List, c.ListOutcome);
        EXPECT_EQ(result.ListPath, c.ListPath);
    }
}

} // namespace
} // namespace furwatch
