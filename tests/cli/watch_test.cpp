// furwatch-cli watch in fake time: what it says when, what it re-reads, and how seldom it
// wakes.

#include "cli/watchservice.h"
#include "clitest.h"
#include "core/error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;

// "YYYY-MM-DD HH:MM:SS" of a fake moment, for readable expectations.
std::string Stamp(TDateTime moment) {
    const TDate d = DecodeDate(moment);
    const TTime t = DecodeTime(moment);
    char text[32];
    // Milliseconds are left out: a start at 14:30:00.400 is stamped 14:30:00.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.Year, d.Month, d.Day,
                  t.Hour, t.Min, t.Sec);
    return text;
}

// The second since 1970-01-01 00:00:00 UTC of a moment given in UTC.
std::int64_t EpochOf(TDateTime utc) {
    // Both values count seconds from the same origin, so their difference counts from 1970;
    // 1970-01-02 00:00:00 gives 86400.
    return SecondOf(utc) - SecondOf(EncodeDate(1970, 1, 1));
}

// The name of the C library's zone at a second, such as "CEST".
std::string ZoneName(std::int64_t epochSecond) {
    const auto second = static_cast<std::time_t>(epochSecond);
    std::tm local{};
    localtime_r(&second, &local);
    char name[16] = "";
    std::strftime(name, sizeof name, "%Z", &local);
    return name;
}

// Fake seconds, read in the C library's zone.
class TFakeClock final : public TZonedClock {
public:
    // A TDateTime counts days, and a day has 86,400,000 milliseconds; an MSec of 400 adds 0.4
    // seconds.
    TDateTime Now() override { return LocalTime(Second) + MSec / 86400000.0; }
    std::int64_t EpochSecond() override { return Second; }
    // Uses the system's real conversion, so the zone set by the test's TTimeZone decides what
    // local time is, summer time included.
    TDateTime LocalTime(std::int64_t epochSecond) override { return Host.LocalTime(epochSecond); }
    // Seconds since 1970 in UTC. The waiter moves it; it does not advance by itself, so a run
    // takes no real waiting.
    std::int64_t Second = 0;
    // Non-zero only from the start of a run to its first wait, which sets it back to 0.
    int MSec = 0;

private:
    TSystemClock Host;
};

// Moves the fake clock to each second waited for, unless something of the script happens
// first; stamps what the service printed since the last wait with the fake local time.
class TFakeWaiter final : public TWatchWaiter {
public:
    struct TEvent {
        TDateTime At; ///< in UTC
        TWake Wake;
        std::function<void()> Action = {};
        TDateTime ClockAfter = 0; ///< where the clock stands after the event, when not 0
    };

    TFakeWaiter(TFakeClock& clock, std::ostringstream& out) : Clock(clock), Out(out) {}

    // Nothing is really watched: a change of a file reaches the service only as a FilesChanged
    // event of the script. A later call replaces the paths of an earlier one.
    std::optional<std::string> WatchFiles(const std::vector<std::string>& paths) override {
        Watched = paths;
        return std::nullopt;
    }

    TWake WaitUntil(std::int64_t due) override {
        // Must come before the clock moves, so that a line is stamped with the time it was printed
        // at and not with the time of the next wake.
        TakeOutput();
        ++Waits;
        if (Waits > 10000) // a service that never sleeps long
            return TWake::Stop;
        Clock.MSec = 0;
        // An event at the very second waited for wins over Due. With a wait until midnight and an
        // event at 12:00, the clock stops at 12:00 and the service gets the event's wake instead.
        if (!Script.empty() && EpochOf(Script.front().At) <= due) {
            // A copy, since pop_front destroys the element while its action and wake are still
            // needed.
            const TEvent event = Script.front();
            Script.pop_front();
            // The clock is set before the action runs and before the service wakes, so both find
            // the new time.
            Clock.Second = EpochOf(event.ClockAfter ? event.ClockAfter : event.At);
            if (event.Action)
                event.Action();
            return event.Wake;
        }
        // Jumps straight to the second asked for. A service that asked for a wrong second would
        // show it in the stamps of its lines.
        Clock.Second = due;
        return TWake::Due;
    }

