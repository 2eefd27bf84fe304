// The calendar is read back with libical and its parsed values compared, since libical
// orders the parts of a rule its own way.

#include "core/birthdaycalendar.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace furwatch {
namespace {

using test::At;

// A fixed stamp is passed in, so the calendar text does not depend on when the test runs.
constexpr std::time_t Stamp = 1798111200; // 2026-12-25 12:00:00 UTC

// Holds copies of the texts, because the strings libical hands out belong to the component tree,
// which is freed when Parse returns. Alarms counts the alarms of the event, while the other alarm
// fields keep the values of the last one read.
struct TEvent {
    std::string Uid;
    icaltimetype Start{};
    icalrecurrencetype Rule{};
    std::string Summary;
    std::string Description;
    icaltimetype Stamp{};
    int Alarms = 0;
    int AlarmSeconds = 0; ///< the trigger's offset from the start
    std::string AlarmAction;
    std::string AlarmDescription;
};

struct TCalendar {
    std::string Version;
    std::string ProductId;
    std::vector<TEvent> Events;
};

// Freeing the root frees the components and properties below it, so the pointers Parse takes from
// the tree need no release of their own.
struct TFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// Uses EXPECT and not ASSERT because a fatal assertion can only stand in a function that returns
// void. After a failed parse the test therefore goes on with an empty calendar, and callers check
// the number of events before they index into them.
TCalendar Parse(const std::string& text) {
    std::unique_ptr<icalcomponent, TFree> root(icalparser_parse_string(text.c_str()));
    EXPECT_TRUE(root);
    TCalendar calendar;
    if (!root)
        return calendar;
    EXPECT_EQ(icalcomponent_isa(root.get()), ICAL_VCALENDAR_COMPONENT);
    // libical keeps going on bad lines and records the errors in the tree, so a root alone does
    // not prove that the text was well formed.
    EXPECT_EQ(icalcomponent_count_errors(root.get()), 0);
    calendar.Version = icalproperty_get_version(
        icalcomponent_get_first_property(root.get(), ICAL_VERSION_PROPERTY));
    calendar.ProductId =
        icalproperty_get_prodid(icalcomponent_get_first_property(root.get(), ICAL_PRODID_PROPERTY));
    // libical keeps the position of such a walk inside the component being walked. The inner loop
    // over alarms walks the event, not the root, so it does not disturb this one.
    for (icalcomponent* e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        TEvent event;
        event.Uid = icalcomponent_get_uid(e);
        event.Start = icalcomponent_get_dtstart(e);
        event.Stamp = icalcomponent_get_dtstamp(e);
        event.Rule =
            icalproperty_get_rrule(icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY));
        event.Summary = icalcomponent_get_summary(e);
        event.Description = icalcomponent_get_description(e);
        for (icalcomponent* a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT)) {
            ++event.Alarms;
            const icaltriggertype trigger = icalproperty_get_trigger(
                icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY));
            // The duration becomes signed seconds, negative when the alarm comes before the start:
            // three days ahead is -259200.
            event.AlarmSeconds = icaldurationtype_as_int(trigger.duration);
            // The action is an enumeration in libical, so its value is read as text to compare it
            // with the word in the file.
            event.AlarmAction = icalproperty_get_value_as_string(
                icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY));
            event.AlarmDescription = icalproperty_get_description(
                icalcomponent_get_first_property(a, ICAL_DESCRIPTION_PROPERTY));
        }
        calendar.Events.push_back(event);
    }
    return calendar;
}

