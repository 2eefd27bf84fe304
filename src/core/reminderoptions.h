#pragma once
// The reminder options: what the reminder test and the alarm look for.

#include <cstdint>

namespace furwatch {

/// The eight option fields of the settings record, one byte each. The options page, the
/// settings and the command line hand them on whole, so that a field added here cannot be
/// left out of a copy.
struct TReminderOptions {
    std::int8_t DaysBefore = 0;
    std::int8_t DaysAfter = 0;
    // Switches are bytes: any nonzero value is on, and a value read is written back as is.
    std::uint8_t TimeAlarm = 0;
    std::uint8_t SkipDeadPets = 0;
    std::uint8_t TestOnLoad = 0;
    std::uint8_t AdvanceReminders = 0;
    std::uint8_t BelatedReminders = 0;
    std::uint8_t SameDayReminders = 0;
    friend bool operator==(const TReminderOptions&, const TReminderOptions&) = default;
};

} // namespace furwatch