    // Out is not emptied; Taken remembers how much was read, so that each call logs the new text
    // alone. It runs at each wait and once more after the service has returned, for what was
    // printed since the last wait.
    void TakeOutput() {
        const std::string text = Out.str().substr(Taken);
        Taken += text.size();
        std::istringstream lines(text);
        const std::string stamp =
            Stamp(Clock.Now()) + (ShowZone ? " " + ZoneName(Clock.Second) : "");
        for (std::string line; std::getline(lines, line);)
            Log.push_back(stamp + " " + line);
    }

    // Has to be in order of time, because just the front is looked at: a late event placed first
    // would hold back those behind it.
    std::deque<TEvent> Script;
    std::vector<std::string> Log;
    std::vector<std::string> Watched;
    // Not reset by Run, so it adds up over several runs within one test.
    int Waits = 0;
    bool ShowZone = false; ///< the stamps name the zone, as on a day summer time changes

private:
    TFakeClock& Clock;
    std::ostringstream& Out;
    std::size_t Taken = 0;
};

// Runs the real service on real files, with the clock and the waiting replaced. A test writes the
// list, queues events with At, calls Run and compares Waiter.Log. Settings is a copy in memory: a
// change to it takes effect once it is written to SettingsPath and the service reads that file, at
// the start or after an event.
class WatchTest : public ::testing::Test {
protected:
    WatchTest() {
        Settings = test::Recording(List);
        // All three kinds of message are on, the advance reminders for one day ahead. Tests that
        // want fewer change Settings and write the file again.
        Settings.SameDayReminders = 1;
        Settings.AdvanceReminders = 1;
        Settings.DaysBefore = 1;
        Settings.TimeAlarm = 1;
        test::WriteSettings(SettingsPath, Settings);
    }

    // Runs the service from `start` (in UTC) through the script, which should end with a stop.
    void Run(TDateTime start, const TWatchSetup& setup) {
        Clock.Second = EpochOf(start);
        // Keeps a start in the middle of a second, such as 14:30:00.400, which EpochOf alone would
        // lose.
        Clock.MSec = DecodeTime(start).MSec;
        TMessageDelivery delivery(Out, Err, false);
        TWatchService service(
            setup, Clock, HostFileSystem(), Waiter,
            [this]() -> const TDateTimeForm& {
                // Counted before the failure below, so a request that fails counts as well.
                ++FormAsked;
                if (FormMissing)
                    throw Exception("no forms");
                return Form;
            },
            delivery, Out, Err);
        // Returns on a stop. If it throws, the line after it is not reached, and the test has to
        // call TakeOutput itself to see what was printed.
        service.Run();
        Waiter.TakeOutput();
    }
    void Run(TDateTime start) { Run(start, {SettingsPath, std::nullopt}); }

    // The moment is in UTC. Inside the tests this name hides the At brought in by the using
    // declaration, so moments are written there as furwatch::test::At.
    void At(TDateTime moment, TWake wake, std::function<void()> action = {}) {
        Waiter.Script.push_back({moment, wake, std::move(action)});
    }

    // A safe save: a new file renamed over the old one.
    void Replace(const std::string& path, const std::vector<TPet>& pets) {
        test::WritePets(path + ".new", pets);
        std::rename((path + ".new").c_str(), path.c_str());
    }

    // Local time is UTC unless a test says otherwise, so the fake moments are local ones.
    furwatch::test::TTimeZone Zone{"UTC0"};
    furwatch::test::TTempDir Dir;
    const std::string List = Dir.File("pets.pet");
    const std::string SettingsPath = Dir.File("pet.dat");
    TSettings Settings;
    TFakeClock Clock;
    std::ostringstream Out;
    std::ostringstream Err;
    // Handed out by reference, so assigning a new form before a run is enough to change it.
    TDateTimeForm Form;
    int FormAsked = 0;
    bool FormMissing = false; ///< the forms cannot be had, as without their module
    // Declared after Clock and Out because it holds references to both.
    TFakeWaiter Waiter{Clock, Out};
};

