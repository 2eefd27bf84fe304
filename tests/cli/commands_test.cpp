/*
 * Runs the reminders, list, alarm and age commands in-process and compares exit code, standard
 * output and standard error with exact text. The fixtures write list and settings files into a
 * temporary folder, name them on the command line and get a TRun back. Time is pinned by --at,
 * --on or a TFixedClock wherever the expected text depends on it. Exit code 0 covers runs that
 * have nothing to report, 1 a file that cannot be read, and 2 a command line that cannot be
 * carried out. Tests of ./pet.dat change the working directory of the whole process while they
 * run, so they must not share a process with tests on other threads.
 */
#include "cli/commands.h"
#include "cli/options.h"

#include "clitest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;
using test::Recording;
using test::RunLine;
using test::TRun;
using test::WritePets;
using test::WriteSettings;
using Lines = std::vector<std::string>;

// Gives each test a folder of its own and the helpers that fill it. A run without --settings takes
// ./pet.dat if there is one, so tests that expect first-run settings rely on a working directory
// that holds none.
class CommandsTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return Dir.File(name); }

    // A list file of `pets` in the test's folder; returns its path.
    std::string List(const std::string& name, const std::vector<TPet>& pets) const {
        WritePets(File(name), pets);
        return File(name);
    }

    std::string Settings(const std::string& name, const TSettings& settings) const {
        WriteSettings(File(name), settings);
        return File(name);
    }

    furwatch::test::TTempDir Dir;
};

// --- reminders -------------------------------------------------------------------------

class RemindersCommandTest : public CommandsTest {
protected:
    // The births lie around 10 March, the day that Reminders() pins: Rex falls on it, Tom two days
    // after it and Ann two days before it. Old and Gone share Rex's day but differ in status,
    // which shows that a dead entry is reported unless skipped and a gone one is not reported at
    // all.
    RemindersCommandTest() {
        Pets =
            List("pets.pet", {Pet("Rex", At(1990, 3, 10, 8)), Pet("Tom", At(1995, 3, 12)),
                              Pet("Ann", At(2001, 3, 8, 23)), Pet("Old", At(1980, 3, 10), psDead),
                              Pet("Gone", At(1980, 3, 10), psGone)});
    }

    // Runs the command on Pets at 2026-03-10 14:00, or at the time of `clock` when one is given.
    // The --at option has to go in that case, since it would win over the clock.
    TRun Reminders(std::vector<std::string> flags, TClock* clock = nullptr) const {
        std::vector<std::string> args = {"reminders", "--at", "2026-03-10 14:00:00"};
        if (clock)
            args = {"reminders"};
        args.insert(args.end(), flags.begin(), flags.end());
        args.push_back(Pets);
        return RunLine(args, clock);
    }

    std::string Pets;
};

// Starts from first-run settings, so whatever is printed comes from the flags alone. A limit
// includes its own day: Tom is 2 days ahead, so --advance 2 reports him and --advance 1 does not.
// The last case gives all flags at once in another order, and the lines still come in the order of
// the list.
TEST_F(RemindersCommandTest, EachFlagTurnsOnItsOwnReminders) {
    const std::string sameRex = "Today is Rex's birthday!\n";
    const std::string sameOld = "Today is Old's birthday!\n";
    const std::string beforeTom = "It is 2 day(s) before Tom's birthday.\n";
    const std::string afterAnn = "It is 2 day(s) after Ann's birthday.\n";
    struct Case {
        std::vector<std::string> Flags;
        std::string Expected;
    };
    const Case cases[] = {
        {{}, ""}, // first-run settings: every reminder off
        {{"--same-day"}, sameRex + sameOld},
        {{"--same-day", "--skip-dead"}, sameRex},
        {{"--advance", "2"}, beforeTom},
        {{"--advance", "1"}, ""},
        {{"--belated", "2"}, afterAnn},
        {{"--belated", "1"}, ""},
        {{"--skip-dead", "--belated", "127", "--advance", "127", "--same-day"},
         sameRex + beforeTom + afterAnn},
    };
    for (const Case& c : cases) {
        const TRun run = Reminders(c.Flags);
        // Names the flags of the failing case, as the loop runs every case through the same
        // checks.
        SCOPED_TRACE(testing::PrintToString(c.Flags));
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out, c.Expected);
        EXPECT_EQ(run.Err, "");
    }
}

