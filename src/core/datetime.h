#pragma once
// TDateTime: a day number plus the fraction of the day, so that
// 1 January of year 1 is day 1 (proleptic Gregorian).

#include <cstdint>

namespace furwatch {

using TDateTime = double;

struct TDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    friend bool operator==(const TDate&, const TDate&) = default;
};

struct TTime {
    int Hour = 0;
    int Min = 0;
    int Sec = 0;
    int MSec = 0;
    friend bool operator==(const TTime&, const TTime&) = default;
};

bool IsLeapYear(int year);
/// Days in the month; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

/// Throws EConvertError "Invalid argument to date encode" for a date outside
/// 1/1/1 .. 12/31/9999 or one that does not exist.
TDateTime EncodeDate(int year, int month, int day);
/// Throws EConvertError "Invalid argument to time encode" unless every field is in range.
TDateTime EncodeTime(int hour, int min, int sec, int msec);

/// The date of a serial, after adding half a millisecond; 0/0/0 for a day number of 0 or
/// less and for a serial that is NaN, infinite or whose day number does not fit 32 bits.
TDate DecodeDate(TDateTime value);
/// The time of day of a serial, after adding half a millisecond; 00:00:00.000 where
/// DecodeDate gives 0/0/0 for a serial that is not a finite 32-bit day.
TTime DecodeTime(TDateTime value);

/// Whole seconds since day 0 began, after adding half a millisecond as the decoding does, so
/// that all moments of one second share a date and a time text. For a finite value whose day
/// number fits 32 bits.
std::int64_t SecondOf(TDateTime value);
/// The moment at which a second as SecondOf counts them begins.
TDateTime SecondStart(std::int64_t second);
/// The day number of a second as SecondOf counts them.
std::int64_t DayOfSecond(std::int64_t second);

/// Source of the current local date and time. Replaceable so that every computation
/// that depends on the moment can be tested.
class TClock {
public:
    virtual ~TClock() = default;
    /// The current local date and time of day.
    virtual TDateTime Now() = 0;
    /// The current local date at midnight (one reading of the clock).
    TDateTime Today();
};

/// A clock that also counts the seconds since 1970-01-01 00:00:00 UTC, which go on evenly
/// where the local time skips or repeats an hour, and tells the local time of any of them:
/// what planning ahead across a change of summer time needs.
class TZonedClock : public TClock {
public:
    /// The current second since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t EpochSecond() = 0;
    /// The local date and time at which that second begins, by the zone in force now.
    virtual TDateTime LocalTime(std::int64_t epochSecond) = 0;
};

/// The host's local time, in the C library's time zone (TZ, else /etc/localtime).
class TSystemClock final : public TZonedClock {
public:
    TDateTime Now() override;
    std::int64_t EpochSecond() override;
    TDateTime LocalTime(std::int64_t epochSecond) override;
};

/// A clock that stands still at one moment.
class TFixedClock final : public TClock {
public:
    explicit TFixedClock(TDateTime moment) : Moment(moment) {}
    TDateTime Now() override { return Moment; }
    TDateTime Moment;
};

} // namespace furwatch