TEST_F(WatchTest, TestsAtStartAndAtMidnightAndGreetsAtEachBirthSecond) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15)),
                           Pet("Bella", furwatch::test::At(2000, 3, 11, 9)),
                           Pet("New", furwatch::test::At(2000, 3, 11, 9))});
    // Noon lies after Bella's 09:00 and before the next midnight, so the fourth wait is the one
    // that the stop ends.
    At(furwatch::test::At(2026, 3, 11, 12), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 10, 14, 30, 0, 400));
    // Bella and New were born at the same second, and the greeting at 09:00:00 goes to Bella
    // alone, the first of the two in the list. The reminders name both.
    EXPECT_EQ(Waiter.Log, (std::vector<std::string>{
                              "2026-03-10 14:30:00 Today is Rex's birthday!",
                              "2026-03-10 14:30:00 It is 1 day(s) before Bella's birthday.",
                              "2026-03-10 14:30:00 It is 1 day(s) before New's birthday.",
                              "2026-03-10 14:30:15 HAPPY BIRTHDAY REX!!",
                              "2026-03-11 00:00:00 Today is Bella's birthday!",
                              "2026-03-11 00:00:00 Today is New's birthday!",
                              "2026-03-11 09:00:00 HAPPY BIRTHDAY BELLA!!",
                          }));
    EXPECT_EQ(Err.str(), "");
    // One sleep per event and one to the next midnight, which the stop interrupts.
    EXPECT_EQ(Waiter.Waits, 4);
    EXPECT_EQ(Waiter.Watched, (std::vector<std::string>{SettingsPath, List}));
}

// The entry with the birth 0.0 gives no reminder, no greeting and no message on stderr, and it
// must not keep the entry after it from being handled.
TEST_F(WatchTest, AnEntryBornBeforeDayOneIsPassedOver) {
    test::WritePets(List,
                    {Pet("Old", 0.0), Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15))});
    At(furwatch::test::At(2026, 3, 11, 12), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 10, 14));
    EXPECT_EQ(Waiter.Log, (std::vector<std::string>{"2026-03-10 14:00:00 Today is Rex's birthday!",
                                                    "2026-03-10 14:30:15 HAPPY BIRTHDAY REX!!"}));
    EXPECT_EQ(Err.str(), "");
}

TEST_F(WatchTest, GreetsAsTheTimeTextsOfTheFormMatch) {
    // 0.4 ms short of 02:30:16, which the time text rounds to.
    test::WritePets(List,
                    {Pet("Rex", furwatch::test::At(1990, 3, 10, 2, 30, 16) - 0.0004 / 86400)});
    Settings.SameDayReminders = 0;
    Settings.AdvanceReminders = 0;
    test::WriteSettings(SettingsPath, Settings);
    TDateTimeForm noMarkers;
    // Without markers the 12-hour texts of 02:30:16 and 14:30:16 are the same, so Rex is greeted
    // at both. The two other forms tell the times apart and greet once.
    noMarkers.TimeAm = noMarkers.TimePm = "";
    TDateTimeForm hours24;
    hours24.Hours24 = true;
    const struct {
        const char* Name;
        TDateTimeForm Form;
        std::vector<std::string> Log;
    } cases[] = {
        {"AM and PM", TDateTimeForm{}, {"2026-03-10 02:30:16 HAPPY BIRTHDAY REX!!"}},
        {"24 hours", hours24, {"2026-03-10 02:30:16 HAPPY BIRTHDAY REX!!"}},
        {"no markers",
         noMarkers,
         {"2026-03-10 02:30:16 HAPPY BIRTHDAY REX!!", "2026-03-10 14:30:16 HAPPY BIRTHDAY REX!!"}},
    };
    for (const auto& c : cases) {
        Form = c.Form;
        // The waiter lives through all the cases, so the lines of the case before have to go. Its
        // position in Out stays, as Out goes on growing.
        Waiter.Log.clear();
        At(furwatch::test::At(2026, 3, 11, 12), TWake::Stop);
        // Starts one second before midnight, so that the whole of 10 March lies within the run.
        Run(furwatch::test::At(2026, 3, 9, 23, 59, 59));
        EXPECT_EQ(Waiter.Log, c.Log) << c.Name;
    }
}

