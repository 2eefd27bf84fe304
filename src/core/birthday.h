#pragma once
// The day on which a birthday is kept in a given year, shared by the reminder test, the alarm
// and the age report so that all three observe a 29 February birth alike.

#include "datetime.h"

namespace furwatch {

/// The birthday of a birth on `birth` (its month and day; its year plays no part) in `year`:
/// the same month and day, except that 29 February is kept on 28 February when `year` is a
/// common year. The result's year is `year`; a birth without a date (month 0) stays month 0
/// and day 0.
TDate BirthdayIn(int year, const TDate& birth);

} // namespace furwatch