// What a second, independent reader (Python's icalendar) makes of each event's start: its
// VALUE parameter and its date, one line an event; or the reader's complaint.
std::string PythonStarts(const std::string& text) {
    const test::TTempDir dir;
    const std::string path = dir.File("birthdays.ics");
    test::WriteAll(path, {text.begin(), text.end()});
    // The script stands between double quotes on the shell's command line, so its own strings use
    // single quotes. A double quote, dollar sign or backtick added here would be taken by the
    // shell.
    const std::string script =
        "import sys, icalendar\n"
        "calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "for event in calendar.walk('VEVENT'):\n"
        "    start = event.get('DTSTART')\n"
        "    print(start.params.get('VALUE'), start.dt.isoformat()) if start else print('none')\n";
    // Error output is joined to normal output, so a Python traceback ends up in the compared text.
    FILE* pipe = popen(("/usr/bin/python3 -c \"" + script + "\" '" + path + "' 2>&1").c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    // If the pipe did not open, the status is -1, which does not count as a normal exit, so the
    // mark is added in that case too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "(status " + std::to_string(status) + ")";
    return output;
}

class BirthdayCalendarTest : public ::testing::Test {
protected:
    // Places the pet one past the count and raises the count afterwards, so positions run from 1.
    // The values are given in the order of the pet's fields; a field inserted in the middle of
    // that type would shift them.
    void Add(std::string name, TDateTime birth, TPetStatus status = psAlive,
             std::string source = "Shop") {
        const int i = State->PetCount + 1;
        State->Pets.Give(i) =
            TPet{std::move(name), std::move(source), status, birth, 1, 1, 150, 55};
        State->PetCount = static_cast<std::int16_t>(i);
    }

    // The list of left-out positions is emptied first, so after each call it speaks of that run
    // alone. Check it only after the calendar has been made.
    std::string Text() {
        LeftOut.clear();
        return BirthdayCalendar(*State, Stamp,
                                [this](int position, const TPet&) { LeftOut.push_back(position); });
    }

    // Held by pointer so that a test can put a fresh state in its place halfway through.
    std::unique_ptr<TState> State = std::make_unique<TState>();
    std::vector<int> LeftOut;
};

TEST_F(BirthdayCalendarTest, OneYearlyAllDayEventPerTestedEntry) {
    Add("Rex", At(1990, 3, 10, 8, 30));
    Add("Leap", At(1996, 2, 29, 23, 59, 59, 999));
    Add("Old", At(1980, 7, 1), psDead);
    Add("Gone", At(1980, 7, 2), psGone);
    Add("Odd", At(1985, 12, 31), static_cast<TPetStatus>(7));
    Add("Future", At(2031, 1, 5));
    Add("Unborn", -5.0);
    Add("Never", 0.0, psGone); // not tested, so not even told of
    const TCalendar calendar = Parse(Text());
    EXPECT_EQ(calendar.Version, "2.0");
    EXPECT_FALSE(calendar.ProductId.empty());
    // Eight entries give five events. The gone ones drop out silently, while the seventh would
    // have been tested but has no usable date, so its position is reported.
    EXPECT_EQ(LeftOut, std::vector<int>{7});

    struct Expected {
        const char* Summary;
        int Year, Month, Day;
        bool LastOfFebruary;
    };
    // The expected order is table order. Time of day is dropped, not rounded: a birth at
    // 23:59:59.999 on 29 February keeps that date. A birth in 2031 gets its event as well.
    const Expected expected[] = {{"Rex's birthday", 1990, 3, 10, false},
                                 {"Leap's birthday", 1996, 2, 29, true},
                                 {"Old's birthday", 1980, 7, 1, false},
                                 {"Odd's birthday", 1985, 12, 31, false},
                                 {"Future's birthday", 2031, 1, 5, false}};
    ASSERT_EQ(calendar.Events.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const TEvent& event = calendar.Events[k];
        const Expected& e = expected[k];
        SCOPED_TRACE(e.Summary);
        EXPECT_EQ(event.Summary, e.Summary);
        EXPECT_EQ(event.Description, "Source: Shop");
        EXPECT_TRUE(event.Start.is_date);
        EXPECT_EQ(event.Start.year, e.Year);
        EXPECT_EQ(event.Start.month, e.Month);
        EXPECT_EQ(event.Start.day, e.Day);
        EXPECT_EQ(event.Rule.freq, ICAL_YEARLY_RECURRENCE);
        EXPECT_EQ(event.Rule.interval, 1);
        // libical gives 0 when a rule has no count, so the birthday repeats without end.
        EXPECT_EQ(event.Rule.count, 0);
        // A month day of -1 counts from the end of the month, which makes it the 28th or 29th as
        // the year requires. libical closes each list with ICAL_RECURRENCE_ARRAY_MAX, so the
        // second element shows that nothing else was given. Other births need neither part, since
        // a yearly rule takes month and day from the start.
        if (e.LastOfFebruary) {
            EXPECT_EQ(event.Rule.by_month[0], 2);
            EXPECT_EQ(event.Rule.by_month[1], ICAL_RECURRENCE_ARRAY_MAX);
            EXPECT_EQ(event.Rule.by_month_day[0], -1);
            EXPECT_EQ(event.Rule.by_month_day[1], ICAL_RECURRENCE_ARRAY_MAX);
        } else {
            EXPECT_EQ(event.Rule.by_month[0], ICAL_RECURRENCE_ARRAY_MAX);
            EXPECT_EQ(event.Rule.by_month_day[0], ICAL_RECURRENCE_ARRAY_MAX);
        }
        EXPECT_TRUE(icaltime_is_utc(event.Stamp));
        EXPECT_EQ(icaltime_as_timet(event.Stamp), Stamp);
        EXPECT_EQ(event.Alarms, 0); // advance reminders are off
    }
}

TEST_F(BirthdayCalendarTest, EveryYearFromOneTo9999StartsOnItsDay) {
    const std::vector<TDate> days = {{1, 1, 1},    {1999, 12, 31}, {3000, 12, 31},
                                     {3001, 1, 1}, {5432, 6, 15},  {9999, 12, 31}};
    // Years are padded to four digits, so year 1 reads 0001-01-01. Python's isoformat writes the
    // same, which lets one expected text serve both readers.
    const auto format = [](int year, int month, int day) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
        return std::string(date);
    };
    std::string starts;
    for (const TDate& day : days) {
        Add("Pet", At(day.Year, day.Month, day.Day, 12));
        starts += "DATE " + format(day.Year, day.Month, day.Day) + "\n";
    }
    const std::string text = Text();
    EXPECT_TRUE(LeftOut.empty());
    std::string read;
    for (const TEvent& event : Parse(text).Events)
        read += (event.Start.is_date ? "DATE " : "TIME ") +
                format(event.Start.year, event.Start.month, event.Start.day) + "\n";
    EXPECT_EQ(read, starts);
    // Looks at the raw line as well, because both readers might accept a year written without its
    // leading zeros.
    EXPECT_NE(text.find("\r\nDTSTART;VALUE=DATE:00010101\r\n"), std::string::npos);
    EXPECT_EQ(PythonStarts(text), starts);
}