TEST_F(WatchTest, WithTheTimeAlarmOffOnlyTheTestsRun) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15))});
    Settings.TimeAlarm = 0;
    test::WriteSettings(SettingsPath, Settings);
    At(furwatch::test::At(2026, 3, 12, 12), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 9, 12));
    EXPECT_EQ(Waiter.Log,
              (std::vector<std::string>{"2026-03-09 12:00:00 It is 1 day(s) before Rex's birthday.",
                                        "2026-03-10 00:00:00 Today is Rex's birthday!"}));
    EXPECT_EQ(Waiter.Waits, 4); // the three midnights and the stop
}

TEST_F(WatchTest, AsksForTheFormsOnlyWhileTheTimeAlarmIsOn) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15))});
    Settings.TimeAlarm = 0;
    test::WriteSettings(SettingsPath, Settings);
    // Starts at -1 so that an action that never ran cannot pass for a count of 0.
    int askedWhileOff = -1;
    At(furwatch::test::At(2026, 3, 10, 12), TWake::FilesChanged, [this, &askedWhileOff] {
        // The action runs inside the wait, before the service gets to read the settings changed
        // here, so this is the count for the time with the alarm off.
        askedWhileOff = FormAsked;
        Settings.TimeAlarm = 1;
        test::WriteSettings(SettingsPath, Settings);
    });
    At(furwatch::test::At(2026, 3, 10, 15), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 9, 12));
    // The service ran from noon on 9 March over a midnight and told two reminders without asking
    // for a form.
    EXPECT_EQ(askedWhileOff, 0);
    EXPECT_GT(FormAsked, 0);
    EXPECT_EQ(Waiter.Log,
              (std::vector<std::string>{"2026-03-09 12:00:00 It is 1 day(s) before Rex's birthday.",
                                        "2026-03-10 00:00:00 Today is Rex's birthday!",
                                        "2026-03-10 14:30:15 HAPPY BIRTHDAY REX!!"}));
}

TEST_F(WatchTest, FormsThatCannotBeHadEndItOnceTheTimeAlarmIsOn) {
    FormMissing = true;
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15))});
    // At the start, before anything is told.
    At(furwatch::test::At(2026, 3, 11), TWake::Stop);
    // The exception leaves Run before its own TakeOutput, hence the call after this one. Had
    // nothing been thrown, the queued stop would end the run and the test would fail here.
    EXPECT_THROW(Run(furwatch::test::At(2026, 3, 10, 12)), Exception);
    Waiter.TakeOutput();
    EXPECT_EQ(Waiter.Log, std::vector<std::string>());

    // At the re-read that turns the alarm on.
    Settings.TimeAlarm = 0;
    test::WriteSettings(SettingsPath, Settings);
    // Drops the stop queued for the first part, which ended by the exception instead.
    Waiter.Script.clear();
    At(furwatch::test::At(2026, 3, 10, 13), TWake::FilesChanged, [this] {
        Settings.TimeAlarm = 1;
        test::WriteSettings(SettingsPath, Settings);
    });
    At(furwatch::test::At(2026, 3, 11), TWake::Stop);
    EXPECT_THROW(Run(furwatch::test::At(2026, 3, 10, 12)), Exception);
    Waiter.TakeOutput();
    // The reminder of the start was told with the alarm still off; the greeting due at 14:30:15
    // never comes, because the re-read at 13:00 ends the service.
    EXPECT_EQ(Waiter.Log,
              (std::vector<std::string>{"2026-03-10 12:00:00 Today is Rex's birthday!"}));
}

TEST_F(WatchTest, AQuietMinuteCostsOneSleep) {
    // Rex's birth time 10:00:30 falls into the minute run here, but on another date, so it must
    // not wake the service. The one wait heads for Bella's 18:00 and is cut off by the stop at
    // 10:01.
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 5, 5, 10, 0, 30)),
                           Pet("Bella", furwatch::test::At(1990, 3, 10, 18))});
    At(furwatch::test::At(2026, 3, 10, 10, 1), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 10, 10));
    EXPECT_EQ(Waiter.Waits, 1);
    EXPECT_EQ(Waiter.Log,
              (std::vector<std::string>{"2026-03-10 10:00:00 Today is Bella's birthday!"}));
}