// The settings hold values that differ from what the flags set, so a flag that touched a
// neighbouring field would change the output.
TEST_F(RemindersCommandTest, FlagsChangeOnlyTheirOwnFieldsOfTheSettings) {
    TSettings settings = Recording(Pets);
    settings.SameDayReminders = 1;
    settings.AdvanceReminders = 1;
    settings.DaysBefore = 5;
    // With belated reminders off, the 3 alone must not bring up Ann, who is 2 days past.
    settings.DaysAfter = 3; // belated reminders themselves stay off
    const std::string path = Settings("options.dat", settings);

    const auto run = [&](std::vector<std::string> flags) {
        std::vector<std::string> args = {"reminders", "--settings", path, "--at",
                                         "2026-03-10 14:00:00"};
        args.insert(args.end(), flags.begin(), flags.end());
        return RunLine(args).Out;
    };
    // DaysBefore is 5, so Tom at 2 days is in; nothing is said of Ann.
    EXPECT_EQ(run({}), "Today is Rex's birthday!\n"
                       "It is 2 day(s) before Tom's birthday.\n"
                       "Today is Old's birthday!\n");
    // The flag's 1 replaces the 5 of the file and drops Tom, while the same-day reminder stays on
    // from the file.
    EXPECT_EQ(run({"--advance", "1", "--skip-dead"}), "Today is Rex's birthday!\n");
    // The flag turns belated reminders on and also replaces the 3 by 1. Had the 3 been kept, Ann
    // at 2 days would be listed here.
    EXPECT_EQ(run({"--belated", "1"}), "Today is Rex's birthday!\n"
                                       "It is 2 day(s) before Tom's birthday.\n"
                                       "Today is Old's birthday!\n");
    EXPECT_EQ(run({"--belated", "2", "--skip-dead"}), "Today is Rex's birthday!\n"
                                                      "It is 2 day(s) before Tom's birthday.\n"
                                                      "It is 2 day(s) after Ann's birthday.\n");
}

// The clock stands on Tom's day, 12 March, so a run that used the host's time or the usual --at
// would not print his line.
TEST_F(RemindersCommandTest, WithoutAtTheGivenClockIsUsedAndAtWinsOverIt) {
    TFixedClock clock(At(2026, 3, 12, 9));
    EXPECT_EQ(Reminders({"--same-day"}, &clock).Out, "Today is Tom's birthday!\n");
    // At midnight exactly the advance count is one more than the day difference.
    TFixedClock midnight(At(2026, 3, 10));
    // Tom is 2 days away and within the limit of 2, yet the text says 3. The limit is thus not
    // held against the printed number.
    EXPECT_EQ(Reminders({"--advance", "2"}, &midnight).Out,
              "It is 3 day(s) before Tom's birthday.\n");

    // The clock says 12 March and would give Tom; --at says 8 March and gives Ann.
    const TRun run =
        RunLine({"reminders", "--same-day", "--at", "2026-03-08 10:00:00", Pets}, &clock);
    EXPECT_EQ(run.Out, "Today is Ann's birthday!\n");
}

// List files hold one byte a character: 0xEB is e with diaeresis in Windows-1252 and becomes the
// two bytes C3 AB in UTF-8.
TEST_F(CommandsTest, RemindersPrintWindows1252NamesAsUtf8) {
    const std::string pets = List("names.pet", {Pet("Zo\xEB", At(2020, 7, 1))});
    const TRun run = RunLine({"reminders", "--same-day", "--at", "2026-07-01 00:00:00", pets});
    EXPECT_EQ(run.Out, "Today is Zo\xC3\xAB's birthday!\n");
}