TEST_F(BirthdayCalendarTest, TheLeapDayRecursOnTheLastOfFebruary) {
    Add("Leap", At(1996, 2, 29));
    const TCalendar calendar = Parse(Text());
    ASSERT_EQ(calendar.Events.size(), 1u);
    const TEvent& event = calendar.Events[0];
    // A plain yearly rule from 29 February would skip the years that lack the day and jump from
    // 1996 to 2000. Running the rule through libical shows one date in each year, with the start
    // itself as the first.
    icalrecur_iterator* it = icalrecur_iterator_new(event.Rule, event.Start);
    ASSERT_TRUE(it);
    std::vector<std::string> days;
    for (int k = 0; k < 6; ++k) {
        const icaltimetype next = icalrecur_iterator_next(it);
        days.push_back(std::to_string(next.year) + "-" + std::to_string(next.month) + "-" +
                       std::to_string(next.day));
    }
    icalrecur_iterator_free(it);
    EXPECT_EQ(days, (std::vector<std::string>{"1996-2-29", "1997-2-28", "1998-2-28", "1999-2-28",
                                              "2000-2-29", "2001-2-28"}));
}

TEST_F(BirthdayCalendarTest, SettingsChooseTheEntriesAndTheAlarm) {
    Add("Rex", At(1990, 3, 10));
    Add("Old", At(1980, 7, 1), psDead);
    struct Case {
        std::uint8_t SkipDead, Advance;
        std::int8_t DaysBefore;
        std::size_t Events;
        int Alarms;
    };
    // In the order of the fields above, {0, 1, 3, 2, 1} keeps the dead pet, asks for reminders
    // three days ahead and expects two events with one alarm each. With reminders on, 0 or -2 days
    // still gives no alarm. Each row sets all three settings, so the rows do not depend on their
    // order.
    const Case cases[] = {
        {1, 0, 5, 1, 0}, {0, 1, 3, 2, 1}, {0, 1, 0, 2, 0}, {0, 1, -2, 2, 0}, {1, 1, 10, 1, 1}};
    for (const Case& c : cases) {
        State->Settings.SkipDeadPets = c.SkipDead;
        State->Settings.AdvanceReminders = c.Advance;
        State->Settings.DaysBefore = c.DaysBefore;
        const TCalendar calendar = Parse(Text());
        ASSERT_EQ(calendar.Events.size(), c.Events);
        for (const TEvent& event : calendar.Events) {
            EXPECT_EQ(event.Alarms, c.Alarms);
            if (event.Alarms == 0)
                continue;
            EXPECT_EQ(event.AlarmSeconds, -c.DaysBefore * 86400);
            EXPECT_EQ(event.AlarmAction, "DISPLAY");
            // Both names have three letters, so the first three characters of the summary are the
            // name. A longer name added above would break this.
            EXPECT_EQ(event.AlarmDescription, "It is " + std::to_string(c.DaysBefore) +
                                                  " day(s) before " + event.Summary.substr(0, 3) +
                                                  "'s birthday.");
        }
    }
}

