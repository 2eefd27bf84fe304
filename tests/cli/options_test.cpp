/*
 * Checks how a command line becomes options, and what the user gets when it cannot. Whole runs
 * through RunLine give the exit code and both streams, which covers usage errors, help and
 * version. ParseOptions is called directly where the parsed values matter. The readers for
 * moments, days and whole numbers return an optional, which is empty for text that does not fit
 * exactly.
 */
#include "cli/options.h"

#include "cli/clicommand.h"
#include "cli/usage.h"
#include "clitest.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::RunLine;

TEST(OptionsTest, UsageErrorsPrintTheReasonAndAPointerToTheHelpOnStderrAndExit2) {
    struct Case {
        std::vector<std::string> Args;
        const char* Why; // part of the reason line
    };
    // An option that needs a value takes the next argument even if it starts with a dash, so
    // --advance -1 is a malformed value. The same -1 as an operand of age is read as an unknown
    // option. The range for --advance is 1 to 127, and 2026-02-29 fails because 2026 is no leap
    // year.
    const Case cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"--csv"}, "no command"},
        {{"list", "--bogus"}, "unknown option '--bogus'"},
        {{"list", "-c"}, "unknown option '-c'"},
        {{"list", "--csv", "a.pet", "--csv"}, "repeated option '--csv'"},
        {{"reminders", "--at", "2026-01-01 00:00:00", "--at", "2026-01-01 00:00:00"},
         "repeated option '--at'"},
        {{"reminders", "--at"}, "option '--at' needs a value"},
        {{"list", "--settings"}, "option '--settings' needs a value"},
        {{"list", "--settings", ""}, "malformed value '' for '--settings'"},
        {{"reminders", "--at", "2026-02-29 10:00:00"}, "malformed value"},
        {{"reminders", "--advance", "0"}, "malformed value '0' for '--advance'"},
        {{"reminders", "--advance", "128"}, "malformed value '128'"},
        {{"reminders", "--advance", "+5"}, "malformed value '+5'"},
        {{"reminders", "--advance", "-1"}, "malformed value '-1'"},
        {{"reminders", "--belated", "5x"}, "malformed value '5x' for '--belated'"},
        {{"reminders", "--belated", ""}, "malformed value '' for '--belated'"},
        {{"reminders", "a.pet", "b.pet"}, "extra operand 'b.pet'"},
        {{"list", "--csv", "a.pet", "b.pet"}, "extra operand 'b.pet'"},
        {{"list", "--at", "2026-01-01 00:00:00"}, "option '--at' does not apply to 'list'"},
        {{"reminders", "--csv"}, "option '--csv' does not apply to 'reminders'"},
        {{"reminders", "--on", "2026-01-01"}, "option '--on' does not apply"},
        {{"age", "--settings", "pet.dat", "a.pet", "1"}, "option '--settings' does not apply"},
        {{"alarm", "--same-day", "--at", "2026-01-01 00:00:00"}, "does not apply to 'alarm'"},
        {{"alarm", "a.pet"}, "the alarm command needs --at"},
        {{"alarm", "--at", "2026-01-01 24:00:00"}, "malformed value"},
        {{"age"}, "missing operands LIST and N"},
        {{"age", "a.pet"}, "missing operand N"},
        {{"age", "a.pet", "1", "2"}, "extra operand '2'"},
        {{"age", "a.pet", "0"}, "N '0' is not a whole number"},
        {{"age", "a.pet", "x"}, "N 'x' is not a whole number"},
        {{"age", "a.pet", "-1"}, "unknown option '-1'"},
        {{"age", "--on", "2026-1-01", "a.pet", "1"}, "malformed value '2026-1-01' for '--on'"},
        {{"age", "--on", "2026-01-01 00:00:00", "a.pet", "1"}, "malformed value"},
    };
    for (const Case& c : cases) {
        const test::TRun run = RunLine(c.Args);
        std::string label;
        // The brackets make empty arguments visible in the trace of a failed case.
        for (const std::string& arg : c.Args)
            label += "[" + arg + "]";
        SCOPED_TRACE(label);
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Out, "");
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(run.Err.rfind("furwatch-cli: ", 0), 0u) << run.Err;
        // If there were no newline, adding 1 to npos below would wrap to 0, and the comparison
        // would fail on the whole text rather than throw.
        const std::size_t reasonEnd = run.Err.find('\n');
        EXPECT_NE(run.Err.substr(0, reasonEnd).find(c.Why), std::string::npos) << run.Err;
        // The rest must match exactly, so an error is always two lines here: the reason and the
        // pointer.
        EXPECT_EQ(run.Err.substr(reasonEnd + 1),
                  "Try 'furwatch-cli --help' for more information.\n");
    }
}

