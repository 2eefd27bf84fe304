/*
 * Lays one run's requests over an options record in place, so whatever was not asked for keeps its
 * recorded value.
 */
#include "core/reminderoverrides.h"

#include "core/assertion.h"

namespace furwatch {

namespace {

std::int8_t DayCount(int days) {
    // The range keeps the cast below lossless: 127 is the most a signed byte holds.
    FURWATCH_ASSERT(days >= 1 && days <= 127, "a day count outside 1..127");
    return static_cast<std::int8_t>(days);
}

} // namespace

void ApplyOverrides(TReminderOptions& options, const TReminderOverrides& overrides) {
    if (overrides.SameDay)
        options.SameDayReminders = 1;
    if (overrides.Advance) {
        options.AdvanceReminders = 1;
        options.DaysBefore = DayCount(*overrides.Advance);
    }
    if (overrides.Belated) {
        options.BelatedReminders = 1;
        options.DaysAfter = DayCount(*overrides.Belated);
    }
    if (overrides.SkipDead)
        options.SkipDeadPets = 1;
}

} // namespace furwatch
