/*
 * Turns a TDateTime into the date and time texts a user sees. Both functions decode the value
 * first, so they share the half-millisecond rounding of DecodeDate and DecodeTime. DateText then
 * walks the user's pattern once from left to right, while TimeText has a fixed order of fields.
 */
#include "core/datetimeform.h"

#include "core/digits.h"

#include <cstddef>

namespace furwatch {

namespace {

std::string Padded(long long value, std::size_t width) {
    return ZeroPadded(std::to_string(value), width);
}

// Length of the run of `c` at `pos`.
std::size_t RunAt(const std::string& text, std::size_t pos, char c) {
    std::size_t end = pos;
    while (end < text.size() && text[end] == c)
        ++end;
    return end - pos;
}

} // namespace

std::string DateText(TDateTime value, const TDateTimeForm& form) {
    const TDate date = DecodeDate(value);
    const std::string& pattern = form.ShortDate;
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            // A quote that never closes takes the rest of the pattern as plain text.
            const std::size_t end = close == std::string::npos ? pattern.size() : close;
            text.append(pattern, i + 1, end - i - 1);
            i = end == pattern.size() ? end : end + 1;
        } else if (c == 'd' || c == 'm') {
            const int field = c == 'd' ? date.Day : date.Month;
            // A longer run is used up two letters at a time: "ddd" on the 7th gives "07" and then
            // "7", so "077".
            const bool two = RunAt(pattern, i, c) >= 2;
            text += Padded(field, two ? 2 : 1);
            i += two ? 2 : 1;
        } else if (c == 'y' && RunAt(pattern, i, 'y') >= 4) {
            text += Padded(date.Year, 4);
            i += 4;
        } else if (c == 'y' && RunAt(pattern, i, 'y') >= 2) {
            // "yyy" lands here too and leaves one y, which is copied as it stands: 1995 gives
            // "95y".
            text += Padded(date.Year % 100, 2);
            i += 2;
        } else if (c == '/') {
            text += form.DateSeparator;
            ++i;
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

std::string TimeText(TDateTime value, const TDateTimeForm& form) {
    const TTime time = DecodeTime(value);
    int hour = time.Hour;
    if (!form.Hours24) {
        // Hours 0 and 12 both become 0 here and show as 12. The marker goes by the decoded hour
        // instead, which keeps midnight and noon apart.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    std::string text = Padded(hour, form.HourLeadingZero ? 2 : 1);
    text += form.TimeSeparator;
    text += Padded(time.Min, 2);
    text += form.TimeSeparator;
    text += Padded(time.Sec, 2);
    if (!form.Hours24) {
        // The blank stays even before an empty marker.
        text += ' ';
        text += time.Hour < 12 ? form.TimeAm : form.TimePm;
    }
    return text;
}

} // namespace furwatch
