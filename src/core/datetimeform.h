#pragma once
// The user's date and time forms, and the texts they make of a TDateTime.

#include "datetime.h"

#include <string>

namespace furwatch {

/// What the date text and the time text need of the user's settings. The defaults are the
/// program's own, used where the host has no locale.
struct TDateTimeForm {
    /// Short date pattern: "d", "dd", "m", "mm", "yy", "yyyy", "/" for the date separator;
    /// text in quotes and any other character stand for themselves.
    std::string ShortDate = "m/d/yy";
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    bool HourLeadingZero = false;
    bool Hours24 = false;
    std::string TimeAm = "AM"; ///< morning marker, used on a 12-hour clock
    std::string TimePm = "PM"; ///< afternoon marker
    friend bool operator==(const TDateTimeForm&, const TDateTimeForm&) = default;
};

/// The date in the short date form; 0/0/0 dates come out as their digits ("0/0/00").
std::string DateText(TDateTime value, const TDateTimeForm& form);

/// Hours, separator, two-digit minutes, separator, two-digit seconds; on a 12-hour clock
/// followed by a blank and the marker. Two values within one second give the same text.
std::string TimeText(TDateTime value, const TDateTimeForm& form);

} // namespace furwatch
