#pragma once
// Reads the edit dialog's date and time back into a TDateTime.

#include "datetime.h"

#include <string_view>

namespace furwatch {

/// Reads "month/day/year hour:minute[:second]": blanks may stand before every number and
/// separator; a number takes a further digit only while its value is below 1000; a year of
/// 99 or less means 1900 plus it; missing seconds are 0; what follows the time is ignored.
/// The result carries no milliseconds. Throws EConvertError
/// "'<text>' is not a valid date and time" for any other text or a date or time that does
/// not exist.
TDateTime ParseDateTimeText(std::string_view text);

} // namespace furwatch
