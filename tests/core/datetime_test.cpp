/*
 * Checks the calendar and clock arithmetic on TDateTime, a double whose whole part counts days,
 * with 1 January of year 1 as day 1, and whose fraction is the time of day. EncodeDate and
 * EncodeTime give the two parts, which callers add; DecodeDate and DecodeTime take the sum apart
 * after rounding to the millisecond, so both must round alike near midnight. Later tests cover the
 * clocks and the whole-second counts that build on these serials.
 */
#include "core/datetime.h"

#include "core/error.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

namespace furwatch {
namespace {

// A moment given in milliseconds since midnight, as a fraction of the day.
double LateInTheDay(double msecOfDay) {
    // Takes a double because the tests need parts of a millisecond, which EncodeTime's whole
    // numbers cannot express: 86399999.6 is 0.4 ms before midnight.
    return msecOfDay / 86400000.0;
}

// Copies the bytes in memory order, so the expected arrays, lowest byte first, hold on a
// little-endian machine.
std::array<std::uint8_t, 8> BytesOf(double value) {
    std::array<std::uint8_t, 8> bytes{};
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Returns the exception's message, so one comparison checks both that the call threw and what it
// said. Another type of exception passes through and fails the test.
std::string EncodeFailure(int y, int m, int d) {
    try {
        EncodeDate(y, m, d);
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "no failure";
}

std::string TimeFailure(int h, int m, int s, int ms) {
    try {
        EncodeTime(h, m, s, ms);
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "no failure";
}

TEST(DateTime, EncodesKnownDays) {
    struct Case {
        int Year, Month, Day;
        double Serial;
    };
    // Serials can be checked by counting: 29 February 2000 is 31 + 28 days after 1 January, so
    // 730120 + 59 = 730179.
    const Case cases[] = {
        {1, 1, 1, 1},          {1, 12, 31, 365},        {2000, 1, 1, 730120}, {1996, 2, 29, 728718},
        {2000, 2, 29, 730179}, {9999, 12, 31, 3652059}, {1900, 3, 1, 693655}, {1970, 1, 1, 719163},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial)
            << c.Year << "-" << c.Month << "-" << c.Day;
}

TEST(DateTime, RejectsDatesThatDoNotExist) {
    // 1900 divides by 100 but not by 400, so it has no 29 February. The other entries lie just
    // outside a range, such as year 10000 or day 0.
    const std::array<std::array<int, 3>, 10> bad = {{{1997, 2, 29},
                                                     {1900, 2, 29},
                                                     {0, 1, 1},
                                                     {10000, 1, 1},
                                                     {2000, 0, 1},
                                                     {2000, 13, 1},
                                                     {2000, 4, 31},
                                                     {2000, 1, 0},
                                                     {-1, 1, 1},
                                                     {2000, 1, 32}}};
    for (const auto& d : bad)
        EXPECT_EQ(EncodeFailure(d[0], d[1], d[2]), "Invalid argument to date encode")
            << d[0] << "-" << d[1] << "-" << d[2];
}

TEST(DateTime, EncodesTimesAndRejectsFieldsOutOfRange) {
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0.0);
    // Exact equality is meant: the result must be the same double as the single division, not
    // merely close to it.
    EXPECT_EQ(EncodeTime(23, 59, 59, 999), 86399999 / 86400000.0);
    const std::array<std::array<int, 4>, 8> bad = {{{24, 0, 0, 0},
                                                    {0, 60, 0, 0},
                                                    {0, 0, 60, 0},
                                                    {0, 0, 0, 1000},
                                                    {-1, 0, 0, 0},
                                                    {0, -1, 0, 0},
                                                    {0, 0, -1, 0},
                                                    {0, 0, 0, -1}}};
    for (const auto& t : bad)
        EXPECT_EQ(TimeFailure(t[0], t[1], t[2], t[3]), "Invalid argument to time encode")
            << t[0] << ":" << t[1] << ":" << t[2] << "." << t[3];
}

TEST(DateTime, StoresTheSerialsOfTheListFile) {
    EXPECT_EQ(BytesOf(EncodeDate(2000, 1, 1) + EncodeTime(12, 0, 0, 0)),
              (std::array<std::uint8_t, 8>{0x00, 0x00, 0x00, 0x00, 0x11, 0x48, 0x26, 0x41}));
    // 8:30 is 8.5/24 of a day, which has no exact binary form, so the low bytes 55 55 55 also fix
    // how the sum rounds. Noon in the check above is exact.
    EXPECT_EQ(BytesOf(EncodeDate(1995, 6, 15) + EncodeTime(8, 30, 0, 0)),
              (std::array<std::uint8_t, 8>{0x55, 0x55, 0x55, 0xB5, 0x16, 0x3B, 0x26, 0x41}));
}

TEST(DateTime, EveryDayOfTheCalendarDecodesToItself) {
    // Counts the days independently of EncodeDate, so a gap or a repeat at the end of a month or
    // year shows on the first day after it.
    double expected = 1;
    for (int y = 1; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                ASSERT_EQ(EncodeDate(y, m, d), expected) << y << "-" << m << "-" << d;
                // The added 0.75 is 18:00; a decoder that rounded to the nearest day would give
                // the next date.
                ASSERT_EQ(DecodeDate(expected + 0.75), (TDate{y, m, d})) << expected;
                ++expected;
            }
    // One past 3652059, the serial of 31 December 9999, as the counter goes up after the last day
    // too.
    EXPECT_EQ(expected, 3652060);
}

TEST(DateTime, DecodesTimeOfDay) {
    EXPECT_EQ(DecodeTime(730120.5), (TTime{12, 0, 0, 0}));
    EXPECT_EQ(DecodeDate(730120.5), (TDate{2000, 1, 1}));
    const TDateTime morning = EncodeDate(1995, 6, 15) + EncodeTime(8, 30, 15, 250);
    EXPECT_EQ(DecodeTime(morning), (TTime{8, 30, 15, 250}));
    EXPECT_EQ(DecodeTime(EncodeDate(2000, 1, 1) + EncodeTime(23, 59, 59, 999)),
              (TTime{23, 59, 59, 999}));
}

TEST(DateTime, HalfAMillisecondBeforeMidnightIsTheNextDay) {
    const TDateTime day = EncodeDate(2000, 1, 1);
    const TDateTime after = day + LateInTheDay(86399999.6);
    // The rounding has to carry into the date. If only the time rolled over, the pair would read 1
    // January 00:00, a whole day early.
    EXPECT_EQ(DecodeDate(after), (TDate{2000, 1, 2}));
    EXPECT_EQ(DecodeTime(after), (TTime{0, 0, 0, 0}));
    const TDateTime before = day + LateInTheDay(86399999.4);
    EXPECT_EQ(DecodeDate(before), (TDate{2000, 1, 1}));
    EXPECT_EQ(DecodeTime(before), (TTime{23, 59, 59, 999}));
}

TEST(DateTime, SerialsBeforeDayOneHaveNoDate) {
    // A serial below 1 gives the empty TDate{}, not a date in a year 0 or before.
    for (const double serial : {0.0, 0.5, 0.99999, -0.25, -1.0, -730120.5, -1e9})
        EXPECT_EQ(DecodeDate(serial), TDate{}) << serial;
    EXPECT_EQ(DecodeDate(1.0), (TDate{1, 1, 1}));
    // Half a millisecond short of day 1 rounds into it.
    EXPECT_EQ(DecodeDate(1.0 - LateInTheDay(0.4)), (TDate{1, 1, 1}));
}

TEST(DateTime, NegativeSerialsKeepTheirTimeOfDayWithoutSign) {
    // The time comes from the size of the fraction, not from its distance to the day below: -1.75
    // gives 0.75 of a day, 18:00, and not 6:00.
    EXPECT_EQ(DecodeTime(-0.25), (TTime{6, 0, 0, 0}));
    EXPECT_EQ(DecodeTime(-1.75), (TTime{18, 0, 0, 0}));
    const TTime t = DecodeTime(-(EncodeTime(13, 14, 15, 16) + 5));
    EXPECT_EQ(t, (TTime{13, 14, 15, 16}));
}

TEST(DateTime, SerialsOutsideThirtyTwoBitDaysDecodeAsNothing) {
    // The whole days must fit a 32-bit int, and converting a double outside that range to int is
    // undefined in C++. 2147483648.0 is 2 to the 31st, the first positive value too large; a NaN
    // fails each ordered comparison, so a range test must be written to catch it.
    const double cases[] = {std::nan(""),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            1e300,
                            -1e300,
                            2147483648.0,
                            -2147483649.5,
                            std::numeric_limits<double>::max()};
    for (const double serial : cases) {
        EXPECT_EQ(DecodeDate(serial), TDate{}) << serial;
        EXPECT_EQ(DecodeTime(serial), TTime{}) << serial;
    }
}

TEST(DateTime, TheLastThirtyTwoBitDayStillDecodes) {
    const TDateTime last = 2147483647.5;
    const TDate date = DecodeDate(last);
    // The year has to be above 5 million, since 2147483647 days divided by about 365.24 is some
    // 5.88 million years.
    EXPECT_GT(date.Year, 5000000);
    EXPECT_GE(date.Month, 1);
    EXPECT_GE(date.Day, 1);
    EXPECT_EQ(DecodeTime(last), (TTime{12, 0, 0, 0}));
    EXPECT_EQ(DecodeTime(-2147483647.5), (TTime{12, 0, 0, 0}));
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(1996));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(1997));
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(1999, 4), 30);
    // A month outside 1 to 12 has 0 days, so no day number can be valid in it.
    EXPECT_EQ(DaysInMonth(1999, 0), 0);
    EXPECT_EQ(DaysInMonth(1999, 13), 0);
}

TEST(DateTime, TodayIsTheDateOfTheReadingAtMidnight) {
    TFixedClock afternoon(EncodeDate(2000, 3, 10) + EncodeTime(14, 0, 0, 0));
    EXPECT_EQ(afternoon.Today(), EncodeDate(2000, 3, 10));
    // Today() and DecodeDate agree on a reading that rounds into the next day.
    TFixedClock lastInstant(EncodeDate(2000, 3, 10) + LateInTheDay(86399999.7));
    // Cutting off the fraction would give 10 March; 0.3 ms before midnight already counts as the
    // 11th.
    EXPECT_EQ(lastInstant.Today(), EncodeDate(2000, 3, 11));
    EXPECT_EQ(DecodeDate(lastInstant.Today()), DecodeDate(lastInstant.Now()));
}

TEST(DateTime, SystemClockGivesTheLocalTimeToTheMillisecond) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may change or free the text that getenv pointed to.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ; the same call follows the restore below.
    tzset();
    timespec before{}, after{};
    clock_gettime(CLOCK_REALTIME, &before);
    const TDateTime now = TSystemClock().Now();
    clock_gettime(CLOCK_REALTIME, &after);
    // An unset TZ must be unset again and not set to "", because an empty value means UTC while an
    // unset one means the system's own zone.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // 1 January 1970 is day 719163.
    const auto serial = [](const timespec& t) {
        return 719163 + (t.tv_sec + t.tv_nsec / 1e9) / 86400.0;
    };
    // The clock keeps whole milliseconds, and each serial rounds to a double whose step near
    // day 740000 is about 10 microseconds; allow a few such steps on either side.
    const double rounding = 4 * std::numeric_limits<double>::epsilon() * serial(after);
    // The lower bound is a millisecond wider because the clock drops the part below one. The
    // rounding allowance comes to about 57 microseconds here.
    EXPECT_GE(now, serial(before) - 0.001 / 86400 - rounding);
    EXPECT_LE(now, serial(after) + rounding);
}

