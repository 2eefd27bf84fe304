#include "core/reminders.h"

#include "core/birthday.h"
#include "core/cp1252.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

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

// A birthday at midnight; nothing in a year outside 1 to 9999, where no date exists.
std::optional<TDateTime> MidnightOf(const TDate& birthday) {
    if (birthday.Year < 1 || birthday.Year > 9999)
        return std::nullopt;
    return EncodeDate(birthday.Year, birthday.Month, birthday.Day);
}

} // namespace

void BirthdayReminders(const TState& state, TClock& clock, const TMessageSink& sink) {
    BirthdayReminders(state, clock, [&sink](const std::string& message, const TReminderSubject&) {
        sink(message);
    });
}

void BirthdayReminders(const TState& state, TClock& clock, const TReminderSink& sink) {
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
        const TDate kept = BirthdayIn(today.Year, birth);

        const auto tell = [&](const std::string& message, const TDate& birthday) {
            sink(message, TReminderSubject{today, pet.Name, birthday});
        };

        if (settings.SameDayReminders && kept.Day == today.Day && kept.Month == today.Month)
            tell(ShortText("Today is " + pet.Name + "'s birthday!"), kept);

        // Formed for every tested entry that has a birthday, also with both switches off.
        const TDateTime thisYear = EncodeDate(kept.Year, kept.Month, kept.Day);
        // Which side of step 1's date this year's birthday lies on picks the year of the next
        // and of the last birthday, without reading the clock again.
        const bool passed = std::tie(kept.Month, kept.Day) < std::tie(today.Month, today.Day);
        const bool ahead = std::tie(kept.Month, kept.Day) > std::tie(today.Month, today.Day);

        // Each comparison and count reads the clock anew, as a box held open may have let the
        // day change; one that short-circuiting skips reads nothing.
        if (settings.AdvanceReminders) {
            const TDate birthday = passed ? BirthdayIn(today.Year + 1, birth) : kept;
            if (const auto next = passed ? MidnightOf(birthday) : std::optional(thisYear)) {
                const std::int64_t day = Whole(*next);
                if (day > Whole(clock.Now()) && settings.DaysBefore >= day - Whole(clock.Now()))
                    tell(DayMessage(Whole(*next - clock.Now()) + 1, "before ", pet.Name), birthday);
            }
        }
        if (settings.BelatedReminders) {
            const TDate birthday = ahead ? BirthdayIn(today.Year - 1, birth) : kept;
            if (const auto last = ahead ? MidnightOf(birthday) : std::optional(thisYear)) {
                const std::int64_t day = Whole(*last);
                if (day < Whole(clock.Now()) && settings.DaysAfter >= Whole(clock.Now()) - day)
                    tell(DayMessage(Whole(clock.Now() - *last), "after ", pet.Name), birthday);
            }
        }
    }
}

} // namespace furwatch