// The nearest birthday may lie in the neighbouring year. On 31 December 2024 Rex's next one is 1
// January 2025; on 2 January 2025 Max's last one is 31 December 2024, two days back.
TEST_F(CommandsTest, RemindersReachAcrossTheTurnOfTheYear) {
    const std::string pets =
        List("year.pet", {Pet("Rex", At(1990, 1, 1)), Pet("Max", At(1990, 12, 31, 9))});
    const auto reminders = [&](const char* at) {
        return RunLine({"reminders", "--advance", "10", "--belated", "10", "--at", at, pets});
    };
    // Max has his birthday on this very day, which neither an advance nor a belated reminder
    // covers, so only Rex appears.
    EXPECT_EQ(reminders("2024-12-31 14:00:00").Out, "It is 1 day(s) before Rex's birthday.\n");
    EXPECT_EQ(reminders("2025-01-02 14:00:00").Out,
              "It is 1 day(s) after Rex's birthday.\nIt is 2 day(s) after Max's birthday.\n");
}

// A birth date of 0.0 yields no reminder and no message, and the entries after it are still
// handled.
TEST_F(CommandsTest, RemindersPassOverAnEntryBornBeforeDayOne) {
    const std::string pets = List("odd.pet", {Pet("Old", 0.0), Pet("Rex", At(1990, 3, 10))});
    const TRun run = RunLine({"reminders", "--same-day", "--at", "2026-03-10 14:00:00", pets});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "Today is Rex's birthday!\n");
    EXPECT_EQ(run.Err, "");
}

// A name from a list file cannot drive the terminal or split a line.
TEST_F(CommandsTest, PlainTextOutputsEscapeControlsInNames) {
    // The name holds an escape sequence, a line feed, 0x81, 0x80 and DEL. In caret notation these
    // become ^[ , ^J, M-^A and ^?, while 0x80 is the euro sign of Windows-1252 and so is printed
    // as a character.
    const std::string name = "\x1B[2JRex\nX\x81\x80\x7F";
    const std::string shown = "^[[2JRex^JXM-^A\xE2\x82\xAC^?";
    const std::string pets = List("odd.pet", {Pet(name, At(1990, 3, 10, 14, 30, 15))});
    EXPECT_EQ(RunLine({"reminders", "--same-day", "--at", "2026-03-10 14:00:00", pets}).Out,
              "Today is " + shown + "'s birthday!\n");
    EXPECT_EQ(RunLine({"reminders", "--advance", "1", "--at", "2026-03-09 14:00:00", pets}).Out,
              "It is 1 day(s) before " + shown + "'s birthday.\n");
    // The alarm writes names in capitals, so the expected text is spelled out instead of built
    // from `shown`.
    EXPECT_EQ(RunLine({"alarm", "--at", "2026-03-10 14:30:15", pets}).Out,
              "HAPPY BIRTHDAY ^[[2JREX^JXM-^A\xE2\x82\xAC^?!!\n");
    EXPECT_EQ(RunLine({"age", "--on", "2000-03-10", pets, "1"}).Out,
              shown + " is 10 year(s) 0 month(s) and 0 day(s) old.\n");
    // A tab inside a name is escaped too, so the first raw tab of the output ends the first cell.
    const std::string list = RunLine({"list", pets}).Out;
    EXPECT_EQ(list.substr(0, list.find('\t')), shown);
    // CSV keeps the bytes, in a quoted field.
    const std::string csvName = "\"\x1B[2JRex\nX\xC2\x81\xE2\x82\xAC\x7F\",Shop,";
    // The name starts right after the header and its CR LF, hence the 2 added to the header's
    // size.
    const std::string csv = RunLine({"list", "--csv", pets}).Out;
    EXPECT_EQ(csv.substr(std::string(CsvHeader).size() + 2, csvName.size()), csvName);
}

// --- list --------------------------------------------------------------------------------

class ListCommandTest : public CommandsTest {
protected:
    // Three entries that each stretch the output: a plain one at noon, one with a status outside
    // the named values and control characters in its texts, and one with a comma, quotes, an
    // accented letter, no tax and an Actual of 0.
    ListCommandTest() {
        TPet first = Pet("New", At(2000, 1, 1, 12));
        first.Source = "Wuffle's Pets";
        TPet odd = Pet("Tab\there", At(1995, 6, 15, 8, 30), static_cast<TPetStatus>(7), 3);
        odd.Source = "Line\r\nbreak";
        odd.Calc = 3;
        odd.Price = 15000;
        TPet quoted = Pet("Rex, \"the dog\"", At(2010, 12, 24, 23, 59, 59), psDead, 0);
        quoted.Source = "Caf\xE9";
        quoted.TaxRate = 0;
        Pets = List("pets.pet", {first, odd, quoted});
    }

