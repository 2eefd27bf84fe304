#pragma once
// The reminders already given today, for a reminder test that runs again during the day.

#include "datetime.h"
#include "pettable.h"
#include "reminders.h"

#include <map>
#include <string>
#include <tuple>

namespace furwatch {

/// Runs the reminder test again whenever the list or its settings are read anew, handing on
/// only the messages not yet given on the same day. A message counts as given when one about
/// the same subject (an entry of that name and the birthday it measures to) was given earlier
/// that day, whatever its place in the list and whatever its count said: an advance count
/// told at exactly midnight is one more than later that day. Copies of an entry count one
/// each. A run on another day than the last forgets what was given.
class TGivenReminders {
public:
    /// Runs BirthdayReminders and hands `sink` each message not yet given today, noting it
    /// once the sink has returned. Throws what the test throws; what was given stands.
    void Run(const TState& state, TClock& clock, const TMessageSink& sink);

private:
    using TKey = std::tuple<std::string, int, int, int>;

    TDate Day;
    std::map<TKey, int> Given; ///< messages given on Day, by subject
};

} // namespace furwatch
