#pragma once
// The list's birthdays as an iCalendar file (RFC 5545) for any calendar program.

#include "pettable.h"

#include <ctime>
#include <functional>
#include <string>

namespace furwatch {

/// Told of each entry that is left out because its birth date decodes to no date (or to one
/// libical cannot hold): its position in the list (from 1) and the entry.
using TLeftOutSink = std::function<void(int position, const TPet& pet)>;

/// A VCALENDAR with one all-day yearly VEVENT for each of entries 1..PetCount that the
/// reminder test tests under state.Settings (never a gone entry; a dead one unless the
/// settings skip dead pets). DTSTART is the birth date as a DATE value, in every year from 1
/// to 9999 and also when it lies in the future; a 29 February birthday recurs on February's
/// last day. SUMMARY is "NAME's birthday", DESCRIPTION names the source; both leave control
/// characters out. The UID follows from the entry itself (BirthdayUid), not its place, so
/// deleting or moving other entries keeps it. With advance reminders on and DaysBefore >= 1,
/// a display VALARM goes off DaysBefore days before. `stamp` (UTC) is the DTSTAMP of every
/// event. Returns the UTF-8 text with CRLF line ends, made with libical. Throws EOutOfMemory
/// when libical runs out of storage.
std::string BirthdayCalendar(const TState& state, std::time_t stamp, const TLeftOutSink& leftOut);

/// The UID of the event of an entry with `name` (Windows-1252) and the birth serial `birth`
/// that has `copy` entries with the same name and serial before it in the list: the birth
/// date and a hash of the serial's bits, the name and `copy`.
std::string BirthdayUid(TDateTime birth, const std::string& name, int copy);

} // namespace furwatch
