#include "core/datetime.h"

#include "core/error.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace furwatch {

namespace {

constexpr double MSecsPerDay = 86400000.0;
constexpr std::int64_t SecondsPerDay = 86400;
// Decoding rounds to the nearest millisecond by adding half of one first.
constexpr double HalfMSec = 1.0 / 172800000.0;

constexpr int DaysBeforeMonth[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// The day number of a rounded serial, or nothing when it is not a finite 32-bit day.
bool DayOf(double rounded, std::int64_t& day) {
    if (!std::isfinite(rounded))
        return false;
    const double whole = std::trunc(rounded);
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return false;
    day = static_cast<std::int64_t>(whole);
    return true;
}

// A leap second is shown as the last second of its minute.
TDateTime LocalFields(const std::tm& local, int msec) {
    const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, sec, msec);
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int Lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : Lengths[month];
}

TDateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        throw EConvertError("Invalid argument to date encode");
    const int y = year - 1;
    const int days =
        y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth[IsLeapYear(year)][month] + day;
    return days;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 ||
        msec >= 1000)
        throw EConvertError("Invalid argument to time encode");
    return ((hour * 60 + min) * 60000 + sec * 1000 + msec) / MSecsPerDay;
}

TDate DecodeDate(TDateTime value) {
    std::int64_t day = 0;
    if (!DayOf(value + HalfMSec, day) || day <= 0)
        return {};
    // Count whole 400-, 100-, 4- and 1-year cycles from 1 January of year 1.
    std::int64_t d = day - 1;
    std::int64_t year = 1 + d / 146097 * 400;
    d %= 146097;
    std::int64_t centuries = d / 36524;
    if (centuries == 4) // the last day of a 400-year cycle
        centuries = 3;
    d -= centuries * 36524;
    year += centuries * 100 + d / 1461 * 4;
    d %= 1461;
    std::int64_t years = d / 365;
    if (years == 4) // the last day of a leap year
        years = 3;
    d -= years * 365;
    year += years;

    TDate date;
    date.Year = static_cast<int>(year);
    const int* before = DaysBeforeMonth[IsLeapYear(date.Year)];
    int month = 12;
    while (d < before[month])
        --month;
    date.Month = month;
    date.Day = static_cast<int>(d - before[month]) + 1;
    return date;
}

TTime DecodeTime(TDateTime value) {
    std::int64_t day = 0;
    if (!DayOf(value + HalfMSec, day))
        return {};
    // Before day 0 the fraction is the time of day whatever the sign, so round the magnitude:
    // -1.25 is 06:00:00.000 and no field is ever negative.
    const double rounded = std::fabs(value) + HalfMSec;
    const auto t = static_cast<std::int64_t>((rounded - std::trunc(rounded)) * MSecsPerDay);
    TTime time;
    time.Hour = static_cast<int>(t / 60000 / 60);
    time.Min = static_cast<int>(t / 60000 % 60);
    time.Sec = static_cast<int>(t % 60000 / 1000);
    time.MSec = static_cast<int>(t % 1000);
    return time;
}

std::int64_t SecondOf(TDateTime value) {
    // Half a millisecond, in seconds.
    return static_cast<std::int64_t>(std::floor(value * SecondsPerDay + 0.0005));
}

TDateTime SecondStart(std::int64_t second) {
    return static_cast<double>(second) / SecondsPerDay;
}

std::int64_t DayOfSecond(std::int64_t second) {
    return second >= 0 ? second / SecondsPerDay : -((-second - 1) / SecondsPerDay) - 1;
}

TDateTime TClock::Today() {
    // The same rounding as DecodeDate, so Today() decodes as the date of the reading.
    return std::trunc(Now() + HalfMSec);
}

TDateTime TSystemClock::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return LocalFields(local, static_cast<int>(now.tv_nsec / 1000000));
}

std::int64_t TSystemClock::EpochSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TDateTime TSystemClock::LocalTime(std::int64_t epochSecond) {
    const auto second = static_cast<std::time_t>(epochSecond);
    std::tm local{};
    localtime_r(&second, &local);
    return LocalFields(local, 0);
}

} // namespace furwatch