TEST_F(BirthdayCalendarTest, UidsStayAcrossRunsAndDifferBetweenEntries) {
    // Three entries equal in name and birth must still get three UIDs, or a calendar program would
    // take them for one event.
    for (int k = 0; k < 3; ++k)
        Add("New", At(2026, 3, 10, 14)); // copies the Add command makes
    Add("Rex", At(1990, 3, 10));
    const TCalendar first = Parse(Text());
    // A stamp one day later stands for a later export: the UID must not be derived from it. No
    // entry is left out here, so an empty callback is enough.
    const TCalendar second = Parse(BirthdayCalendar(*State, Stamp + 86400, {}));
    ASSERT_EQ(first.Events.size(), 4u);
    ASSERT_EQ(second.Events.size(), 4u);
    std::set<std::string> uids;
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(first.Events[k].Uid, second.Events[k].Uid);
        uids.insert(first.Events[k].Uid);
    }
    EXPECT_EQ(uids.size(), 4u);

    // Another entry after it keeps the UID; another name, date or time of day changes it.
    const std::string rex = first.Events[3].Uid;
    Add("Tom", At(1991, 1, 1));
    EXPECT_EQ(Parse(Text()).Events[3].Uid, rex);
    // Events are counted from 0 and pets from 1, so event 3 is pet 4. Each change is undone before
    // the next, so only one part differs from the first run at a time. The time of day counts
    // although the event shows only the date.
    State->Pets[4].BirthDate = At(1990, 3, 10, 23);
    EXPECT_NE(Parse(Text()).Events[3].Uid, rex);
    State->Pets[4].BirthDate = At(1990, 3, 10);
    State->Pets[4].Name = "Rex2";
    EXPECT_NE(Parse(Text()).Events[3].Uid, rex);
    State->Pets[4].Name = "Rex";
    State->Pets[4].BirthDate = At(1990, 3, 11);
    EXPECT_NE(Parse(Text()).Events[3].Uid, rex);
}