TEST(OptionsTest, UsageSaysTheAlarmCommandIgnoresTheTimeAlarmSwitch) {
    const std::string_view usage = UsageText();
    // The newline and two spaces find the entry in the command list and not a mention of the word
    // in running text.
    const std::size_t alarm = usage.find("\n  alarm ");
    ASSERT_NE(alarm, std::string_view::npos);
    // The entry ends where that of age begins, so the check relies on age following alarm in the
    // usage text. If age were not found, the length would be too large and substr would stop at
    // the end.
    const std::string_view entry = usage.substr(alarm, usage.find("\n  age ") - alarm);
    EXPECT_NE(entry.find("by the alarm rule whether the settings' time alarm is on or off"),
              std::string_view::npos)
        << entry;
}

// The four orders must give the same result, even with an option ahead of the command it belongs
// to.
TEST(OptionsTest, OptionsMayComeBeforeOrAfterOperandsAndTheCommand) {
    const std::string at = "2026-03-10 14:00:00";
    const std::vector<std::vector<std::string>> lines = {
        {"age", "--on", "2026-03-10", "a.pet", "2"},
        {"age", "a.pet", "--on", "2026-03-10", "2"},
        {"age", "a.pet", "2", "--on", "2026-03-10"},
        {"--on", "2026-03-10", "age", "a.pet", "2"},
    };
    for (const auto& line : lines) {
        const TCliOptions o = ParseOptions(line);
        // This has to stop the test, because the next line dereferences the pointer.
        ASSERT_NE(o.Command, nullptr);
        EXPECT_EQ(o.Command->Name, "age");
        EXPECT_EQ(o.List, "a.pet");
        EXPECT_EQ(o.Entry, 2);
        EXPECT_EQ(o.On, EncodeDate(2026, 3, 10));
    }
    // A double dash ends the options, so what follows is an operand even when it looks like one.
    // This is how a list whose name starts with a dash can be opened.
    const std::vector<std::string> dashed = {"list", "--", "--csv"};
    EXPECT_EQ(ParseOptions(dashed).List, "--csv");
    EXPECT_FALSE(ParseOptions(dashed).Csv);
}

TEST(OptionsTest, ReminderFlagsAreKeptApart) {
    const std::vector<std::string> line = {"reminders", "--belated", "127", "--skip-dead", "x.pet"};
    // 127 is the largest number of days accepted. Giving --belated must leave Advance without a
    // value rather than at some default, so that the two can be told apart.
    const TCliOptions o = ParseOptions(line);
    EXPECT_EQ(o.Belated, 127);
    EXPECT_FALSE(o.Advance.has_value());
    EXPECT_TRUE(o.SkipDead);
    EXPECT_FALSE(o.SameDay);
    EXPECT_EQ(o.List, "x.pet");
}

TEST(OptionsTest, HelpWinsOverAnythingElseAndGoesToStdout) {
    // Two of these lines would be errors without --help: an unknown option, and age without its
    // operands. Help therefore has to be noticed before the rest is judged.
    const std::vector<std::vector<std::string>> lines = {
        {"--help"}, {"list", "--help"}, {"--bogus", "--help"}, {"age", "--help"}};
    for (const auto& line : lines) {
        const test::TRun run = RunLine(line);
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out, UsageText());
        EXPECT_EQ(run.Err, "");
    }
}

TEST(OptionsTest, VersionPrintsTheReleaseUnlessHelpIsAsked) {
    // Version also wins over an unknown option and over missing operands, wherever it stands on
    // the line.
    const std::vector<std::vector<std::string>> lines = {
        {"--version"}, {"list", "--version"}, {"--bogus", "--version"}, {"--version", "age"}};
    for (const auto& line : lines) {
        const test::TRun run = RunLine(line);
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out, "furwatch-cli 1.0.0\n");
        EXPECT_EQ(run.Err, "");
    }
    // Help comes out ahead even when --version is given first.
    EXPECT_EQ(RunLine({"--version", "--help"}).Out, UsageText());
}

