/*
 * Checks how a TDateTimeForm turns a moment into date and time texts. DateText follows the
 * ShortDate pattern and puts DateSeparator in place of each unquoted slash; TimeText uses the
 * separator, leading-zero, 12 or 24 hour and AM/PM settings. The helper functions build the forms
 * that the tables run through. Both functions work on the decoded fields, so serials without a
 * date and moments that round over midnight are tested too.
 */
#include "core/datetimeform.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace furwatch {
namespace {

using test::At;

TDateTimeForm UsLike() {
    return TDateTimeForm{};
}

TDateTimeForm GbLike() {
    TDateTimeForm form;
    form.ShortDate = "dd/mm/yyyy";
    form.HourLeadingZero = true;
    form.Hours24 = true;
    return form;
}

TDateTimeForm GermanLike() {
    TDateTimeForm form;
    form.ShortDate = "dd/mm/yy";
    // The pattern keeps its slashes; the dots in 15.08.99 come from this separator.
    form.DateSeparator = ".";
    form.HourLeadingZero = true;
    form.Hours24 = true;
    return form;
}

TDateTimeForm NoMarkers() {
    TDateTimeForm form;
    form.TimeAm = "";
    form.TimePm = "";
    return form;
}

TEST(DateTimeForm, DefaultsAreTheProgramsOwn) {
    // UsLike returns this same default form, and the other helpers change only some fields of it,
    // so a changed default would alter their texts as well.
    const TDateTimeForm form;
    EXPECT_EQ(form.ShortDate, "m/d/yy");
    EXPECT_EQ(form.DateSeparator, "/");
    EXPECT_EQ(form.TimeSeparator, ":");
    EXPECT_FALSE(form.HourLeadingZero);
    EXPECT_FALSE(form.Hours24);
    EXPECT_EQ(form.TimeAm, "AM");
    EXPECT_EQ(form.TimePm, "PM");
}

TEST(DateTimeForm, TextsInEachForm) {
    struct Case {
        const char* Label;
        TDateTimeForm Form;
        TDateTime Value;
        const char* Date;
        const char* Time;
    };
    // On the 12-hour clock hour 0 shows as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM.
    // Milliseconds are cut off, so 23:59:59.999 still reads 11:59:59. With empty markers the blank
    // before them stays, which is why those texts end in a space.
    const Case cases[] = {
        {"us noon", UsLike(), At(2000, 1, 1, 12, 0, 0), "1/1/00", "12:00:00 PM"},
        {"us midnight", UsLike(), At(2000, 3, 10, 0, 5, 9), "3/10/00", "12:05:09 AM"},
        {"us afternoon", UsLike(), At(1995, 12, 25, 13, 0, 0), "12/25/95", "1:00:00 PM"},
        {"us last second", UsLike(), At(2009, 6, 7, 23, 59, 59, 999), "6/7/09", "11:59:59 PM"},
        {"gb morning", GbLike(), At(2000, 3, 10, 0, 5, 9), "10/03/2000", "00:05:09"},
        {"gb afternoon", GbLike(), At(2000, 3, 10, 13, 0, 0), "10/03/2000", "13:00:00"},
        {"german", GermanLike(), At(1999, 8, 15, 7, 8, 9), "15.08.99", "07:08:09"},
        {"no markers am", NoMarkers(), At(2000, 3, 10, 2, 30, 15), "3/10/00", "2:30:15 "},
        {"no markers pm", NoMarkers(), At(2000, 3, 10, 14, 30, 15), "3/10/00", "2:30:15 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateText(c.Value, c.Form), c.Date) << c.Label;
        EXPECT_EQ(TimeText(c.Value, c.Form), c.Time) << c.Label;
    }
}

TEST(DateTimeForm, TwelveHourClockWithLeadingZeroAndOwnMarkers) {
    TDateTimeForm form;
    form.HourLeadingZero = true;
    form.TimeSeparator = ".";
    form.TimeAm = "vorm.";
    form.TimePm = "nachm.";
    EXPECT_EQ(TimeText(At(2000, 1, 1, 9, 5, 0), form), "09.05.00 vorm.");
    // The 12-hour rule comes before the padding, so midnight is 12 and not 00 even with a leading
    // zero.
    EXPECT_EQ(TimeText(At(2000, 1, 1, 0, 0, 0), form), "12.00.00 vorm.");
    EXPECT_EQ(TimeText(At(2000, 1, 1, 12, 0, 0), form), "12.00.00 nachm.");
    EXPECT_EQ(TimeText(At(2000, 1, 1, 11, 59, 59), form), "11.59.59 vorm.");
}

TEST(DateTimeForm, PatternLiteralsAndQuotedText) {
    TDateTimeForm form;
    // Differs from the slash, so the results show which slashes were replaced and which were
    // copied.
    form.DateSeparator = "-";
    const TDateTime value = At(2000, 3, 7, 12, 0, 0);
    struct Case {
        const char* Pattern;
        const char* Text;
    };
    // A run of letters is taken from the left in the longest field that fits. On 7 March, ddd
    // splits into dd and d, giving 07 and 7, so "077". In yyy the yy gives 00, and the y left over
    // is copied as a letter.
    const Case cases[] = {
        {"yyyy/mm/dd", "2000-03-07"},
        {"d.m.yyyy", "7.3.2000"},
        {"yyyy'/'mm", "2000/03"},  // a quoted slash is no separator
        {"\"day\" d", "day 7"},    // quoted letters are no fields
        {"d of m", "7 of 3"},      // unquoted letters other than d, m, y stand as they are
        {"ddd mmm", "077 033"},    // runs longer than two split into fields
        {"y yyy", "y 00y"},        // a lone y is no field
        {"yyyy'open", "2000open"}, // an open quote runs to the end
        {"", ""},
    };
    for (const Case& c : cases) {
        form.ShortDate = c.Pattern;
        EXPECT_EQ(DateText(value, form), c.Text) << c.Pattern;
    }
}

TEST(DateTimeForm, ValuesWithoutADateGiveZeroDigits) {
    // Year, month and day are all 0 in these cases, and the pattern still sets the width, so yy
    // gives 00 and yyyy gives 0000.
    EXPECT_EQ(DateText(-1.0, UsLike()), "0/0/00");
    EXPECT_EQ(DateText(0.5, GbLike()), "00/00/0000");
    // The time survives where the date does not: half a day is noon. At 1e300 both are lost, and
    // hour 0 shows as 12 AM.
    EXPECT_EQ(TimeText(0.5, GbLike()), "12:00:00");
    EXPECT_EQ(DateText(1e300, UsLike()), "0/0/00");
    EXPECT_EQ(TimeText(1e300, UsLike()), "12:00:00 AM");
}

TEST(DateTimeForm, OneSecondGivesOneTextAndRoundingCrossesMidnight) {
    const TDateTimeForm form;
    EXPECT_EQ(TimeText(At(2000, 3, 10, 14, 30, 15, 0), form),
              TimeText(At(2000, 3, 10, 14, 30, 15, 999), form));
    EXPECT_NE(TimeText(At(2000, 3, 10, 14, 30, 15, 999), form),
              TimeText(At(2000, 3, 10, 14, 30, 16, 0), form));
    // 0.3 ms before midnight. Date and time must move on together, or the text would name a moment
    // a day off.
    const TDateTime lastInstant = EncodeDate(2000, 3, 10) + 86399999.7 / 86400000.0;
    EXPECT_EQ(DateText(lastInstant, form), "3/11/00");
    EXPECT_EQ(TimeText(lastInstant, form), "12:00:00 AM");
}

} // namespace
} // namespace furwatch