// Seconds are counted as the texts show them: a moment half a millisecond short of the next
// second belongs to it, as its time text does.
TEST(DateTime, SecondsAsTheTextsCountThem) {
    const TDateTime day = EncodeDate(2026, 3, 10);
    // At midnight the count is the day number times 86400.
    const std::int64_t midnight = SecondOf(day);
    EXPECT_EQ(midnight, 739685LL * 86400);
    EXPECT_EQ(SecondOf(day + EncodeTime(14, 30, 15, 999)), midnight + 52215);
    // 14:30:15 is second 52215 of the day, and .9996 rounds up to a full second, so 52216.
    EXPECT_EQ(SecondOf(day + LateInTheDay(52215999.6)), midnight + 52216);
    EXPECT_EQ(SecondOf(day - LateInTheDay(0.4)), midnight);
    // 0.6 ms before midnight rounds to 23:59:59.999, which is still the last second of the day
    // before; 0.4 ms, just above, rounds to midnight itself.
    EXPECT_EQ(SecondOf(day - LateInTheDay(0.6)), midnight - 1);
    const TDateTime start = SecondStart(midnight + 52215);
    EXPECT_EQ(DecodeTime(start), (TTime{14, 30, 15, 0}));
    EXPECT_EQ(DecodeDate(start), (TDate{2026, 3, 10}));
    EXPECT_EQ(DayOfSecond(midnight + 86399), 739685);
    EXPECT_EQ(DayOfSecond(midnight + 86400), 739686);
    EXPECT_EQ(DayOfSecond(0), 0);
    // The division rounds down, not toward zero: second -1 lies in day -1, where plain C++
    // division would give day 0. Second -86400 is the first of day -1, and -86401 the last of day
    // -2.
    EXPECT_EQ(DayOfSecond(-1), -1);
    EXPECT_EQ(DayOfSecond(-86400), -1);
    EXPECT_EQ(DayOfSecond(-86401), -2);
}