TEST_F(BirthdayCalendarTest, UidsFollowTheEntryNotItsPlace) {
    // A calendar imported again must not show a birthday twice after an entry is deleted or
    // the list is reordered.
    const TDateTime added = At(2026, 3, 10, 14, 5, 9);
    // Starts from a fresh state on each call, so the UIDs returned can depend only on the entries
    // given, not on an earlier list.
    const auto uids = [this](const std::vector<std::pair<std::string, TDateTime>>& entries) {
        State = std::make_unique<TState>();
        for (const auto& [name, birth] : entries)
            Add(name, birth);
        std::vector<std::string> found;
        for (const TEvent& event : Parse(Text()).Events)
            found.push_back(event.Uid);
        return found;
    };
    const std::vector<std::string> before = uids({{"Rex", At(1990, 3, 10)},
                                                  {"New", added},
                                                  {"Tom", At(1991, 1, 1)},
                                                  {"New", added},
                                                  {"Ann", At(1990, 3, 10)}});
    ASSERT_EQ(before.size(), 5u);
    // Rex and Ann share a birth date and the two New entries share everything, yet all five UIDs
    // differ.
    EXPECT_EQ(std::set<std::string>(before.begin(), before.end()).size(), 5u);
    // The UID opens with the birth date as eight digits and a dash.
    EXPECT_EQ(before[0].substr(0, 9), "19900310-");

    // Rex deleted; then the list reversed; then a gone entry and one without a date first.
    EXPECT_EQ(
        uids({{"New", added}, {"Tom", At(1991, 1, 1)}, {"New", added}, {"Ann", At(1990, 3, 10)}}),
        (std::vector<std::string>{before[1], before[2], before[3], before[4]}));
    // The equal New entries are told apart by their order among themselves: in the reversed list
    // the first of them gets before[1] again, although it was the second one before.
    EXPECT_EQ(uids({{"Ann", At(1990, 3, 10)},
                    {"New", added},
                    {"Tom", At(1991, 1, 1)},
                    {"New", added},
                    {"Rex", At(1990, 3, 10)}}),
              (std::vector<std::string>{before[4], before[1], before[2], before[3], before[0]}));
    // Entries that give no event come first here. If the UID held the position in the table, Rex
    // would move from 1 to 3 and lose his UID.
    State = std::make_unique<TState>();
    Add("Gone", At(1980, 1, 1), psGone);
    Add("Unborn", -5.0);
    Add("Rex", At(1990, 3, 10));
    EXPECT_EQ(Parse(Text()).Events.at(0).Uid, before[0]);
}

TEST_F(BirthdayCalendarTest, TextsAreEscapedAndHoldNoControlCharacters) {
    // The input is Windows-1252: E9 becomes the UTF-8 bytes C3 A9, and 80, the euro sign, becomes
    // E2 82 AC. Line breaks, the tab, 01 and 7F are dropped, as are 81 and 9D, which have no
    // character in that code page. The 80 letters at the end make the line longer than the 75
    // bytes iCalendar recommends, so it must also read back whole if it was folded.
    Add("Rex, Jr.; \"B\\d\" caf\xE9 \x80", At(1990, 3, 10), psAlive,
        "Line\r\nbreak\ttab\x01\x7F\x81\x9D, \xE9tang; \xA3" + std::string(80, 'x'));
    const std::string text = Text();
    const TCalendar calendar = Parse(text);
    ASSERT_EQ(calendar.Events.size(), 1u);
    EXPECT_EQ(calendar.Events[0].Summary, "Rex, Jr.; \"B\\d\" caf\xC3\xA9 \xE2\x82\xAC's birthday");
    EXPECT_EQ(calendar.Events[0].Description,
              "Source: Linebreaktab, \xC3\xA9tang; \xC2\xA3" + std::string(80, 'x'));
    // Escaped on the wire; lines end in CRLF and hold no other control character.
    EXPECT_NE(text.find("SUMMARY:Rex\\, Jr.\\; \"B\\\\d\""), std::string::npos);
    // A CR must have its LF, and both are then passed over together. An LF on its own therefore
    // reaches the check below and fails it.
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c == '\r') {
            ASSERT_EQ(text[k + 1], '\n');
            ++k;
            continue;
        }
        ASSERT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << k;
        // In UTF-8 the control characters U+0080 to U+009F are C2 followed by 80 to 9F, so the
        // first byte alone does not show them. The pound sign, C2 A3, passes. A line fold between
        // the two bytes would put a CR after C2 and fail here as well.
        ASSERT_FALSE(c == 0xC2 && static_cast<unsigned char>(text[k + 1]) < 0xA0) << "C1 at " << k;
    }
}

} // namespace
} // namespace furwatch
