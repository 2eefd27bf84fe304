#include "core/agereport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace furwatch {
namespace {

TPet Born(TDateTime birth, std::int16_t actual = 1, TPetStatus status = psAlive) {
    TPet pet;
    pet.Name = "Rex";
    pet.BirthDate = birth;
    pet.Actual = actual;
    pet.Status = status;
    return pet;
}

TEST(AgeReport, YearsMonthsAndDaysWithThirtyDayBorrows) {
    struct Case {
        TDateTime Birth;
        TDateTime Today;
        const char* Expected;
    };
    const Case cases[] = {
        {EncodeDate(2000, 3, 9) + EncodeTime(23, 59, 0, 0), EncodeDate(2000, 3, 10),
         "Rex is 0 year(s) 0 month(s) and 1 day(s) old."},
        {EncodeDate(2000, 1, 31), EncodeDate(2001, 3, 1),
         "Rex is 1 year(s) 1 month(s) and 0 day(s) old."},
        {EncodeDate(1995, 8, 15), EncodeDate(2000, 3, 10),
         "Rex is 4 year(s) 6 month(s) and 25 day(s) old."},
        {EncodeDate(1990, 3, 10), EncodeDate(2000, 3, 9),
         "Rex is 9 year(s) 11 month(s) and 29 day(s) old."},
        // One day old by the calendar, but the 30-day borrow of a 31-day month leaves none.
        {EncodeDate(1999, 12, 31), EncodeDate(2000, 1, 1),
         "Rex is 0 year(s) 0 month(s) and 0 day(s) old."},
        {EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31),
         "Rex is 9998 year(s) 11 month(s) and 30 day(s) old."},
        // Before day 1 the birth date decodes as 0/0/0.
        {-3.0, EncodeDate(2000, 3, 10), "Rex is 2000 year(s) 3 month(s) and 10 day(s) old."},
        {0.5, EncodeDate(2000, 3, 10), "Rex is 2000 year(s) 3 month(s) and 10 day(s) old."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgeReport(Born(c.Birth), c.Today), c.Expected) << c.Expected;
}

TEST(AgeReport, NothingForBirthsTodayOrLater) {
    const TDateTime today = EncodeDate(2000, 3, 10);
    for (const TDateTime birth :
         {today, today + EncodeTime(0, 0, 0, 1), today + 0.5, today + 400, std::nan("")})
        EXPECT_EQ(AgeReport(Born(birth), today), std::nullopt) << birth;
    EXPECT_NE(AgeReport(Born(today - EncodeTime(0, 0, 0, 1)), today), std::nullopt);
}

TEST(AgeReport, TheVerbFollowsQuantityAndDeath) {
    const TDateTime birth = EncodeDate(1999, 3, 10);
    const TDateTime today = EncodeDate(2000, 3, 10);
    struct Case {
        std::int16_t Actual;
        TPetStatus Status;
        const char* Verb;
    };
    const Case cases[] = {
        {1, psAlive, " is "},
        {0, psAlive, " is "},
        {-4, psAlive, " is "},
        {2, psAlive, " are "},
        {5, psDead, " would have been "},
        {1, psDead, " would have been "},
        {1, psGone, " is "},
        {3, psGone, " are "},
        {3, static_cast<TPetStatus>(7), " are "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgeReport(Born(birth, c.Actual, c.Status), today),
                  std::string("Rex") + c.Verb + "1 year(s) 0 month(s) and 0 day(s) old.")
            << c.Actual << " " << int{c.Status};
}

TEST(AgeReport, LongMessagesAreCutTo255Bytes) {
    TPet pet = Born(EncodeDate(1999, 3, 10));
    pet.Name = std::string(240, 'n');
    const auto text = AgeReport(pet, EncodeDate(2000, 3, 10));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, (pet.Name + " is 1 year(s) 0 month(s) and 0 day(s) old.").substr(0, 255));
}

// The age report has no 29 February mend: the plain differences and the 30-day borrow.
TEST(AgeReport, TwentyNinthOfFebruaryFollowsTheRuleAsItStands) {
    const TPet leap = Born(EncodeDate(1996, 2, 29) + EncodeTime(6, 0, 0, 0));
    EXPECT_EQ(AgeReport(leap, EncodeDate(2001, 2, 28)),
              "Rex is 4 year(s) 11 month(s) and 29 day(s) old.");
    EXPECT_EQ(AgeReport(leap, EncodeDate(2001, 3, 1)),
              "Rex is 5 year(s) 0 month(s) and 2 day(s) old.");
    EXPECT_EQ(AgeReport(leap, EncodeDate(2000, 2, 29)),
              "Rex is 4 year(s) 0 month(s) and 0 day(s) old.");
}

} // namespace
} // namespace furwatch
