#include "core/alarm.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using test::At;

class AlarmTest : public ::testing::Test {
protected:
    AlarmTest() { State.Settings.TimeAlarm = 1; }

    void Add(const std::string& name, TDateTime birth, TPetStatus status = psAlive) {
        ++State.PetCount;
        TPet& pet = State.Pets.Give(State.PetCount);
        pet.Name = name;
        pet.BirthDate = birth;
        pet.Status = status;
    }

    std::vector<std::string> Tick(TDateTime tick, const TDateTimeForm& form = {}) {
        return AlarmGreetings(State, tick, form);
    }

    using Greetings = std::vector<std::string>;

    struct TTickCase {
        const char* Label;
        TDateTime Tick;
        Greetings Expected;
    };

    void ExpectEach(std::span<const TTickCase> cases) {
        for (const TTickCase& c : cases)
            EXPECT_EQ(Tick(c.Tick), c.Expected) << c.Label;
    }

    TState State;
};

TEST_F(AlarmTest, GreetsOnTheBirthSecondOfTheBirthday) {
    Add("Rex", At(1990, 3, 10, 14, 30, 15));
    const Greetings rex = {"HAPPY BIRTHDAY REX!!"};
    const TTickCase cases[] = {
        {"the second", At(2000, 3, 10, 14, 30, 15), rex},
        {"late in the second", At(2000, 3, 10, 14, 30, 15, 999), rex},
        {"a second early", At(2000, 3, 10, 14, 30, 14), {}},
        {"a second late", At(2000, 3, 10, 14, 30, 16), {}},
        {"the next day", At(2000, 3, 11, 14, 30, 15), {}},
        {"another month", At(2000, 4, 10, 14, 30, 15), {}},
        {"twelve hours off", At(2000, 3, 10, 2, 30, 15), {}},
        {"a later year", At(2030, 3, 10, 14, 30, 15), rex},
        {"an earlier year", At(1980, 3, 10, 14, 30, 15), rex},
    };
    ExpectEach(cases);
}

TEST_F(AlarmTest, NothingWhileTheAlarmIsOff) {
    Add("Rex", At(1990, 3, 10, 14, 30, 15));
    State.Settings.TimeAlarm = 0;
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 15)), Greetings{});
    State.Settings.TimeAlarm = 0x40;
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 15)).size(), 1u);
}

TEST_F(AlarmTest, TimesAreComparedAsTextsOfTheForm) {
    Add("Rex", At(1990, 3, 10, 14, 30, 15));
    TDateTimeForm noMarkers;
    noMarkers.TimeAm = "";
    noMarkers.TimePm = "";
    EXPECT_EQ(Tick(At(2000, 3, 10, 2, 30, 15), noMarkers), Greetings{"HAPPY BIRTHDAY REX!!"});
    TDateTimeForm hours24;
    hours24.Hours24 = true;
    EXPECT_EQ(Tick(At(2000, 3, 10, 2, 30, 15), hours24), Greetings{});
    // A birth time that rounds up to the next second is greeted in that second.
    State.Pets[1].BirthDate = At(1990, 3, 10, 14, 30, 15) + 0.9996 / 86400;
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 16)), Greetings{"HAPPY BIRTHDAY REX!!"});
}

TEST_F(AlarmTest, NamesStatusesAndOrder) {
    const TDateTime birth = At(1990, 3, 10, 14, 30, 15);
    Add("New", birth);
    Add("new", birth);
    Add("New ", birth);
    Add("dead one", birth, psDead);
    Add("gone one", birth, psGone);
    Add("odd", birth, static_cast<TPetStatus>(9));
    State.Pets.Give(7).Name = "left over";
    State.Pets[7].BirthDate = birth;
    EXPECT_EQ(
        Tick(At(2000, 3, 10, 14, 30, 15)),
        (Greetings{"HAPPY BIRTHDAY NEW!!", "HAPPY BIRTHDAY NEW !!", "HAPPY BIRTHDAY DEAD ONE!!",
                   "HAPPY BIRTHDAY GONE ONE!!", "HAPPY BIRTHDAY ODD!!"}));
}

TEST_F(AlarmTest, AnEmptyTableAndBirthDatesWithoutADate) {
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 15)), Greetings{});
    // Month 0 meets no tick, even at the same time of day.
    Add("Never", -EncodeTime(14, 30, 15, 0));
    Add("Nan", std::nan(""));
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 15)), Greetings{});
}

TEST(AlarmMessage, CapitalsOnlyForPlainLetters) {
    // e acute and o umlaut are single Windows-1252 bytes and stay as they are.
    EXPECT_EQ(AlarmMessage("rex-2 caf\xE9 k\xF6ter Zz"),
              "HAPPY BIRTHDAY REX-2 CAF\xE9 K\xF6TER ZZ!!");
    EXPECT_EQ(AlarmMessage(""), "HAPPY BIRTHDAY !!");
    const std::string longName(250, 'a');
    const std::string cut = AlarmMessage(longName);
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_EQ(cut, ("HAPPY BIRTHDAY " + std::string(250, 'A')).substr(0, 255));
}

// As in the reminder test, a 29 February birthday is kept on 28 February in a common year.
TEST_F(AlarmTest, TwentyNinthOfFebruaryIsGreetedOnTheTwentyEighthInCommonYears) {
    Add("Leap", At(1996, 2, 29, 6, 0, 0));
    Add("Eve", At(1997, 2, 28, 6, 0, 0));
    const Greetings both = {"HAPPY BIRTHDAY LEAP!!", "HAPPY BIRTHDAY EVE!!"};
    const TTickCase cases[] = {
        {"common year", At(2001, 2, 28, 6, 0, 0), both},
        {"common century year", At(2100, 2, 28, 6, 0, 0), both},
        {"common year, another second", At(2001, 2, 28, 6, 0, 1), {}},
        {"common year, 1 March", At(2001, 3, 1, 6, 0, 0), {}},
        {"leap year, 28 February", At(2000, 2, 28, 6, 0, 0), {"HAPPY BIRTHDAY EVE!!"}},
        {"leap year, 29 February", At(2000, 2, 29, 6, 0, 0), {"HAPPY BIRTHDAY LEAP!!"}},
    };
    ExpectEach(cases);
}

} // namespace
} // namespace furwatch
