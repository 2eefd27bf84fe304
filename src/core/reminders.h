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

/// Goes once through entries 1..PetCount of `state` with the options of state.Settings and
/// hands each same-day, advance and belated message to `sink`, in order. Today's date is
/// read from `clock` once; the current moment is read anew for each comparison and count
/// that is evaluated. An entry born on 29 February has its anniversary on 28 February in a
/// common year; one whose birth date decodes as 0/0/0 has no birthday and gives nothing.
void BirthdayReminders(const TState& state, TClock& clock, const TMessageSink& sink);

} // namespace furwatch
