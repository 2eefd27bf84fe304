/*
 * Carries a birth's month and day into another year, adjusting only 29 February.
 */
#include "core/birthday.h"

namespace furwatch {

TDate BirthdayIn(int year, const TDate& birth) {
    TDate day{year, birth.Month, birth.Day};
    if (birth.Month == 2 && birth.Day == 29 && !IsLeapYear(year))
        day.Day = 28;
    return day;
}

} // namespace furwatch
