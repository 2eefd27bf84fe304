#pragma once
// The birth date and time of an entry as a lossless text: ISO 8601 local time when that
// gives the stored serial back exactly, else the serial's eight bytes in hexadecimal.

#include "datetime.h"

#include <optional>
#include <string>
#include <string_view>

namespace furwatch {

/// "YYYY-MM-DDTHH:MM:SS.mmm" when parsing that text gives back exactly `serial` (every serial
/// the program itself stores), else "raw:" and 16 uppercase hexadecimal digits, the eight
/// bytes of the double in list-file (little-endian) order.
std::string BirthText(TDateTime serial);

/// Reads either form of BirthText. The ISO form may leave out the milliseconds or the seconds
/// and milliseconds, and must name a real date in years 1 to 9999 and a real time; the raw form
/// takes hexadecimal digits of either case. Nothing for any other text.
std::optional<TDateTime> ParseBirthText(std::string_view text);

/// ParseBirthText, and also the forms a spreadsheet writes: the date alone (midnight), a blank
/// in place of the T, and a comma as well as a point before a fraction of 1 to 3 digits.
std::optional<TDateTime> ParseBirthTextLoosely(std::string_view text);

} // namespace furwatch
