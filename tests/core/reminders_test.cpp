/*
 * Exercises BirthdayReminders, which takes a state and a clock and hands each message text to a
 * callback. Tests fill the fixture's State, run it against a fixed or scripted clock and compare
 * the collected messages in order. Scripted clocks also count readings and let time move on
 * between them. A run reads the clock once at the start; that date decides the same-day check and
 * the year a birthday is placed in, while later comparisons read the clock afresh.
 */
#include "core/reminders.h"

#include "core/error.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include <string>
#include <vector>

namespace furwatch {
namespace {

using test::TScriptedClock;

// With the default hour of 14:00 a clock stays away from exactly midnight, where the advance count
// comes out one higher; a case that wants that edge passes hour 0.
TDateTime At(int y, int mo, int d, int h = 14, int mi = 0, int s = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
}

TPet Born(const std::string& name, TDateTime birth, TPetStatus status = psAlive) {
    TPet pet;
    pet.Name = name;
    pet.BirthDate = birth;
    pet.Status = status;
    pet.Actual = 1;
    return pet;
}

class RemindersTest : public ::testing::Test {
protected:
    // All three kinds are on with ten-day windows, so a test that isolates one kind has to switch
    // the others off.
    RemindersTest() {
        State.Settings.SameDayReminders = 1;
        State.Settings.AdvanceReminders = 1;
        State.Settings.BelatedReminders = 1;
        State.Settings.DaysBefore = 10;
        State.Settings.DaysAfter = 10;
    }

    void Add(const TPet& pet) {
        // The count is raised first because slots are numbered from 1, which makes the new count
        // the index of the new entry.
        ++State.PetCount;
        State.Pets.Give(State.PetCount) = pet;
    }

    std::vector<std::string> Run(TClock& clock) {
        std::vector<std::string> messages;
        BirthdayReminders(State, clock, [&](const std::string& m) { messages.push_back(m); });
        return messages;
    }

    std::vector<std::string> RunAt(TDateTime now) {
        TFixedClock clock(now);
        return Run(clock);
    }

    using Messages = std::vector<std::string>;

    /// One entry "Rex" born at Birth, tested at Now with the two day windows.
    struct TWindowCase {
        const char* Label;
        TDateTime Now;
        TDateTime Birth;
        int Before, After;
        Messages Expected;
    };

    void ExpectEach(std::span<const TWindowCase> cases) {
        for (const TWindowCase& c : cases) {
            // Resetting the count makes Add overwrite slot 1, so each case tests a single entry.
            // The settings are not restored: after the loop they keep the last case's windows.
            State.PetCount = 0;
            Add(Born("Rex", c.Birth));
            // The windows are stored as signed bytes, so a case may use -128 to 127; a larger int
            // would wrap silently in the cast.
            State.Settings.DaysBefore = static_cast<std::int8_t>(c.Before);
            State.Settings.DaysAfter = static_cast<std::int8_t>(c.After);
            EXPECT_EQ(RunAt(c.Now), c.Expected) << c.Label;
        }
    }

