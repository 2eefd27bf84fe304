#pragma once
// The birthday reminder test.

#include "datetime.h"
#include "pettable.h"

#include <functional>
#include <string>

namespace furwatch {

/// Receives each message (Windows-1252, at most 255 bytes) the moment it is made, and
/// returns when the user has seen it.
using TMessageSink = std::function<void(const std::string& message)>;

/// What one message speaks of: the entry's name and the birthday it measures to (this year's,
/// next year's or last year's), with today's date as the test read it at its start.
struct TReminderSubject {
    TDate Today;
    std::string Name;
    TDate Birthday;
};

/// Receives each message with what it speaks of.
using TReminderSink =
    std::function<void(const std::string& message, const TReminderSubject& subject)>;

/// Goes once through entries 1..PetCount of `state` with the options of state.Settings and
/// hands each same-day, advance and belated message to `sink`, in order. Today's date is
/// read from `clock` once; the current moment is read anew for each comparison and count
/// that is evaluated. The advance check measures to next year's birthday once this year's
/// has passed, the belated check to last year's while this year's is still ahead; a birthday
/// outside years 1 to 9999 gives nothing. An entry born on 29 February has its birthday on
/// 28 February in a common year. An entry whose birth date lies before day 1 (month and day
/// decode as 0) has no birthday: it gives nothing and the test goes on. Throws EConvertError
/// "Invalid argument to date encode" when today's date read from `clock` has no year to form
/// a birthday in; messages already handed on stand.
void BirthdayReminders(const TState& state, TClock& clock, const TMessageSink& sink);

/// The same test, telling `sink` also what each message speaks of.
void BirthdayReminders(const TState& state, TClock& clock, const TReminderSink& sink);

} // namespace furwatch