// The seconds of the epoch go on evenly across both changes of summer time, while their
// local times skip an hour in spring and show one twice in autumn.
TEST(DateTime, SystemClockTellsTheLocalTimeOfEachEpochSecond) {
    const test::TTimeZone berlin(test::BerlinZone);
    TSystemClock clock;
    // Goes through DecodeDate and DecodeTime, so the expected texts also cover the rounding of the
    // returned serial.
    const auto local = [&clock](std::int64_t second) {
        const TDateTime moment = clock.LocalTime(second);
        const TDate d = DecodeDate(moment);
        const TTime t = DecodeTime(moment);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.Year, d.Month, d.Day,
                      t.Hour, t.Min, t.Sec);
        return std::string(text);
    };
    // Berlin moves from UTC+1 to UTC+2 at this second, so one step of the count takes the local
    // time from 01:59:59 to 03:00:00.
    const std::int64_t spring = 1774746000; // 2026-03-29 01:00:00 UTC
    EXPECT_EQ(local(spring - 1), "2026-03-29 01:59:59");
    EXPECT_EQ(local(spring), "2026-03-29 03:00:00");
    const std::int64_t autumn = 1792890000; // 2026-10-25 01:00:00 UTC
    EXPECT_EQ(local(autumn - 1), "2026-10-25 02:59:59");
    // One second later on the count, yet an hour earlier on the wall clock. Local times therefore
    // cannot tell the order of two moments in this hour; epoch seconds can.
    EXPECT_EQ(local(autumn), "2026-10-25 02:00:00");
    EXPECT_EQ(local(0), "1970-01-01 01:00:00");

    // The order of the three readings matters: the two epoch seconds enclose the moment of Now().
    const std::int64_t before = clock.EpochSecond();
    const TDateTime now = clock.Now();
    const std::int64_t after = clock.EpochSecond();
    EXPECT_GE(SecondOf(now), SecondOf(clock.LocalTime(before)));
    // Late in a second, the reading rounds into the next one.
    EXPECT_LE(SecondOf(now), SecondOf(clock.LocalTime(after)) + 1);
}

// Every millisecond of a day encodes and decodes back to itself, on the first, a middle and
// the last day of the calendar (densely near midnight, sampled elsewhere).
TEST(DateTime, EveryMillisecondDecodesBackToItself) {
    // Doubles get coarser as they grow. On the last day their step is about 40 microseconds, still
    // well under the half millisecond at which decoding would slip.
    for (const int day : {1, 730120, 3652059}) {
        for (int ms = 0; ms < 86400000; ms += (ms < 2000 || ms >= 86398000) ? 1 : 997) {
            const TDateTime value =
                day + EncodeTime(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
            const TTime time = DecodeTime(value);
            ASSERT_EQ(((time.Hour * 60 + time.Min) * 60 + time.Sec) * 1000 + time.MSec, ms)
                << day << " " << ms;
            const TDate date = DecodeDate(value);
            // The date must stay on the same day up to the last millisecond, or the rounding has
            // carried too early.
            ASSERT_EQ(EncodeDate(date.Year, date.Month, date.Day), day) << day << " " << ms;
        }
    }
}

} // namespace
} // namespace furwatch