TEST_F(WatchTest, ReadsTheListAgainWhenItIsReplaced) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 17))});
    // The list changes at 15:00, before Rex's 17:00. His greeting has to vanish from the plan, and
    // those of the two new entries have to enter it.
    At(furwatch::test::At(2026, 3, 10, 15), TWake::FilesChanged, [this] {
        Replace(List, {Pet("Max", furwatch::test::At(1990, 3, 10, 16)),
                       Pet("Bella", furwatch::test::At(1990, 3, 10, 17, 30))});
    });
    At(furwatch::test::At(2026, 3, 10, 18), TWake::Stop);
    Settings.SameDayReminders = 0;
    test::WriteSettings(SettingsPath, Settings);
    Run(furwatch::test::At(2026, 3, 10, 14));
    EXPECT_EQ(Waiter.Log, (std::vector<std::string>{"2026-03-10 16:00:00 HAPPY BIRTHDAY MAX!!",
                                                    "2026-03-10 17:30:00 HAPPY BIRTHDAY BELLA!!"}));
    EXPECT_EQ(Err.str(), "");
}

TEST_F(WatchTest, AReReadTellsAtOnceWhatNowFallsDueAndNothingTwice) {
    const TPet rex = Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15));
    const TPet bella = Pet("Bella", furwatch::test::At(2000, 3, 11, 9));
    test::WritePets(List, {rex, bella});
    // Reordered, with one born today and one three days ahead.
    const std::vector<TPet> added = {bella, Pet("Max", furwatch::test::At(2001, 3, 10, 11, 30)),
                                     Pet("Tom", furwatch::test::At(1990, 3, 13)), rex};
    // At 11:00 Max is new and born on this day, so he is told at once. Rex and Bella were told at
    // 10:00 and must stay silent although their places in the list have changed; Tom is still
    // outside the one day ahead.
    At(furwatch::test::At(2026, 3, 10, 11), TWake::FilesChanged, [&] { Replace(List, added); });
    At(furwatch::test::At(2026, 3, 10, 12), TWake::FilesChanged, [this] {
        // Going from one day to three brings in Tom, born on the 13th, while Bella's reminder,
        // given at the start, is not repeated.
        Settings.DaysBefore = 3;
        test::WriteSettings(SettingsPath, Settings);
    });
    // The same entries once more, after midnight and after Bella's 09:00: nothing may be printed
    // for them again.
    At(furwatch::test::At(2026, 3, 11, 10), TWake::FilesChanged, [&] { Replace(List, added); });
    At(furwatch::test::At(2026, 3, 11, 12), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 10, 10));
    EXPECT_EQ(Waiter.Log, (std::vector<std::string>{
                              "2026-03-10 10:00:00 Today is Rex's birthday!",
                              "2026-03-10 10:00:00 It is 1 day(s) before Bella's birthday.",
                              "2026-03-10 11:00:00 Today is Max's birthday!",
                              "2026-03-10 11:30:00 HAPPY BIRTHDAY MAX!!",
                              "2026-03-10 12:00:00 It is 3 day(s) before Tom's birthday.",
                              "2026-03-10 14:30:15 HAPPY BIRTHDAY REX!!",
                              // Told anew from midnight on; the count read at midnight
                              // is one more than the re-read's.
                              "2026-03-11 00:00:00 Today is Bella's birthday!",
                              "2026-03-11 00:00:00 It is 3 day(s) before Tom's birthday.",
                              "2026-03-11 09:00:00 HAPPY BIRTHDAY BELLA!!",
                          }));
    EXPECT_EQ(Err.str(), "");
}