TEST(OptionsTest, UsageNamesEveryCommandAndOption) {
    // Each word is searched for as plain text, and the streamed word tells which one is missing.
    for (const char* word :
         {"reminders", "list", "alarm", "age", "--settings", "--at", "--same-day", "--advance",
          "--belated", "--skip-dead", "--csv", "--on", "--help", "--version", "LIST", "N"})
        EXPECT_NE(UsageText().find(word), std::string_view::npos) << word;
}

TEST(OptionsTest, MomentIsExactlyOneRealWallClockSecond) {
    // A moment counts days from 0001-01-01, which is day 1, with the time as a fraction of a day.
    // 2000-01-01 is day 730120, and noon adds 0.5.
    EXPECT_EQ(ParseMoment("2000-01-01 12:00:00"), 730120.5);
    EXPECT_EQ(ParseMoment("0001-01-01 00:00:00"), 1.0);
    EXPECT_EQ(ParseMoment("9999-12-31 23:59:59"), At(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(ParseMoment("2024-02-29 08:30:05"), At(2024, 2, 29, 8, 30, 5));
    // These have the right form but name no day. 1900 is no leap year, as a century is one only
    // when divisible by 400, and there is no year 0.
    const char* const noRealDate[] = {
        "2026-02-29 10:00:00", "1900-02-29 10:00:00", "2026-04-31 10:00:00", "0000-01-01 00:00:00",
        "2026-13-01 00:00:00", "2026-00-10 00:00:00", "2026-03-00 00:00:00"};
    // Hours end at 23, and minutes and seconds at 59, so neither 24:00:00 nor a leap second is
    // taken. In the last one the minus sign fills a digit's place and keeps the length right.
    const char* const noRealTime[] = {"2026-03-10 24:00:00", "2026-03-10 12:60:00",
                                      "2026-03-10 12:00:60", "2026-03-10 12:-1:00"};
    // Every field has a fixed width, with one space between date and time and nothing before or
    // after. The year with a plus sign has the right length, so digits must be checked one by one.
    const char* const notTheForm[] = {"2026-3-10 12:00:00",
                                      "2026-03-10 1:00:00",
                                      "2026-03-10 12:0:00",
                                      "226-03-10 12:00:00",
                                      "10000-01-01 00:00:00",
                                      "2026-03-10T12:00:00",
                                      "2026-03-10  12:00:00",
                                      "2026-03-10 12:00:00 ",
                                      " 2026-03-10 12:00:00",
                                      "2026-03-10 12:00",
                                      "2026-03-10 12:00:00.000",
                                      "2026/03/10 12:00:00",
                                      "+026-03-10 12:00:00",
                                      "2026-03-10",
                                      ""};
    // Spans let one loop walk arrays of different lengths.
    for (const auto& group :
         {std::span<const char* const>(noRealDate), std::span<const char* const>(noRealTime),
          std::span<const char* const>(notTheForm)})
        for (const char* bad : group)
            EXPECT_FALSE(ParseMoment(bad).has_value()) << "'" << bad << "'";
}

TEST(OptionsTest, DayIsExactlyOneRealDate) {
    // A day is a moment at midnight, so its value is a whole number.
    EXPECT_EQ(ParseDay("2000-01-01"), 730120.0);
    // A full moment is refused here, just as a bare date is refused as a moment.
    for (const char* bad : {"2026-02-29", "2026-2-01", "2026-02-1", "20260201", "2026-02-01 ",
                            "0000-12-31", "2026-02-01 00:00:00", ""})
        EXPECT_FALSE(ParseDay(bad).has_value()) << "'" << bad << "'";
}

TEST(OptionsTest, WholeNumbersAreDigitsInRange) {
    EXPECT_EQ(ParseWhole("1", 1, 127), 1);
    EXPECT_EQ(ParseWhole("127", 1, 127), 127);
    // Leading zeros are allowed and do not change the value.
    EXPECT_EQ(ParseWhole("007", 1, 127), 7);
    // The last number is too large for 32 bits and must be refused, not wrapped round into the
    // range.
    for (const char* bad : {"0", "128", "", " 5", "5 ", "+5", "-5", "1e2", "99999999999999"})
        EXPECT_FALSE(ParseWhole(bad, 1, 127).has_value()) << "'" << bad << "'";
}

} // namespace
} // namespace furwatch::cli
