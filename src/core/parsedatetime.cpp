/*
 * Parses a date and then a time from one text with a single TReader, whose position moves on as
 * each number and separator is taken. ReadDate must run before ReadTime, which goes on where the
 * date ended. If either returns false, ParseDateTimeText throws.
 */
#include "core/parsedatetime.h"

#include "core/cp1252.h"
#include "core/digits.h"
#include "core/error.h"

#include <cstddef>
#include <string>

namespace furwatch {

namespace {

class TReader {
public:
    explicit TReader(std::string_view text) : Text(text) {}

    void SkipBlanks() {
        while (Pos < Text.size() && Text[Pos] == ' ')
            ++Pos;
    }

    // Stops once the value reaches 1000, which also keeps it from overflowing: "12345" gives 1234
    // and leaves the 5 for the next read. Leading zeros do not count towards that, so "00012" is
    // 12.
    bool Number(int& value) {
        SkipBlanks();
        if (Pos >= Text.size() || !IsDigit(Text[Pos]))
            return false;
        value = 0;
        do {
            value = value * 10 + (Text[Pos++] - '0');
        } while (value < 1000 && Pos < Text.size() && IsDigit(Text[Pos]));
        return true;
    }

    bool Follows(char separator) const {
        std::size_t at = Pos;
        while (at < Text.size() && Text[at] == ' ')
            ++at;
        return at < Text.size() && Text[at] == separator;
    }

    bool Separator(char separator) {
        if (!Follows(separator))
            return false;
        SkipBlanks();
        ++Pos;
        return true;
    }

private:
    std::string_view Text;
    std::size_t Pos = 0;
};

bool ReadDate(TReader& reader, TDateTime& day) {
    int month = 0, dayOfMonth = 0, year = 0;
    if (!reader.Number(month) || !reader.Separator('/') || !reader.Number(dayOfMonth) ||
        !reader.Separator('/') || !reader.Number(year))
        return false;
    if (year <= 99)
        year += 1900;
    // The month is checked before DaysInMonth is asked, so that call only sees a month from 1 to
    // 12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1 ||
        dayOfMonth > DaysInMonth(year, month))
        return false;
    day = EncodeDate(year, month, dayOfMonth);
    return true;
}

bool ReadTime(TReader& reader, TDateTime& time) {
    int hour = 0, minute = 0, second = 0;
    if (!reader.Number(hour) || !reader.Separator(':') || !reader.Number(minute))
        return false;
    // A colon here commits to seconds: "10:30" passes, "10:30:" fails.
    if (reader.Follows(':') && (!reader.Separator(':') || !reader.Number(second)))
        return false;
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    // A fraction of a day: 6:00 is 21600 / 86400 = 0.25.
    time = (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

} // namespace

TDateTime ParseDateTimeText(std::string_view text) {
    TReader reader(text);
    TDateTime day = 0;
    TDateTime time = 0;
    if (!ReadDate(reader, day) || !ReadTime(reader, time))
        throw EConvertError(ShortText("'" + std::string(text) + "' is not a valid date and time"));
    return day + time;
}

} // namespace furwatch
