/*
 * Checks how a text of month, day, year and time of day becomes a date serial or fails with
 * EConvertError. A table pairs each text with the moment it stands for, or with nothing; the test
 * turns that moment into a serial of its own and compares the two exactly. Two more tests look at
 * the message of a failure and at decoding a result back into its parts.
 */
#include "core/parsedatetime.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace furwatch {
namespace {

struct Moment {
    int Year, Month, Day, Hour, Min, Sec;
};

struct Case {
    const char* Text;
    std::optional<Moment> Expected; ///< nothing where the text must fail
};

// A year below 100 gets 1900 added however it is padded, so 0095 is 1995 while 100 stays 100.
// Seconds may be left out, but a colon after the minutes calls for a number. In 19951:2:3 the year
// stops at 1995, which is no longer below 1000, and the next 1 is the hour; 19955 12:00:00 fails
// because 5 becomes the hour and no colon follows it.
const Case Cases[] = {
    // Dates, each with a valid time.
    {" 2/29/1996 12:00:00", Moment{1996, 2, 29, 12, 0, 0}},
    {" 2/29/1995 12:00:00", std::nullopt},
    {" 2/29/1900 12:00:00", std::nullopt},
    {" 2/29/2000 12:00:00", Moment{2000, 2, 29, 12, 0, 0}},
    {"13/ 1/1995 12:00:00", std::nullopt},
    {" 4/31/1995 12:00:00", std::nullopt},
    {" 0/ 1/1995 12:00:00", std::nullopt},
    {" 1/ 0/1995 12:00:00", std::nullopt},
    {"12/25/  95 12:00:00", Moment{1995, 12, 25, 12, 0, 0}},
    {"12/25/0095 12:00:00", Moment{1995, 12, 25, 12, 0, 0}},
    {"12/25/  99 12:00:00", Moment{1999, 12, 25, 12, 0, 0}},
    {" 1/ 1/   0 12:00:00", Moment{1900, 1, 1, 12, 0, 0}},
    {" 1/ 1/ 100 12:00:00", Moment{100, 1, 1, 12, 0, 0}},
    {" 1/ 1/   1 0:0:0", Moment{1901, 1, 1, 0, 0, 0}},
    {"12/31/9999 23:59:59", Moment{9999, 12, 31, 23, 59, 59}},
    {" 0/ 0/   0  0: 0: 0", std::nullopt},
    {"  /  /     0: 0: 0", std::nullopt},
    {" 1/ 1/2000   :  :  ", std::nullopt},
    // Times.
    {" 1/ 1/2000 23:59:59", Moment{2000, 1, 1, 23, 59, 59}},
    {" 1/ 1/2000 24:00:00", std::nullopt},
    {" 1/ 1/2000 12:60:00", std::nullopt},
    {" 1/ 1/2000 12:00:60", std::nullopt},
    {" 1/ 1/2000 12:30:  ", std::nullopt},
    {" 1/ 1/2000  9: 5: 7", Moment{2000, 1, 1, 9, 5, 7}},
    {" 1/ 1/2000 12:30", Moment{2000, 1, 1, 12, 30, 0}},
    {" 1/ 1/2000 12:30 :5", Moment{2000, 1, 1, 12, 30, 5}},
    {" 1/ 1/2000 12:30:", std::nullopt},
    {" 1/ 1/2000 12", std::nullopt},
    {" 1/ 1/2000 12:", std::nullopt},
    {" 1/ 1/2000", std::nullopt},
    {" 1/ 1/2000 ", std::nullopt},
    {"", std::nullopt},
    // Nothing after the time is looked at.
    {" 1/ 1/2000 12:30:00xyz", Moment{2000, 1, 1, 12, 30, 0}},
    {" 1/ 1/2000 12:30 abc", Moment{2000, 1, 1, 12, 30, 0}},
    {" 1/ 1/2000 12:30:00.750", Moment{2000, 1, 1, 12, 30, 0}},
    // A number takes a further digit only while it is below 1000.
    {" 1/ 1/19951:2:3", Moment{1995, 1, 1, 1, 2, 3}},
    {" 1/ 1/19955 12:00:00", std::nullopt},
    {" 1/ 1/10000 12:00:00", std::nullopt},
    {"0001/0001/2000 0012:0030:0059", Moment{2000, 1, 1, 12, 30, 59}},
    // Blanks are spaces only; separators are fixed.
    {" 1/ 1/2000\t12:00:00", std::nullopt},
    {" 1- 1-2000 12:00:00", std::nullopt},
    {" 1/ 1/2000 12.00.00", std::nullopt},
    {"   1  /  1  /  2000     12  :  0  :  0", Moment{2000, 1, 1, 12, 0, 0}},
    {"+1/ 1/2000 12:00:00", std::nullopt},
};

TDateTime Serial(const Moment& m) {
    // Dividing by 86400.0 keeps the fraction: 12:00:00 is 43200 / 86400.0 = 0.5. The results are
    // compared as doubles without a tolerance, so the parser has to arrive at the same value.
    return EncodeDate(m.Year, m.Month, m.Day) + (m.Hour * 3600 + m.Min * 60 + m.Sec) / 86400.0;
}

TEST(ParseDateTimeText, ReadsOrRejectsEachText) {
    for (const Case& c : Cases) {
        if (c.Expected) {
            EXPECT_EQ(ParseDateTimeText(c.Text), Serial(*c.Expected)) << '"' << c.Text << '"';
        } else {
            EXPECT_THROW(ParseDateTimeText(c.Text), EConvertError) << '"' << c.Text << '"';
        }
    }
}

TEST(ParseDateTimeText, FailureNamesTheText) {
    try {
        ParseDateTimeText(" 2/29/1995 12:00:00");
        FAIL() << "no failure";
    } catch (const EConvertError& e) {
        // The text is quoted as it was given, with its leading blank.
        EXPECT_STREQ(e.what(), "' 2/29/1995 12:00:00' is not a valid date and time");
    }
}

TEST(ParseDateTimeText, ResultHasWholeSeconds) {
    const TDateTime value = ParseDateTimeText(" 6/15/1995  8:30: 0");
    const TTime time = DecodeTime(value);
    // 8:30 is 30600 / 86400 of a day, which a double cannot hold exactly; decoding must still give
    // 0 milliseconds and not fall to 8:29:59.999.
    EXPECT_EQ(time, (TTime{8, 30, 0, 0}));
    EXPECT_EQ(DecodeDate(value), (TDate{1995, 6, 15}));
}

} // namespace
} // namespace furwatch