    std::string Pets;
};

// Extended is Price times Calc, not Actual: the third entry has Actual 0 and Calc 1 and still
// costs $1.50. TaxRate 55 means 5.5 percent, so $450.00 gives $24.75. The totals count by Actual,
// 1 + 3 + 0 = 4 pets, but status 7 belongs to none of A/D/G and the dead entry adds 0, which
// leaves 1/0/0.
TEST_F(ListCommandTest, PrintsElevenCellsPerEntryThenTheTotals) {
    const TRun run = RunLine({"list", Pets});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out,
              "New\tWuffle's Pets\t1\t1\t1/1/00\t12:00:00 PM\tAlive\t$1.50\t$1.50\t$0.08\t$1.58\n"
              "Tab^Ihere\tLine^M^Jbreak\t3\t3\t6/15/95\t8:30:00 AM\t\t$150.00\t$450.00\t$24.75\t"
              "$474.75\n"
              "Rex, \"the dog\"\tCaf\xC3\xA9\t0\t1\t12/24/10\t11:59:59 PM\tDead\t$1.50\t$1.50\t"
              "$0.00\t$1.50\n"
              "Pets: 4  A/D/G: 1/0/0\t$453.00\t$24.83\t$477.83\n");
}

// Same entries and amounts as the plain list, but texts keep their raw tab and line break inside
// quotes, and quotes are doubled. Here --csv stands after the list, so options may follow the
// path.
TEST_F(ListCommandTest, CsvHasAHeaderQuotesWhereNeededAndNoTotals) {
    const TRun run = RunLine({"list", Pets, "--csv"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out,
              "Name,Source,Actual,Calc,Birth date,Birth time,Status,Price,Extended,Tax,Total\r\n"
              "New,Wuffle's Pets,1,1,1/1/00,12:00:00 PM,Alive,$1.50,$1.50,$0.08,$1.58\r\n"
              "\"Tab\there\",\"Line\r\nbreak\",3,3,6/15/95,8:30:00 AM,,$150.00,$450.00,$24.75,"
              "$474.75\r\n"
              "\"Rex, \"\"the dog\"\"\",Caf\xC3\xA9,0,1,12/24/10,11:59:59 PM,Dead,$1.50,$1.50,"
              "$0.00,$1.50\r\n");
}

// No entries is a success, not a fault.
TEST_F(CommandsTest, AnEmptyListPrintsOnlyTheTotalsOrTheHeader) {
    const std::string empty = List("empty.pet", {});
    EXPECT_EQ(RunLine({"list", empty}).Out, "Pets: 0  A/D/G: 0/0/0\t$0.00\t$0.00\t$0.00\n");
    const TRun csv = RunLine({"list", "--csv", empty});
    EXPECT_EQ(csv.Code, 0);
    EXPECT_EQ(csv.Out, std::string(CsvHeader) + "\r\n");
}

// --- alarm -------------------------------------------------------------------------------

TEST_F(CommandsTest, AlarmGreetsWhateverTheSettingsSayOfTheAlarm) {
    // Late was born one second after the others, so it tells whether the alarm compares to the
    // second.
    const TDateTime birth = At(1990, 3, 10, 14, 30, 15);
    const std::string pets =
        List("pets.pet", {Pet("rex-9\xE9", birth), Pet("New", birth), Pet("Old", birth, psDead),
                          Pet("Late", At(1990, 3, 10, 14, 30, 16)), Pet("new", birth)});
    TSettings settings = Recording(pets);
    settings.TimeAlarm = 0;
    const std::string path = Settings("options.dat", settings);

    const auto alarm = [&](const char* at) {
        return RunLine({"alarm", "--at", at, "--settings", path});
    };
    const TRun hit = alarm("2026-03-10 14:30:15");
    EXPECT_EQ(hit.Code, 0);
    // An entry named exactly New is passed over, while `new` is greeted: NEW comes after OLD, as
    // `new` does in the list. A dead entry is greeted as well, and the accented letter stays lower
    // case.
    EXPECT_EQ(hit.Out,
              "HAPPY BIRTHDAY REX-9\xC3\xA9!!\nHAPPY BIRTHDAY OLD!!\nHAPPY BIRTHDAY NEW!!\n");
    EXPECT_EQ(alarm("2026-03-10 14:30:16").Out, "HAPPY BIRTHDAY LATE!!\n");
    // One second early, one day late, and twelve hours off, which would match if the half of the
    // day were lost.
    for (const char* miss : {"2026-03-10 14:30:14", "2026-03-11 14:30:15", "2026-03-10 02:30:15"}) {
        const TRun run = alarm(miss);
        EXPECT_EQ(run.Code, 0) << miss;
        EXPECT_EQ(run.Out, "") << miss;
    }
}

// 2027 has no 29 February, so the 28th stands in for it. 2028 has one, so the 28th must stay
// silent there.
TEST_F(CommandsTest, AlarmGreetsA29FebruaryBirthOn28FebruaryInACommonYear) {
    const std::string pets = List("leap.pet", {Pet("Leap", At(2020, 2, 29, 6))});
    EXPECT_EQ(RunLine({"alarm", "--at", "2027-02-28 06:00:00", pets}).Out,
              "HAPPY BIRTHDAY LEAP!!\n");
    EXPECT_EQ(RunLine({"alarm", "--at", "2028-02-28 06:00:00", pets}).Out, "");
    EXPECT_EQ(RunLine({"alarm", "--at", "2028-02-29 06:00:00", pets}).Out,
              "HAPPY BIRTHDAY LEAP!!\n");
}

// --- age ---------------------------------------------------------------------------------

TEST_F(CommandsTest, AgeReportsTheNthEntryAsOfTheDay) {
    // Actual above 1 turns the verb into `are`, and the dead status into `would have been`, even
    // with an Actual of 5.
    TPet cats = Pet("Cats", At(2000, 1, 31), psAlive, 3);
    TPet dead = Pet("Old", At(1990, 3, 10), psDead, 5);
    const std::string pets = List(
        "pets.pet", {Pet("Rex", At(1995, 8, 15, 23)), cats, dead, Pet("Pup", At(2000, 3, 9, 12)),
                     Pet("Leap", At(2020, 2, 29, 6)), Pet("Eve", At(2026, 12, 31, 18))});
    struct Case {
        std::string On;
        std::string Entry;
        std::string Expected;
    };
    // Years are counted first, then months, then the days left. Rex, born 15 August 1995, is 4
    // years on 15 August 1999, 6 months more on 15 February 2000, and 24 days more on 10 March, as
    // that February has 29 days. The hour of birth does not count: Eve, born at 18:00, is one day
    // old the next day.
    const Case cases[] = {
        {"2000-03-10", "1", "Rex is 4 year(s) 6 month(s) and 24 day(s) old.\n"},
        {"2001-03-01", "2", "Cats are 1 year(s) 0 month(s) and 29 day(s) old.\n"},
        {"2000-03-09", "3", "Old would have been 9 year(s) 11 month(s) and 28 day(s) old.\n"},
        // Real month lengths, and 29 February counted as 28 February in a common year.
        {"2027-01-01", "6", "Eve is 0 year(s) 0 month(s) and 1 day(s) old.\n"},
        {"2027-02-28", "5", "Leap is 7 year(s) 0 month(s) and 0 day(s) old.\n"},
        {"2024-02-28", "5", "Leap is 3 year(s) 11 month(s) and 30 day(s) old.\n"},
        {"2000-03-10", "4", "Pup is 0 year(s) 0 month(s) and 1 day(s) old.\n"},
        {"2000-03-09", "4", ""}, // born that day: no report, and no failure
        {"1999-01-01", "4", ""},
    };
    for (const Case& c : cases) {
        const TRun run = RunLine({"age", "--on", c.On, pets, c.Entry});
        EXPECT_EQ(run.Code, 0) << c.On << " " << c.Entry;
        EXPECT_EQ(run.Out, c.Expected) << c.On << " " << c.Entry;
        EXPECT_EQ(run.Err, "");
    }
    // One second before midnight gives the same age as --on with that date, so the clock's time of
    // day is dropped.
    TFixedClock clock(At(2000, 3, 10, 23, 59, 59));
    EXPECT_EQ(RunLine({"age", pets, "1"}, &clock).Out,
              "Rex is 4 year(s) 6 month(s) and 24 day(s) old.\n");
}

// Entries count from 1. With two entries, 3 is refused, and so is 201, which exceeds what a list
// can hold.
TEST_F(CommandsTest, AgeOfAnEntryBeyondTheListIsAUsageError) {
    const std::string pets = List("pets.pet", {Pet("A", At(2000, 1, 1)), Pet("B", At(2000, 1, 1))});
    for (const std::pair<std::string, int>& c :
         std::vector<std::pair<std::string, int>>{{"1", 0}, {"2", 0}, {"3", 2}, {"201", 2}}) {
        const TRun run = RunLine({"age", "--on", "2001-01-01", pets, c.first});
        EXPECT_EQ(run.Code, c.second) << c.first;
        // The first line is skipped and only the pointer to the help is compared.
        if (c.second == 2) {
            EXPECT_EQ(run.Err.substr(run.Err.find('\n') + 1),
                      "Try 'furwatch-cli --help' for more information.\n");
        }
    }
    const TRun empty = RunLine({"age", List("empty.pet", {}), "1"});
    EXPECT_EQ(empty.Code, 2);
    EXPECT_NE(empty.Err.find("beyond the 0 entries"), std::string::npos) << empty.Err;
}

// --- settings and list file ---------------------------------------------------------------

class SettingsTest : public CommandsTest {
protected:
    // Two lists of one entry each, named after their files, so the name that `list` prints tells
    // which file was read.
    SettingsTest() {
        A = List("a.pet", {Pet("A", At(2000, 1, 1))});
        B = List("b.pet", {Pet("B", At(2000, 1, 1))});
    }

    // The name of the entry that `list` shows first, or the failure's stderr.
    static std::string Shown(const TRun& run) {
        // Folds the outcome into one string, so a test can compare a success and a failure in the
        // same way. Only the first line of the error is kept, without the help pointer of a usage
        // error.
        if (run.Code != 0)
            return "exit " + std::to_string(run.Code) + ": " +
                   run.Err.substr(0, run.Err.find('\n'));
        return run.Out.substr(0, run.Out.find('\t'));
    }

    std::string A, B;
};

// Walks through the sources from the weakest to the strongest, adding files as it goes, so the
// order of the steps matters: the first checks need a folder without pet.dat.
TEST_F(SettingsTest, GivenFileThenPetDatInTheWorkingFolderThenFirstRun) {
    const std::string other = Settings("other.dat", Recording(B));
    // Declared in the test, so the old directory is back before the fixture's Dir is destroyed.
    test::TWorkingDir cwd(Dir.Path());

    // First run: no list file recorded.
    EXPECT_EQ(Shown(RunLine({"list"})),
              "exit 2: furwatch-cli: no LIST given, and the settings record no list file");
    EXPECT_EQ(Shown(RunLine({"list", "b.pet"})), "B");

    Settings("pet.dat", Recording(A));
    EXPECT_EQ(Shown(RunLine({"list"})), "A");
    EXPECT_EQ(Shown(RunLine({"list", "--settings", other})), "B");
    EXPECT_EQ(Shown(RunLine({"list", "--settings", "other.dat"})), "B");
    EXPECT_EQ(Shown(RunLine({"list", "b.pet"})), "B"); // LIST wins over the record

    // A pet.dat that is no regular file is not there at all.
    std::filesystem::remove(File("pet.dat"));
    // With a directory of that name the settings are first-run ones again: a named LIST works, and
    // without one the run is a usage error rather than a read failure.
    std::filesystem::create_directory(File("pet.dat"));
    EXPECT_EQ(Shown(RunLine({"list", "a.pet"})), "A");
    EXPECT_EQ(RunLine({"list"}).Code, 2);
}

// No flag asks for reminders here, so the line can only come from SameDayReminders in ./pet.dat.
// The entry was born at midnight, which is why the alarm is tried at 00:00:00.
TEST_F(SettingsTest, TheSettingsOfPetDatDriveTheReminders) {
    TSettings settings = Recording(A);
    settings.SameDayReminders = 1;
    test::TWorkingDir cwd(Dir.Path());
    Settings("pet.dat", settings);
    const TRun run = RunLine({"reminders", "--at", "2026-01-01 09:00:00"});
    EXPECT_EQ(run.Out, "Today is A's birthday!\n");
    EXPECT_EQ(RunLine({"alarm", "--at", "2026-01-01 00:00:00"}).Out, "HAPPY BIRTHDAY A!!\n");
}

// Bad settings fail the run even when a good LIST is given, because the settings are read
// regardless. A recorded name of `Untitled` or an empty one counts as no list at all and is a
// usage error, exit 2, while a recorded file that is missing is a failure, exit 1.
TEST_F(SettingsTest, SettingsAndListFilesThatCannotBeReadFail) {
    std::filesystem::create_directory(File("folder"));
    // Nobody writes to this FIFO, so a plain blocking open or read would hang the test; the
    // commands must refuse it instead.
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    furwatch::test::WriteAll(File("short.dat"), std::vector<std::uint8_t>(100, 0));
    furwatch::test::WriteAll(File("cut.pet"), std::vector<std::uint8_t>(1000, 0));
    const std::string gone = Settings("gone.dat", Recording(File("deleted.pet")));
    const std::string untitled = Settings("untitled.dat", Recording("Untitled"));
    const std::string unnamed = Settings("unnamed.dat", Recording(""));
    struct Case {
        std::vector<std::string> Args;
        std::string Shown;
    };
    // A failure names the file it concerns.
    const auto failed = [](const std::string& file, const std::string& message) {
        return "exit 1: furwatch-cli: " + file + ": " + message + ".";
    };
    const Case cases[] = {
        {{"list", "--settings", File("missing.dat"), A},
         failed(File("missing.dat"), "File not found")},
        {{"list", "--settings", File("short.dat"), A},
         failed(File("short.dat"), "Read beyond end of file")},
        {{"list", "--settings", File("folder"), A}, failed(File("folder"), "File access denied")},
        {{"list", "--settings", File("fifo"), A}, failed(File("fifo"), "File access denied")},
        {{"list", File("fifo")}, failed(File("fifo"), "File access denied")},
        {{"list", File("cut.pet")}, failed(File("cut.pet"), "Read beyond end of file")},
        {{"list", "--settings", gone}, failed(File("deleted.pet"), "File not found")},
        {{"reminders", "--settings", gone}, failed(File("deleted.pet"), "File not found")},
        {{"alarm", "--at", "2026-01-01 00:00:00", "--settings", gone},
         failed(File("deleted.pet"), "File not found")},
        {{"age", File("missing.pet"), "1"}, failed(File("missing.pet"), "File not found")},
        {{"age", File("folder"), "1"}, failed(File("folder"), "File access denied")},
        {{"list", File("gone/list.pet")}, failed(File("gone/list.pet"), "Invalid filename")},
        {{"list", "--settings", untitled},
         "exit 2: furwatch-cli: no LIST given, and the settings record no list file"},
        {{"reminders", "--settings", unnamed},
         "exit 2: furwatch-cli: no LIST given, and the settings record no list file"},
    };
    for (const Case& c : cases) {
        const TRun run = RunLine(c.Args);
        EXPECT_EQ(Shown(run), c.Shown) << testing::PrintToString(c.Args);
        // A list that fails part way must not leave entries on standard output.
        EXPECT_EQ(run.Out, "");
    }
    // A failure prints the message line alone; a usage error adds the pointer to the help.
    EXPECT_EQ(RunLine({"list", File("cut.pet")}).Err,
              "furwatch-cli: " + File("cut.pet") + ": Read beyond end of file.\n");
}

} // namespace
} // namespace furwatch::cli