    TState State;
};

TEST_F(RemindersTest, AnEmptyTableGivesNothing) {
    TScriptedClock clock({At(2000, 3, 10)});
    EXPECT_EQ(Run(clock), Messages{});
    EXPECT_EQ(clock.Readings, 1);
}

TEST_F(RemindersTest, SameDayGivesOnlyTheSameDayMessage) {
    Add(Born("Rex", At(1990, 3, 10, 8)));
    EXPECT_EQ(RunAt(At(2000, 3, 10)), Messages{"Today is Rex's birthday!"});
    // With its own switch off, a birthday today must not be picked up by the advance or belated
    // check, both still on.
    State.Settings.SameDayReminders = 0;
    EXPECT_EQ(RunAt(At(2000, 3, 10)), Messages{});
}

TEST_F(RemindersTest, DayWindowsAreInclusive) {
    // At 14:00 on 10 March the 12th is 1 day 10 hours off and is reported as 2 days; at midnight
    // it is a full 2 days off, still inside a window of 2, yet reported as 3. The belated count
    // has no such step. The entry born in 2050 at 23:00 shows that a birthday starts at midnight
    // whatever the birth hour: measured to 23:00, 2 days 9 hours would remain and give 3.
    const TWindowCase cases[] = {
        {"two ahead",
         At(2001, 3, 10),
         At(1990, 3, 12),
         2,
         2,
         {"It is 2 day(s) before Rex's birthday."}},
        {"two ahead, window 1", At(2001, 3, 10), At(1990, 3, 12), 1, 10, {}},
        {"two ahead at midnight",
         At(2001, 3, 10, 0),
         At(1990, 3, 12),
         2,
         2,
         {"It is 3 day(s) before Rex's birthday."}},
        {"tomorrow, window 0", At(2001, 3, 10), At(1990, 3, 11), 0, 10, {}},
        {"tomorrow, window -1", At(2001, 3, 10), At(1990, 3, 11), -1, 10, {}},
        {"two behind",
         At(2001, 3, 10),
         At(1990, 3, 8),
         2,
         2,
         {"It is 2 day(s) after Rex's birthday."}},
        {"two behind at midnight",
         At(2001, 3, 10, 0),
         At(1990, 3, 8),
         2,
         2,
         {"It is 2 day(s) after Rex's birthday."}},
        {"two behind, window 1", At(2001, 3, 10), At(1990, 3, 8), 10, 1, {}},
        {"yesterday, window 0", At(2001, 3, 10), At(1990, 3, 9), 10, 0, {}},
        {"advance across the new year",
         At(2000, 12, 31),
         At(1990, 1, 1),
         10,
         10,
         {"It is 1 day(s) before Rex's birthday."}},
        {"belated across the new year",
         At(2001, 1, 2),
         At(1990, 12, 31),
         10,
         10,
         {"It is 2 day(s) after Rex's birthday."}},
        {"born in a later year",
         At(2000, 3, 10),
         At(2050, 3, 12, 23),
         10,
         10,
         {"It is 2 day(s) before Rex's birthday."}},
    };
    ExpectEach(cases);
}

// Near the turn of the year the advance check measures to next year's birthday and the
// belated check to last year's.
TEST_F(RemindersTest, AcrossTheTurnOfTheYear) {
    // Whether this birthday falls on the 29th or the 28th depends on the target year, not the
    // current one: 1 November 2027 to 29 February 2028 is 120 days, 1 November 2024 to 28 February
    // 2025 is 119.
    const TDateTime leap = At(1996, 2, 29, 6);
    // The widest window a signed byte can hold is 127. From 27 August 2024 to 1 January 2025 is
    // exactly 127 days, so that birthday is announced, while 26 August at 128 is not. In the rows
    // for years 9999 and 1 the neighbouring year is outside the calendar, and the run has to
    // finish quietly.
    const TWindowCase cases[] = {
        {"advance",
         At(2024, 12, 31, 14),
         At(1990, 1, 1),
         10,
         10,
         {"It is 1 day(s) before Rex's birthday."}},
        {"advance at midnight",
         At(2024, 12, 31, 0),
         At(1990, 1, 1),
         1,
         10,
         {"It is 2 day(s) before Rex's birthday."}},
        {"belated",
         At(2025, 1, 2, 14),
         At(1990, 12, 31),
         10,
         10,
         {"It is 2 day(s) after Rex's birthday."}},
        {"belated, widest window",
         At(2025, 1, 1, 14),
         At(1990, 8, 27),
         10,
         127,
         {"It is 127 day(s) after Rex's birthday."}},
        {"belated, a day too far", At(2025, 1, 1, 14), At(1990, 8, 26), 10, 127, {}},
        {"to a leap year's 29 February",
         At(2027, 11, 1, 14),
         leap,
         127,
         10,
         {"It is 120 day(s) before Rex's birthday."}},
        {"to a common year's 28 February",
         At(2024, 11, 1, 14),
         leap,
         127,
         10,
         {"It is 119 day(s) before Rex's birthday."}},
        {"one message only",
         At(2024, 12, 31, 14),
         At(1990, 1, 1),
         127,
         127,
         {"It is 1 day(s) before Rex's birthday."}},
        {"no year 10000", At(9999, 12, 31, 14), At(1990, 1, 1), 127, 127, {}},
        {"no year 0", At(1, 1, 1, 14), At(1990, 12, 31), 127, 127, {}},
    };
    ExpectEach(cases);

    // The year is chosen from step 1's date: the readings are those of any other birthday,
    // and a year that does not exist reads nothing.
    State.Settings.BelatedReminders = 0;
    State.PetCount = 0;
    Add(Born("Rex", At(1990, 1, 1)));
    TScriptedClock announced({At(2024, 12, 31, 14)});
    EXPECT_EQ(Run(announced), Messages{"It is 1 day(s) before Rex's birthday."});
    // The starting reading plus three for the advance check: whether the birthday is still ahead,
    // whether it lies in the window, and the day count.
    EXPECT_EQ(announced.Readings, 4);
    TScriptedClock lastDay({At(9999, 12, 31, 14)});
    EXPECT_EQ(Run(lastDay), Messages{});
    EXPECT_EQ(lastDay.Readings, 1);
}

TEST_F(RemindersTest, EachKindFollowsItsSwitch) {
    Add(Born("Ahead", At(1990, 3, 12)));
    Add(Born("Behind", At(1990, 3, 8)));
    State.Settings.AdvanceReminders = 0;
    EXPECT_EQ(RunAt(At(2000, 3, 10)), Messages{"It is 2 day(s) after Behind's birthday."});
    State.Settings.AdvanceReminders = 1;
    State.Settings.BelatedReminders = 0;
    EXPECT_EQ(RunAt(At(2000, 3, 10)), Messages{"It is 2 day(s) before Ahead's birthday."});
    // Any nonzero byte is on.
    State.Settings.BelatedReminders = 0x80;
    EXPECT_EQ(RunAt(At(2000, 3, 10)).size(), 2u);
}

TEST_F(RemindersTest, StatusSelectsTheEntriesTested) {
    Add(Born("Alive", At(1990, 3, 10)));
    Add(Born("Dead", At(1990, 3, 10), psDead));
    Add(Born("Gone", At(1990, 3, 10), psGone));
    // A status outside the enum is treated like a living pet: it is announced, and SkipDeadPets
    // does not drop it. Gone entries are left out with the switch on or off.
    Add(Born("Odd", At(1990, 3, 10), static_cast<TPetStatus>(7)));
    const Messages all = {"Today is Alive's birthday!", "Today is Dead's birthday!",
                          "Today is Odd's birthday!"};
    EXPECT_EQ(RunAt(At(2000, 3, 10)), all);
    State.Settings.SkipDeadPets = 1;
    EXPECT_EQ(RunAt(At(2000, 3, 10)),
              (Messages{"Today is Alive's birthday!", "Today is Odd's birthday!"}));
}

TEST_F(RemindersTest, MessagesComeInIndexOrderAndOnlyFromTheList) {
    Add(Born("One", At(1990, 3, 9)));
    Add(Born("Two", At(1990, 3, 10)));
    Add(Born("Three", At(1990, 3, 11)));
    // Slot 4 holds a birthday that is due today, but PetCount is 3, so the run must stop before
    // it.
    State.Pets.Give(4) = Born("Left over", At(1990, 3, 10));
    EXPECT_EQ(RunAt(At(2000, 3, 10)),
              (Messages{"It is 1 day(s) after One's birthday.", "Today is Two's birthday!",
                        "It is 1 day(s) before Three's birthday."}));
}

TEST_F(RemindersTest, TwentyNinthOfFebruaryFallsOnTheTwentyEighthInCommonYears) {
    Add(Born("Leap", At(1996, 2, 29, 6)));
    struct Case {
        TDateTime Now;
        Messages Expected;
    };
    // In a common year the birthday moves to the 28th, so 1 March is one day after it in 2001 just
    // as in leap year 2000. The year 2100 is divisible by 4 but is still a common year and must
    // behave like 2001. On 31 December 2000 the next birthday is 59 days off, outside the ten-day
    // window.
    const Case cases[] = {
        {At(2001, 2, 28), {"Today is Leap's birthday!"}},
        {At(2001, 3, 1), {"It is 1 day(s) after Leap's birthday."}},
        {At(2001, 2, 26), {"It is 2 day(s) before Leap's birthday."}},
        {At(2000, 2, 29), {"Today is Leap's birthday!"}},
        {At(2000, 2, 28), {"It is 1 day(s) before Leap's birthday."}},
        {At(2000, 3, 1), {"It is 1 day(s) after Leap's birthday."}},
        {At(2100, 2, 28), {"Today is Leap's birthday!"}},
        {At(2100, 3, 1), {"It is 1 day(s) after Leap's birthday."}},
        {At(2000, 12, 31), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunAt(c.Now), c.Expected) << DecodeDate(c.Now).Year;

    // Nothing fails with every switch off either.
    State.Settings.SameDayReminders = 0;
    State.Settings.AdvanceReminders = 0;
    State.Settings.BelatedReminders = 0;
    EXPECT_EQ(RunAt(At(2001, 2, 28)), Messages{});
}

// An entry born before day 1 has no month and day, so no birthday: it gives nothing, reads
// no clock, and the entries after it are tested as usual.
TEST_F(RemindersTest, ABirthDateBeforeDayOneHasNoBirthdayAndTheTestGoesOn) {
    Add(Born("Rex", At(1990, 3, 10)));
    Add(Born("Gone", -5.5, psGone));
    Add(Born("Never", -5.5));
    Add(Born("Tom", At(1990, 3, 10)));
    const Messages both = {"Today is Rex's birthday!", "Today is Tom's birthday!"};
    for (const TDateTime odd : {-5.5, 0.0, -0.25, std::nan("")}) {
        // Index 3 is the entry named Never, as slots are numbered from 1. NaN earns its place
        // because it compares false with everything, so a check written as "less than 1" would let
        // it through.
        State.Pets[3].BirthDate = odd;
        TScriptedClock clock({At(2000, 3, 10)});
        EXPECT_EQ(Run(clock), both) << odd;
        // Step 1, then the two comparisons each of Rex's and Tom's birthdays stops at.
        EXPECT_EQ(clock.Readings, 5) << odd;
    }
    State.Settings.SameDayReminders = 0;
    State.Settings.AdvanceReminders = 0;
    State.Settings.BelatedReminders = 0;
    EXPECT_EQ(RunAt(At(2000, 3, 10)), Messages{}) << "all off";
    State.Settings.SkipDeadPets = 1;
    // Marked dead with SkipDeadPets on, the undated entry now drops out by status, and its
    // neighbours must still be announced.
    State.Pets[3].Status = psDead;
    State.Settings.SameDayReminders = 1;
    EXPECT_EQ(RunAt(At(2000, 3, 10)), both) << "skipped";

    // Any other failure still ends the test: a clock before day 1 gives no year to form.
    TFixedClock undated(0.5);
    try {
        BirthdayReminders(State, undated, [](const std::string&) {});
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
}

TEST_F(RemindersTest, LongTextsAreCutTo255Bytes) {
    const std::string name(250, 'x');
    Add(Born(name, At(1990, 3, 10)));
    Add(Born(name, At(1990, 3, 12)));
    const Messages messages = RunAt(At(2000, 3, 10));
    ASSERT_EQ(messages.size(), 2u);
    // The cut applies to the finished text: the 9 bytes of "Today is " leave room for 246 of the
    // 250 letters, and the 22 bytes that open the second message leave 233. That is why the second
    // expectation can omit the ending.
    EXPECT_EQ(messages[0], ("Today is " + name + "'s birthday!").substr(0, 255));
    EXPECT_EQ(messages[1], ("It is 2 day(s) before " + name).substr(0, 255));
}

TEST_F(RemindersTest, TheClockIsReadOnlyForComparisonsThatAreReached) {
    struct Case {
        const char* Label;
        TDateTime Birth;
        TPetStatus Status;
        bool SameDay, Advance, Belated;
        int Readings;
    };
    // Each count is 1 for the start plus what the enabled checks reach. A check stops after 1
    // reading when the birthday is not on its side, after 2 when it lies outside the window, and
    // takes a third for the day count. In the last row the advance check uses 3 and the belated
    // check of last year's birthday 2, so 1 + 3 + 2 = 6.
    const Case cases[] = {
        {"switches off", At(1990, 3, 12), psAlive, false, false, false, 1},
        {"gone", At(1990, 3, 12), psGone, true, true, true, 1},
        {"same day reads nothing more", At(1990, 3, 10), psAlive, true, false, false, 1},
        {"advance, birthday today", At(1990, 3, 10), psAlive, false, true, false, 2},
        {"advance, next year's too far", At(1990, 3, 8), psAlive, false, true, false, 3},
        {"advance, too far", At(1990, 3, 25), psAlive, false, true, false, 3},
        {"advance, announced", At(1990, 3, 12), psAlive, false, true, false, 4},
        {"belated, birthday today", At(1990, 3, 10), psAlive, false, false, true, 2},
        {"belated, last year's too far", At(1990, 3, 12), psAlive, false, false, true, 3},
        {"belated, too far", At(1990, 2, 20), psAlive, false, false, true, 3},
        {"belated, announced", At(1990, 3, 8), psAlive, false, false, true, 4},
        {"both, announced ahead", At(1990, 3, 12), psAlive, true, true, true, 6},
    };
    for (const Case& c : cases) {
        State.PetCount = 0;
        Add(Born("Rex", c.Birth, c.Status));
        State.Settings.SameDayReminders = c.SameDay;
        State.Settings.AdvanceReminders = c.Advance;
        State.Settings.BelatedReminders = c.Belated;
        TScriptedClock clock({At(2000, 3, 10)});
        Run(clock);
        EXPECT_EQ(clock.Readings, c.Readings) << c.Label;
    }
}

TEST_F(RemindersTest, EachComparisonAndCountTakesItsOwnReading) {
    State.Settings.DaysBefore = 1;
    State.Settings.DaysAfter = 1;
    // Ahead on the first reading; in the window only by the second; counted by the third.
    Add(Born("Ahead", At(1990, 3, 12)));
    // The window comparison gets midnight of 11 March, exactly one day before the birthday, and
    // passes. The count gets 14:00 on that day, 10 hours before the birthday, and gives 1.
    TScriptedClock ahead(
        {At(2000, 3, 10), At(2000, 3, 10, 23, 59, 59), At(2000, 3, 11, 0), At(2000, 3, 11, 14)});
    EXPECT_EQ(Run(ahead), Messages{"It is 1 day(s) before Ahead's birthday."});

    // Behind on the first reading, but midnight passes before the window is compared.
    State.PetCount = 0;
    State.Settings.AdvanceReminders = 0;
    Add(Born("Behind", At(1990, 3, 8)));
    // At 23:59:59 on the 9th the birthday is 1 day past and inside the window; the third reading,
    // at midnight, makes it 2 days past, so nothing is announced and no count is read.
    TScriptedClock behind({At(2000, 3, 9), At(2000, 3, 9, 23, 59, 59), At(2000, 3, 10, 0)});
    EXPECT_EQ(Run(behind), Messages{});
    EXPECT_EQ(behind.Readings, 3);
}

TEST_F(RemindersTest, ABoxHeldOpenAcrossMidnight) {
    // With a window of one day, Third is two days ahead at the start and is announced only because
    // midnight has passed by the time its own readings are taken.
    State.Settings.DaysBefore = 1;
    Add(Born("First", At(1990, 3, 11)));
    Add(Born("Second", At(1990, 3, 11)));
    Add(Born("Third", At(1990, 3, 12)));
    // The first box is closed after midnight; later readings see 11 March.
    TScriptedClock clock({At(2000, 3, 10, 23, 59, 50), At(2000, 3, 10, 23, 59, 50),
                          At(2000, 3, 10, 23, 59, 50), At(2000, 3, 10, 23, 59, 51),
                          At(2000, 3, 11, 0, 0, 10)});
    // Second's birthday is now today, but the same-day check keeps 10 March; Third is now
    // one day ahead.
    EXPECT_EQ(Run(clock), (Messages{"It is 1 day(s) before First's birthday.",
                                    "It is 1 day(s) before Third's birthday."}));
    // Step 1; First: 3 for the advance check, 2 for the belated check of last year's
    // birthday; Second: 1 + 2; Third: 3 + 2.
    EXPECT_EQ(clock.Readings, 14);
}

// The counts at the two ends of the day: the belated count is the day difference
// at any time; the advance count is one more only at exactly midnight.
TEST_F(RemindersTest, CountsAtTheEndsOfTheDay) {
    Add(Born("Ahead", At(1990, 3, 12)));
    Add(Born("Behind", At(1990, 3, 8)));
    // At midnight the 12th is exactly 2 days off, and the window of 2 accepts it though the text
    // says 3: the window is not compared with the announced number. One millisecond later slightly
    // less than 2 days remain and the text says 2.
    State.Settings.DaysBefore = 2;
    State.Settings.DaysAfter = 2;
    const Messages atMidnight = {"It is 3 day(s) before Ahead's birthday.",
                                 "It is 2 day(s) after Behind's birthday."};
    const Messages otherwise = {"It is 2 day(s) before Ahead's birthday.",
                                "It is 2 day(s) after Behind's birthday."};
    EXPECT_EQ(RunAt(EncodeDate(2000, 3, 10)), atMidnight);
    EXPECT_EQ(RunAt(EncodeDate(2000, 3, 10) + EncodeTime(0, 0, 0, 1)), otherwise);
    EXPECT_EQ(RunAt(EncodeDate(2000, 3, 10) + EncodeTime(23, 59, 59, 999)), otherwise);
}

} // namespace
} // namespace furwatch
