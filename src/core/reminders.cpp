#include "core/reminders.h"

#include "core/cp1252.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace furwatch {

namespace {

// Truncation toward zero into 32 bits; a clock value no day can have saturates instead of
// being undefined.
std::int64_t Whole(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double Low = std::numeric_limits<std::int32_t>::min();
    constexpr double High = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(std::trunc(value < Low ? Low : value > High ? High : value));
}

std::string DayMessage(std::int64_t count, const char* when, const std::string& name) {
    return ShortText("It is " + std::to_string(count) + " day(s) " + when + name + "'s birthday.");
}

} // namespace

void BirthdayReminders(const TState& state, TClock& clock, const TMessageSink& sink) {
    const TSettings& settings = state.Settings;
    const TDate today = DecodeDate(clock.Now());
    const int count = state.PetCount;
    for (int i = 1; i <= count; ++i) {
        const TPet& pet = state.Pets[i];
        if (pet.Status == psGone || (pet.Status == psDead && settings.SkipDeadPets))
            continue;
        const TDate birth = DecodeDate(pet.BirthDate);
        if (birth.Month == 0) // born before day 1: no birthday to remind of
            continue;
        // A 29 February birthday is kept on the 28th in a common year.
        int day = birth.Day;
        if (birth.Month == 2 && day == 29 && !IsLeapYear(today.Year))
            day = 28;

        if (settings.SameDayReminders && day == today.Day && birth.Month == today.Month)
            sink(ShortText("Today is " + pet.Name + "'s birthday!"));

        const TDateTime anniversary = EncodeDate(today.Year, birth.Month, day);
        const std::int64_t anniversaryDay = Whole(anniversary);

        // Each comparison and count reads the clock anew, as a box held open may have let the
        // day change; one that short-circuiting skips reads nothing.
        if (settings.AdvanceReminders && anniversaryDay > Whole(clock.Now()) &&
            settings.DaysBefore >= anniversaryDay - Whole(clock.Now()))
            sink(DayMessage(Whole(anniversary - clock.Now()) + 1, "before ", pet.Name));

        if (settings.BelatedReminders && anniversaryDay < Whole(clock.Now()) &&
            settings.DaysAfter >= Whole(clock.Now()) - anniversaryDay)
            sink(DayMessage(Whole(clock.Now() - anniversary), "after ", pet.Name));
    }
}

} // namespace furwatch
