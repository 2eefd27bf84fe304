/*
 * Checks that a moment held as a TDateTime turns into text and back without losing a bit.
 * BirthText writes an ISO date and time to the millisecond where that text gives the same double
 * again, and otherwise "raw:" with the eight bytes in hex. ParseBirthText reads both forms and
 * returns an empty optional for text it rejects. The tests send values through the pair in a
 * circle, first chosen ones and then 20000 random ones.
 */
#include "core/birthtext.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace furwatch {
namespace {

using test::At;

// Compares doubles by bit pattern, because == calls -0.0 equal to 0.0 and a NaN unequal to itself.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(BirthText, WritesIsoWhereItGivesTheSerialBackAndRawBytesElsewhere) {
    struct Case {
        TDateTime Serial;
        const char* Text;
    };
    // The raw digits are the double's bytes with the lowest first: -3.0 is C008000000000000 as a
    // number, so its text ends in 08C0.
    const Case cases[] = {
        {730120.5, "2000-01-01T12:00:00.000"},
        {At(1995, 6, 15, 8, 30), "1995-06-15T08:30:00.000"}, // bytes 55 55 55 B5 16 3B 26 41
        {At(1, 1, 1), "0001-01-01T00:00:00.000"},
        {At(9999, 12, 31, 23, 59, 59, 999), "9999-12-31T23:59:59.999"},
        {At(2000, 2, 29, 0, 0, 0, 1), "2000-02-29T00:00:00.001"},
        // The file-order bytes of the examples above, for serials no ISO text gives back.
        {0.0, "raw:0000000000000000"},
        {-0.0, "raw:0000000000000080"},
        {-3.0, "raw:00000000000008C0"},
        {3652060.0, "raw:00000000EEDC4B41"},       // 1 January 10000
        {730120.5 + 1e-9, "raw:0900000011482641"}, // finer than a millisecond
        {std::numeric_limits<double>::infinity(), "raw:000000000000F07F"},
        {std::bit_cast<double>(std::uint64_t{0x7FF4000000000001}), "raw:010000000000F47F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BirthText(c.Serial), c.Text) << c.Serial;
        const std::optional<TDateTime> back = ParseBirthText(c.Text);
        // Stops the test here on a rejected text, since the next line dereferences the optional.
        ASSERT_TRUE(back) << c.Text;
        EXPECT_EQ(Bits(*back), Bits(c.Serial)) << c.Text;
    }
    // Less than half a millisecond before midnight decodes as the next day, which is not it.
    EXPECT_TRUE(BirthText(At(2000, 1, 1) + (86399999.6 / 86400000.0)).starts_with("raw:"));
}

TEST(BirthText, ReadsShorterIsoFormsAndEitherCaseOfHex) {
    EXPECT_EQ(ParseBirthText("2000-01-01T12:00"), 730120.5);
    EXPECT_EQ(ParseBirthText("2000-01-01T12:00:00"), 730120.5);
    EXPECT_EQ(ParseBirthText("1995-06-15T08:30:07.250"), At(1995, 6, 15, 8, 30, 7, 250));
    // The two fallbacks differ, so the comparison cannot pass when both texts are rejected.
    EXPECT_EQ(ParseBirthText("raw:55555555b53b2641").value_or(0),
              ParseBirthText("raw:55555555B53B2641").value_or(1));
}

TEST(BirthText, RejectsWhatIsNoDateTimeAsExported) {
    // The shape is strict: fixed digit counts, a capital T, either no fraction or exactly three
    // digits, no zone letter and no blanks around it. Raw text needs the lower-case prefix and
    // exactly 16 hex digits, so 14 and 18 both fail.
    for (const char* text : {"",
                             "2000-01-01",
                             "2000-01-01 12:00:00",
                             "2000-01-01t12:00",
                             "2000-02-30T00:00",
                             "1999-02-29T00:00",
                             "0000-01-01T00:00",
                             "2000-13-01T00:00",
                             "2000-01-01T24:00",
                             "2000-01-01T12:60",
                             "2000-01-01T12:00:60",
                             "2000-01-01T12:00:00.5",
                             "2000-01-01T12:00:00.0000",
                             "2000-01-01T12:00:00,000",
                             "+200-01-01T12:00",
                             "2000-1-01T12:00:00",
                             "2000-01-01T12:00:00.000Z",
                             "raw:",
                             "raw:00000000000000",
                             "raw:000000000000000000",
                             "raw:000000000000000G",
                             "RAW:0000000000000000",
                             " 2000-01-01T12:00"})
        EXPECT_FALSE(ParseBirthText(text)) << text;
}

TEST(BirthText, EverySerialSurvivesItsText) {
    std::mt19937_64 random(16);
    std::uniform_int_distribution<int> day(1, 3652059);
    std::uniform_int_distribution<int> msec(0, 86399999);
    for (int k = 0; k < 20000; ++k) {
        // Odd rounds take any 64 random bits as a double, NaNs and infinities among them; even
        // rounds build a whole millisecond on a day of years 1 to 9999.
        const TDateTime serial =
            k % 2 ? std::bit_cast<double>(random()) : day(random) + msec(random) / 86400000.0;
        const std::string text = BirthText(serial);
        if (k % 2 == 0) {
            EXPECT_FALSE(text.starts_with("raw:")) << text; // every program-made moment
        }
        const std::optional<TDateTime> back = ParseBirthText(text);
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(Bits(*back), Bits(serial)) << text;
    }
}

} // namespace
} // namespace furwatch
