/*
 * Checks birthday greetings from two sides: what a single tick greets, and which second a search
 * names as the next one with a greeting. The fixture holds one application state with the alarm
 * switched on; tests fill its pet table and pass in the moments themselves. A derived fixture adds
 * the search over the same state. The last test ties the two together by ticking through whole
 * days and comparing the greeted seconds with those found, so a rule changed on one side has to
 * change on the other.
 */
#include "core/alarm.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using test::At;

class AlarmTest : public ::testing::Test {
protected:
    // The alarm setting gates everything here, so it is on before a test adds its first pet; tests
    // of the off state clear it themselves.
    AlarmTest() { State.Settings.TimeAlarm = 1; }

    // The table is counted from 1, so the count is raised first and then serves as the new entry's
    // index. Fields not set here keep what the slot already holds.
    void Add(const std::string& name, TDateTime birth, TPetStatus status = psAlive) {
        ++State.PetCount;
        TPet& pet = State.Pets.Give(State.PetCount);
        pet.Name = name;
        pet.BirthDate = birth;
        pet.Status = status;
    }

    // An empty form argument means the default time texts, which tell morning from afternoon.
    std::vector<std::string> Tick(TDateTime tick, const TDateTimeForm& form = {}) {
        return AlarmGreetings(State, tick, form);
    }

    using Greetings = std::vector<std::string>;

    struct TTickCase {
        const char* Label;
        TDateTime Tick;
        Greetings Expected;
    };

    // Greetings are compared as a whole list, so a surplus greeting or a changed order fails as
    // surely as a missing one.
    void ExpectEach(std::span<const TTickCase> cases) {
        for (const TTickCase& c : cases)
            EXPECT_EQ(Tick(c.Tick), c.Expected) << c.Label;
    }

    TState State;
};

TEST_F(AlarmTest, GreetsOnTheBirthSecondOfTheBirthday) {
    Add("Rex", At(1990, 3, 10, 14, 30, 15));
    const Greetings rex = {"HAPPY BIRTHDAY REX!!"};
    // Month, day and time to the second must agree, while the year plays no part: 1980, before the
    // birth, is greeted like 2030. Milliseconds of the tick are dropped, not rounded, so
    // 14:30:15.999 still belongs to second 15.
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
    // Any bit set counts as on, not just the value 1.
    State.Settings.TimeAlarm = 0x40;
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 15)).size(), 1u);
}

TEST_F(AlarmTest, TimesAreComparedAsTextsOfTheForm) {
    Add("Rex", At(1990, 3, 10, 14, 30, 15));
    // Without markers, 02:30:15 and 14:30:15 give the same 12-hour text, so a tick in the night
    // greets an afternoon birth. With 24 hours the texts differ again.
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
    // This slot lies past the count of 6, so its matching birth must not bring a seventh greeting.
    State.Pets.Give(7).Name = "left over";
    State.Pets[7].BirthDate = birth;
    // "New" and "new" become the same message, which is given once, at the place of the first. The
    // trailing blank in "New " makes a different message, so it stays. Dead, gone and unknown
    // statuses are greeted too, in table order.
    EXPECT_EQ(
        Tick(At(2000, 3, 10, 14, 30, 15)),
        (Greetings{"HAPPY BIRTHDAY NEW!!", "HAPPY BIRTHDAY NEW !!", "HAPPY BIRTHDAY DEAD ONE!!",
                   "HAPPY BIRTHDAY GONE ONE!!", "HAPPY BIRTHDAY ODD!!"}));
}

TEST_F(AlarmTest, AnEmptyTableAndBirthDatesWithoutADate) {
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 15)), Greetings{});
    // Month 0 meets no tick, even at the same time of day.
    Add("Never", -EncodeTime(14, 30, 15, 0));
    // A NaN birth has no month or day to match, and it must neither greet nor stop the pass over
    // the table.
    Add("Nan", std::nan(""));
    EXPECT_EQ(Tick(At(2000, 3, 10, 14, 30, 15)), Greetings{});
}

TEST(AlarmMessage, CapitalsOnlyForPlainLetters) {
    // e acute and o umlaut are single Windows-1252 bytes and stay as they are.
    EXPECT_EQ(AlarmMessage("rex-2 caf\xE9 k\xF6ter Zz"),
              "HAPPY BIRTHDAY REX-2 CAF\xE9 K\xF6TER ZZ!!");
    EXPECT_EQ(AlarmMessage(""), "HAPPY BIRTHDAY !!");
    // The message would have 15 + 250 + 2 = 267 bytes. Cut to 255, it keeps 240 letters and loses
    // both exclamation marks.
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
    // The two births share the time of day, so only the date rule separates them. In 2001 both
    // fall on 28 February; in 2000 each keeps its own day. 2100 is divisible by 4 and still a
    // common year, which catches a leap test that stops at 4.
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

// The next alarm second, for a sleeper that plans ahead instead of ticking.
class NextAlarmSecondTest : public AlarmTest {
protected:
    // Both limits are exclusive, so a moment found can be passed back as the next lower limit
    // without being found again.
    std::optional<TDateTime> Next(TDateTime after, TDateTime before,
                                  const TDateTimeForm& form = {}) {
        return NextAlarmSecond(State, after, before, form);
    }
    // The moment found, to the millisecond, or "none".
    std::string Found(TDateTime after, TDateTime before) { return Text(Next(after, before)); }
    // Moments are compared as texts because two ways of computing the same second may differ in
    // the last bits of the double. Turning "nothing found" into a word lets one comparison cover
    // both outcomes.
    static std::string Text(std::optional<TDateTime> moment) {
        if (!moment)
            return "none";
        const TDate d = DecodeDate(*moment);
        const TTime t = DecodeTime(*moment);
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.Year, d.Month,
                      d.Day, t.Hour, t.Min, t.Sec, t.MSec);
        return text;
    }
};

