/*
 * Checks that running the reminders tells each subject once a day. The fixture keeps one state and
 * one TGivenReminders for a whole test, so what one run gave is known to the next; each run gets
 * its own fixed clock and a callback that collects the messages. The tests change the list, the
 * settings and the time between runs and compare only what the new run tells.
 */
#include "core/givenreminders.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using furwatch::test::At;
using Messages = std::vector<std::string>;

TPet Born(const std::string& name, TDateTime birth) {
    TPet pet;
    pet.Name = name;
    pet.BirthDate = birth;
    pet.Actual = 1;
    return pet;
}

class GivenRemindersTest : public ::testing::Test {
protected:
    GivenRemindersTest() {
        State.Settings.SameDayReminders = 1;
        State.Settings.AdvanceReminders = 1;
        State.Settings.BelatedReminders = 1;
        State.Settings.DaysBefore = 1;
        State.Settings.DaysAfter = 1;
    }

    // Fills the table from index 1 up and leaves the count at the last entry. Entries of a longer
    // earlier list are not cleared; they only lie beyond the count.
    void SetList(const std::vector<TPet>& pets) {
        State.PetCount = 0;
        for (const TPet& pet : pets)
            State.Pets.Give(++State.PetCount) = pet;
    }

    Messages RunAt(TDateTime now) {
        TFixedClock clock(now);
        Messages messages;
        Given.Run(State, clock, [&](const std::string& m) { messages.push_back(m); });
        return messages;
    }

    TState State;
    TGivenReminders Given;
};

TEST_F(GivenRemindersTest, ARunLaterThatDayTellsOnlyWhatIsNew) {
    const TPet rex = Born("Rex", At(1990, 3, 10, 9));
    const TPet bella = Born("Bella", At(1990, 3, 11, 9));
    SetList({rex, bella});
    // Exactly at midnight the advance count is one more than later in the day.
    EXPECT_EQ(RunAt(At(2026, 3, 10)),
              (Messages{"Today is Rex's birthday!", "It is 2 day(s) before Bella's birthday."}));
    // Bella's message would now say 1 day instead of 2, yet she is not told again, so the text of
    // a message is not what tells old from new.
    EXPECT_EQ(RunAt(At(2026, 3, 10, 10)), Messages{});

    // Reordered, with a new entry, a copy of Rex and a wider window.
    State.Settings.DaysBefore = 3;
    SetList({Born("Max", At(2001, 3, 10, 20)), bella, Born("Tom", At(1990, 3, 13)), rex,
             Born("Rex", At(2005, 3, 10, 18))});
    // The two entries named Rex yield one message, since one of them was told before. Messages
    // come in the order of the list.
    EXPECT_EQ(RunAt(At(2026, 3, 10, 11)),
              (Messages{"Today is Max's birthday!", "It is 3 day(s) before Tom's birthday.",
                        "Today is Rex's birthday!"}));
    EXPECT_EQ(RunAt(At(2026, 3, 10, 12)), Messages{});

    // A renamed entry is another subject; a narrower window and back again tells nothing.
    State.Settings.DaysBefore = 1;
    SetList({Born("Rexy", At(1990, 3, 10, 9)), bella});
    EXPECT_EQ(RunAt(At(2026, 3, 10, 13)), Messages{"Today is Rexy's birthday!"});
    State.Settings.DaysBefore = 3;
    // Tom was told at 11:00 and was off the list at 13:00; his return is still not news.
    SetList({Born("Tom", At(1990, 3, 13)), bella});
    EXPECT_EQ(RunAt(At(2026, 3, 10, 14)), Messages{});
}

TEST_F(GivenRemindersTest, ANewDayTellsEverythingAgain) {
    SetList({Born("Rex", At(1990, 3, 10, 9)), Born("Bella", At(1990, 3, 11, 9))});
    const Messages tenth = {"Today is Rex's birthday!", "It is 1 day(s) before Bella's birthday."};
    EXPECT_EQ(RunAt(At(2026, 3, 10, 23, 59, 59)), tenth);
    EXPECT_EQ(RunAt(At(2026, 3, 11, 0, 0, 1)),
              (Messages{"It is 1 day(s) after Rex's birthday.", "Today is Bella's birthday!"}));
    // A clock set back into the day before is that day anew.
    EXPECT_EQ(RunAt(At(2026, 3, 10, 12)), tenth);
}

TEST_F(GivenRemindersTest, AMessageThatFailsToGoOutIsNotGiven) {
    SetList({Born("Rex", At(1990, 3, 10, 9)), Born("Max", At(1990, 3, 10, 9))});
    TFixedClock clock(At(2026, 3, 10, 10));
    Messages messages;
    // The exception leaves Run after Rex went out and before Max did, so Rex must be recorded by
    // then and Max must not.
    EXPECT_THROW(Given.Run(State, clock,
                           [&](const std::string& m) {
                               if (m == "Today is Max's birthday!")
                                   throw std::runtime_error("closed");
                               messages.push_back(m);
                           }),
                 std::runtime_error);
    EXPECT_EQ(messages, Messages{"Today is Rex's birthday!"});
    EXPECT_EQ(RunAt(At(2026, 3, 10, 11)), Messages{"Today is Max's birthday!"});
}

} // namespace
} // namespace furwatch
