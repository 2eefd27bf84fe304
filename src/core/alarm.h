#pragma once
// The birth-second alarm of the clock.

#include "datetime.h"
#include "datetimeform.h"
#include "pettable.h"

#include <optional>
#include <string>
#include <vector>

namespace furwatch {

/// "HAPPY BIRTHDAY " + name with a..z in capitals + "!!", cut to 255 bytes.
std::string AlarmMessage(const std::string& name);

/// The greetings a tick at `tick` shows, in index order: nothing while
/// state.Settings.TimeAlarm is off; otherwise every entry whose birth time text equals the
/// tick's, whose birthday is the tick's month and day, and not named exactly "New". A birth on
/// 29 February has its birthday on 28 February when the tick's year is a common year.
std::vector<std::string> AlarmGreetings(const TState& state, TDateTime tick,
                                        const TDateTimeForm& form);

/// The start of the first whole second after the one `after` lies in and before the one
/// `before` lies in where a tick gets greetings from AlarmGreetings; nothing when no second
/// in between does. Seconds are those of the time text (half a millisecond is added first).
/// The search goes day by day, so the span is best kept to a few days.
std::optional<TDateTime> NextAlarmSecond(const TState& state, TDateTime after, TDateTime before,
                                         const TDateTimeForm& form);

} // namespace furwatch