TEST_F(WatchTest, AFailedReadKeepsTheLastGoodListAndSaysSoOnce) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 17))});
    // Puts a damaged list in place by a rename, as a real save would. It can be opened but not
    // read to its end.
    const auto broken = [this] {
        furwatch::test::WriteAll(List + ".new", std::vector<std::uint8_t>(1000, 0));
        std::rename((List + ".new").c_str(), List.c_str());
    };
    At(furwatch::test::At(2026, 3, 10, 15), TWake::FilesChanged, broken);
    At(furwatch::test::At(2026, 3, 10, 15, 10), TWake::FilesChanged, broken);
    At(furwatch::test::At(2026, 3, 10, 15, 20), TWake::FilesChanged,
       [this] { ::unlink(SettingsPath.c_str()); }); // the list falls back to "Untitled"
    At(furwatch::test::At(2026, 3, 10, 18), TWake::FilesChanged,
       [this] { Replace(List, {Pet("Max", furwatch::test::At(1990, 3, 10, 19))}); });
    At(furwatch::test::At(2026, 3, 10, 18, 30), TWake::FilesChanged,
       [this] { test::WriteSettings(SettingsPath, Settings); });
    // Fails again after a good read. Max, read before this, must still be greeted at 19:00.
    At(furwatch::test::At(2026, 3, 10, 18, 40), TWake::FilesChanged, broken);
    At(furwatch::test::At(2026, 3, 10, 20), TWake::Stop);
    Settings.SameDayReminders = 0;
    test::WriteSettings(SettingsPath, Settings);
    Run(furwatch::test::At(2026, 3, 10, 14));
    // Rex is greeted at 17:00 although the list was damaged at 15:00 and the settings were gone
    // from 15:20: the entries read at the start stay in use until a later read succeeds.
    EXPECT_EQ(Waiter.Log, (std::vector<std::string>{"2026-03-10 17:00:00 HAPPY BIRTHDAY REX!!",
                                                    "2026-03-10 19:00:00 HAPPY BIRTHDAY MAX!!"}));
    const std::string failed = "furwatch-cli: " + List +
                               ": Read beyond end of file; the list and settings read before "
                               "stay in use\n";
    // The failures at 15:00 and 15:10 share one message. The one at 18:40 is reported anew, since
    // a good read lies between them.
    EXPECT_EQ(Err.str(), failed + failed);
}

TEST_F(WatchTest, AClockSetAheadMakesANewPlan) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15)),
                           Pet("Bella", furwatch::test::At(2000, 3, 11, 9))});
    Settings.AdvanceReminders = 0;
    test::WriteSettings(SettingsPath, Settings);
    // Pushed directly because At takes no ClockAfter. The event comes at 14:10, and the clock then
    // stands at 08:00 on the next day.
    Waiter.Script.push_back({furwatch::test::At(2026, 3, 10, 14, 10),
                             TWake::ClockChanged,
                             {},
                             furwatch::test::At(2026, 3, 11, 8)});
    At(furwatch::test::At(2026, 3, 11, 12), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 10, 14));
    // Rex's 14:30:15 lies in the stretch that was jumped over and is not made up for. Bella's
    // reminder, due at the midnight that was skipped, comes as soon as the new plan is made.
    EXPECT_EQ(Waiter.Log, (std::vector<std::string>{
                              "2026-03-10 14:00:00 Today is Rex's birthday!",
                              "2026-03-11 08:00:00 Today is Bella's birthday!",
                              "2026-03-11 09:00:00 HAPPY BIRTHDAY BELLA!!",
                          }));
}