TEST_F(NextAlarmSecondTest, TheFirstGreetedSecondStrictlyBetweenTheTwo) {
    Add("Rex", At(1990, 3, 10, 14, 30, 15));
    Add("Max", At(2001, 3, 11, 9));
    Add("New", At(2001, 3, 10, 8));
    const TDateTime rex = At(2026, 3, 10, 14, 30, 15);
    const TDateTime max = At(2026, 3, 11, 9);
    // The lower limit counts by its whole second: from 14:30:15.999 the greeting at 14:30:15 is
    // over, so the search goes on to Max. The upper limit at Max's own second finds nothing, and
    // one second more finds it.
    const struct {
        const char* Label;
        TDateTime After;
        TDateTime Before;
        std::optional<TDateTime> Expected;
    } cases[] = {
        {"later that day", At(2026, 3, 10, 8), At(2026, 3, 12), rex},
        {"from the second before", At(2026, 3, 10, 14, 30, 14, 999), At(2026, 3, 12), rex},
        {"not the second it is in", At(2026, 3, 10, 14, 30, 15), At(2026, 3, 12), max},
        {"nor late in that second", At(2026, 3, 10, 14, 30, 15, 999), At(2026, 3, 12), max},
        {"the next day", At(2026, 3, 10, 15), At(2026, 3, 12), max},
        {"before is left out", At(2026, 3, 10, 15), max, std::nullopt},
        {"but the second before it is in", At(2026, 3, 10, 15), max + 1.0 / 86400, max},
        {"an empty span", rex, rex, std::nullopt},
        {"a span backwards", At(2026, 3, 12), At(2026, 3, 10), std::nullopt},
        {"next year", At(2026, 3, 11, 10), At(2027, 3, 11), At(2027, 3, 10, 14, 30, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.After, c.Before), Text(c.Expected)) << c.Label;
    State.Settings.TimeAlarm = 0;
    EXPECT_EQ(Next(At(2026, 3, 10), At(2026, 3, 12)), std::nullopt);
}

TEST_F(NextAlarmSecondTest, NothingForMomentsBeyondTheDates) {
    Add("Rex", At(1990, 3, 10, 14, 30, 15));
    // NaN, infinity and a huge negative number have no calendar date. The search has to give up on
    // them at either limit instead of stepping through days.
    EXPECT_EQ(Next(std::nan(""), At(2026, 3, 12)), std::nullopt);
    EXPECT_EQ(Next(At(2026, 3, 10), HUGE_VAL), std::nullopt);
    EXPECT_EQ(Next(-1e300, At(2026, 3, 12)), std::nullopt);
}

// Every second of the span, ticked one by one, against the seconds the search finds from
// each greeted one to the next: the two never disagree.
TEST_F(NextAlarmSecondTest, FindsExactlyTheSecondsWhoseTicksGreet) {
    Add("Leap", At(1996, 2, 29, 6, 0, 0));
    Add("Eve", At(1997, 2, 28, 18, 0, 0));
    Add("Late", At(1997, 2, 28, 23, 59, 59, 600)); // rounds to 1 March 00:00:00
    // Less than half a millisecond is taken off, so this birth lies nearer to 1 March 00:00:00.000
    // than to the last whole millisecond of February.
    Add("Rounded", At(1997, 3, 1, 0, 0, 0) - 0.0004 / 86400);
    Add("Night", At(1990, 3, 1, 23, 59, 59));
    TDateTimeForm noMarkers;
    noMarkers.TimeAm = noMarkers.TimePm = "";
    TDateTimeForm hours24;
    hours24.Hours24 = true;
    // A common year and a leap year, since the leap-day birth moves between them. The span to 2
    // March holds 172800 seconds in 2001 and 259200 in 2000.
    for (const int year : {2001, 2000}) {
        for (const TDateTimeForm& form : {TDateTimeForm{}, noMarkers, hours24}) {
            const TDateTime start = At(year, 2, 28);
            const TDateTime end = At(year, 3, 2);
            std::vector<TDateTime> ticked;
            // Each tick is computed from the start with a whole-number counter; adding 1/86400
            // over and over would let the rounding error grow until ticks slip into a neighbouring
            // second.
            for (std::int64_t s = 0; start + static_cast<double>(s) / 86400 < end; ++s) {
                const TDateTime tick = start + static_cast<double>(s) / 86400;
                if (!AlarmGreetings(State, tick, form).empty())
                    ticked.push_back(tick);
            }
            std::vector<TDateTime> found;
            // The search leaves out its lower limit, so it begins one second early to give the
            // first second of the span a chance. The loop ends only because each result is later
            // than the one before.
            for (std::optional<TDateTime> next = Next(start - 1.0 / 86400, end, form); next;
                 next = Next(*next, end, form))
                found.push_back(*next);
            std::vector<std::string> foundTexts;
            std::vector<std::string> tickedTexts;
            for (const TDateTime moment : found)
                foundTexts.push_back(Text(moment));
            for (const TDateTime moment : ticked)
                tickedTexts.push_back(Text(moment));
            EXPECT_EQ(foundTexts, tickedTexts) << year;
            // Two empty lists would agree as well, so a minimum number of finds is asked for.
            EXPECT_GE(found.size(), 3u) << year;
        }
    }
}

} // namespace
} // namespace furwatch
