#pragma once
// A date and time form as one line, so that a failure shows every field of it.

#include "core/datetimeform.h"

#include <string>

namespace furwatch::test {

inline std::string FormLine(const TDateTimeForm& form) {
    return form.ShortDate + "|" + form.DateSeparator + "|" + form.TimeSeparator + "|" +
           (form.HourLeadingZero ? "0" : "-") + "|" + (form.Hours24 ? "24" : "12") + "|" +
           form.TimeAm + "|" + form.TimePm;
}

} // namespace furwatch::test
