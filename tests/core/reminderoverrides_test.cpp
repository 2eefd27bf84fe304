/*
 * Checks how ApplyOverrides merges requested reminder overrides into recorded options. The table
 * rows start from one shared baseline and compare the whole struct, so a field changed by mistake
 * fails just like a missing change; a second test starts from options that are already on.
 */
#include "core/reminderoverrides.h"

#include <gtest/gtest.h>

namespace furwatch {
namespace {

// Positional: DaysBefore, DaysAfter, TimeAlarm, SkipDeadPets, TestOnLoad, AdvanceReminders,
// BelatedReminders, SameDayReminders.
constexpr TReminderOptions Recorded{5, -3, 2, 0, 7, 0, 0, 0};

TEST(ApplyOverrides, SwitchesOnWhatIsAskedForAndLeavesTheRest) {
    const struct {
        const char* Name;
        TReminderOverrides Overrides;
        TReminderOptions Expected;
    } cases[] = {
        {"nothing asked", {}, Recorded},
        {"same day", {.SameDay = true}, {5, -3, 2, 0, 7, 0, 0, 1}},
        {"advance", {.Advance = 12}, {12, -3, 2, 0, 7, 1, 0, 0}},
        {"belated", {.Belated = 127}, {5, 127, 2, 0, 7, 0, 1, 0}},
        {"skip dead", {.SkipDead = true}, {5, -3, 2, 1, 7, 0, 0, 0}},
        {"all four",
         {.SameDay = true, .Advance = 1, .Belated = 2, .SkipDead = true},
         {1, 2, 2, 1, 7, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        TReminderOptions options = Recorded;
        ApplyOverrides(options, c.Overrides);
        EXPECT_EQ(options, c.Expected) << c.Name;
    }
}

TEST(ApplyOverrides, NeverSwitchesAKindOff) {
    // Switch bytes can be on without being 1, as 0xFF, 4 and 9 are here, and the empty call must
    // not normalise them. Asking for same day and skip dead then turns 9 and 3 into 1.
    TReminderOptions options{5, -3, 2, 3, 7, 0xFF, 4, 9};
    const TReminderOptions before = options;
    ApplyOverrides(options, {});
    EXPECT_EQ(options, before);
    ApplyOverrides(options, {.SameDay = true, .SkipDead = true});
    EXPECT_EQ(options, (TReminderOptions{5, -3, 2, 1, 7, 0xFF, 4, 1}));
}

} // namespace
} // namespace furwatch
