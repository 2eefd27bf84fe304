/*
 * Checks the input masks for dates and times. Apply fits a text into the mask's fixed positions,
 * Shown turns the blanks of that result into underscores, and IsComplete tells whether the
 * required digits are there. The table test passes each result of Apply on to the other two.
 */
#include "core/editmask.h"

#include <gtest/gtest.h>

namespace furwatch {
namespace {

struct Case {
    const TEditMask& Mask;
    const char* Set;
    const char* Reads;
    const char* Shows;
    bool Complete;
};

TEST(EditMask, SetTextGoesIntoSegmentsAlignedRight) {
    // Each segment fills from the right and keeps its last digits, so 123 becomes 23 and 19955
    // becomes 9955. Letters are dropped, but a typed blank holds its place, as in "7 ". A
    // two-digit year leaves the date incomplete, as does a one-digit minute the time.
    const Case cases[] = {
        {DateMask(), "7/4/1995", " 7/ 4/1995", "_7/_4/1995", true},
        {DateMask(), "12/25/1995", "12/25/1995", "12/25/1995", true},
        {DateMask(), " 7/ 4/1995", " 7/ 4/1995", "_7/_4/1995", true},
        {DateMask(), "0/0/0", " 0/ 0/   0", "_0/_0/___0", false},
        {DateMask(), "12/25/95", "12/25/  95", "12/25/__95", false},
        {DateMask(), "", "  /  /    ", "__/__/____", false},
        {DateMask(), "7/4", " 7/ 4/    ", "_7/_4/____", false},
        {DateMask(), "123/4/19955", "23/ 4/9955", "23/_4/9955", true},
        {DateMask(), "a7/_4/1995", " 7/ 4/1995", "_7/_4/1995", true},
        {DateMask(), "7 / 4/1995", "7 / 4/1995", "7_/_4/1995", true},
        {TimeMask(), "9:5:7", " 9: 5: 7", "_9:_5:_7", false},
        {TimeMask(), "14:30:0", "14:30: 0", "14:30:_0", false},
        {TimeMask(), "14:30:00", "14:30:00", "14:30:00", true},
        {TimeMask(), "9:05:07", " 9:05:07", "_9:05:07", true},
        {TimeMask(), "", "  :  :  ", "__:__:__", false},
    };
    for (const Case& c : cases) {
        const std::string reads = c.Mask.Apply(c.Set);
        EXPECT_EQ(reads, c.Reads) << c.Set;
        EXPECT_EQ(c.Mask.Shown(reads), c.Shows) << c.Set;
        EXPECT_EQ(c.Mask.IsComplete(reads), c.Complete) << c.Set;
        EXPECT_EQ(c.Mask.Apply(reads), reads) << "a read text sets back unchanged: " << c.Set;
    }
}

TEST(EditMask, DescribesItsPositions) {
    using S = TEditMask::TSlot;
    const TEditMask& time = TimeMask();
    // Stops before the slots are read if the length is wrong: three pairs of digits and two colons
    // make 8.
    ASSERT_EQ(time.Length(), 8u);
    EXPECT_EQ(time.Slot(0), S::OptionalDigit);
    EXPECT_EQ(time.Slot(1), S::RequiredDigit);
    EXPECT_EQ(time.Slot(2), S::Separator);
    EXPECT_EQ(time.SeparatorAt(2), ':');
    EXPECT_EQ(time.BlankChar(), '_');
    EXPECT_EQ(DateMask().Length(), 10u);
}

} // namespace
} // namespace furwatch