// On the days summer time begins and ends, the greetings are those of a clock that ticks each
// second and compares the texts: none for the hour the day skips, each of the hour it repeats
// twice, and every other at its own second.
TEST_F(WatchTest, GreetsAsTheClockTicksOnTheDaysSummerTimeChanges) {
    // From here on local time is Berlin's, while the moments given to At and Run are still in UTC.
    const furwatch::test::TTimeZone berlin(furwatch::test::BerlinZone);
    Settings.SameDayReminders = 0;
    Settings.AdvanceReminders = 0;
    test::WriteSettings(SettingsPath, Settings);
    Waiter.ShowZone = true;
    const struct {
        const char* Name;
        int Month;
        int Day;
        std::vector<std::string> Log;
    } days[] = {
        {"spring",
         3,
         29,
         {"2026-03-29 03:00:00 CEST HAPPY BIRTHDAY AT THREE!!",
          "2026-03-29 03:00:01 CEST HAPPY BIRTHDAY BELLA!!",
          "2026-03-29 03:45:00 CEST HAPPY BIRTHDAY MAX!!"}},
        {"autumn",
         10,
         25,
         {"2026-10-25 02:30:00 CEST HAPPY BIRTHDAY REX!!",
          "2026-10-25 02:59:59 CEST HAPPY BIRTHDAY LAST!!",
          "2026-10-25 02:30:00 CET HAPPY BIRTHDAY REX!!",
          "2026-10-25 02:59:59 CET HAPPY BIRTHDAY LAST!!",
          "2026-10-25 03:00:00 CET HAPPY BIRTHDAY AT THREE!!",
          "2026-10-25 03:00:01 CET HAPPY BIRTHDAY BELLA!!",
          "2026-10-25 03:45:00 CET HAPPY BIRTHDAY MAX!!"}},
    };
    for (const auto& d : days) {
        // Births are wall-clock times. On 29 March 02:30:00 and 02:59:59 do not occur, so Rex and
        // Last get no greeting; on 25 October both occur twice, first in CEST and an hour later in
        // CET.
        const auto born = [&d](int hour, int min, int sec) {
            return furwatch::test::At(1990, d.Month, d.Day, hour, min, sec);
        };
        test::WritePets(List, {Pet("Max", born(3, 45, 0)), Pet("Rex", born(2, 30, 0)),
                               Pet("Bella", born(3, 0, 1)), Pet("Last", born(2, 59, 59)),
                               Pet("At three", born(3, 0, 0))});
        Waiter.Log.clear();
        // From 00:30 to 10:00 local time, given in UTC.
        At(furwatch::test::At(2026, d.Month, d.Day, 8), TWake::Stop);
        // The change comes at 01:00 UTC on both days, after this start and before the stop at
        // 08:00 UTC. In autumn Rex's two greetings fall at 00:30 and 01:30 UTC.
        Run(furwatch::test::At(2026, d.Month, d.Day - 1, 22, 30));
        EXPECT_EQ(Waiter.Log, d.Log) << d.Name;
    }
}

TEST_F(WatchTest, AStopEndsItAtOnce) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 14, 30, 15))});
    At(furwatch::test::At(2026, 3, 10, 14, 20), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 10, 14));
    EXPECT_EQ(Waiter.Log,
              (std::vector<std::string>{"2026-03-10 14:00:00 Today is Rex's birthday!"}));
    // The single wait was heading for 14:30:15; the stop at 14:20 ends it, and the service must
    // not wait again.
    EXPECT_EQ(Waiter.Waits, 1);
}

TEST_F(WatchTest, WithoutSettingsNamedWatchesTheUsersOwnAlsoBeforeItsFolderIsMade) {
    test::WritePets(List, {Pet("Rex", furwatch::test::At(1990, 3, 10, 17))});
    const furwatch::test::TTempDir config; // no furwatch folder in it yet
    const furwatch::test::TEnvVar xdg("XDG_CONFIG_HOME", config.Path().c_str());
    // Makes the plain "pet.dat" refer to the test's folder, where the file is removed next.
    const test::TWorkingDir here(Dir.Path());
    ::unlink(SettingsPath.c_str());
    At(furwatch::test::At(2026, 3, 10, 15), TWake::Stop);
    Run(furwatch::test::At(2026, 3, 10, 14), {std::nullopt, List});
    // Both places where settings may appear are watched although neither file exists, and the list
    // given by name comes after them.
    EXPECT_EQ(Waiter.Watched,
              (std::vector<std::string>{"pet.dat", config.File("furwatch/pet.dat"), List}));
}

// The list is never written here, so there is no earlier good one to keep, unlike after a failed
// re-read. This goes through the command line and not through Run, which shows the message as the
// user gets it.
TEST_F(WatchTest, AListThatCannotBeReadAtStartIsAFailure) {
    EXPECT_EQ(test::RunLine({"watch", "--settings", SettingsPath}).Err,
              "furwatch-cli: " + List + ": File not found.\n");
}

} // namespace
} // namespace furwatch::cli
