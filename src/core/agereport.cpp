#include "core/agereport.h"

#include "core/birthday.h"
#include "core/cp1252.h"

#include <cstdint>

namespace furwatch {

std::optional<std::string> AgeReport(const TPet& pet, TDateTime today) {
    // Born at any time today or later: no age to tell.
    if (!(today - pet.BirthDate > 0.0))
        return std::nullopt;
    const TDate now = DecodeDate(today);
    const TDate birth = DecodeDate(pet.BirthDate);
    // A 29 February birth counts from 28 February in a common year, the day its birthday is
    // kept, so the age reads whole years on that day.
    const int birthDay = BirthdayIn(now.Year, birth).Day;
    auto years = static_cast<std::int16_t>(now.Year - birth.Year);
    auto months = static_cast<std::int16_t>(now.Month - birth.Month);
    auto days = static_cast<std::int16_t>(now.Day - birthDay);
    // Each borrow takes the whole month before the one borrowed last, starting with the month
    // before today's.
    int borrowYear = now.Year;
    int borrowMonth = now.Month;
    while (days < 0) {
        if (--borrowMonth < 1) {
            borrowMonth = 12;
            --borrowYear;
        }
        --months;
        days = static_cast<std::int16_t>(days + DaysInMonth(borrowYear, borrowMonth));
    }
    while (months < 0) {
        --years;
        months = static_cast<std::int16_t>(months + 12);
    }
    const char* verb = " is ";
    if (pet.Actual > 1)
        verb = " are ";
    if (pet.Status == psDead)
        verb = " would have been ";
    return ShortText(pet.Name + verb + std::to_string(years) + " year(s) " +
                     std::to_string(months) + " month(s) and " + std::to_string(days) +
                     " day(s) old.");
}

} // namespace furwatch
