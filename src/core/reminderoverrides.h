#pragma once
// Reminder kinds a single run asks for on top of the options the settings record.

#include "reminderoptions.h"

#include <optional>

namespace furwatch {

/// What a command line asks for: each kind given is switched on for the run, and none is
/// switched off.
struct TReminderOverrides {
    bool SameDay = false;
    std::optional<int> Advance{}; ///< advance reminders, this many days ahead (1 to 127)
    std::optional<int> Belated{}; ///< belated reminders, this many days behind (1 to 127)
    bool SkipDead = false;
};

/// Switches on each kind `overrides` asks for, with its day count; leaves every other field
/// as it is.
void ApplyOverrides(TReminderOptions& options, const TReminderOverrides& overrides);

} // namespace furwatch
