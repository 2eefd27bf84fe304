#pragma once
// furwatch-cli calendar: the birthdays as an iCalendar file.

#include "cli/commands.h"

namespace furwatch::cli {

/// Prints the BirthdayCalendar of --settings/LIST (chosen as `list` chooses them), stamped
/// with the moment of ctx.Clock; names each entry left out on ctx.Err.
void CalendarCommand(const TRunContext& ctx);

} // namespace furwatch::cli
