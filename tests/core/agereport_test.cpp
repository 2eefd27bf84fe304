/*
 * Checks the sentence AgeReport builds from a pet's birth and today's date. A small builder makes
 * the pet, and tables of birth, today and expected sentence run through one shared loop. The cases
 * cover borrowing across months, births that give no report, the choice of verb, the length limit
 * and leap-day births. Sentences are compared whole, so a change of wording breaks these tables
 * just as a change in the arithmetic does.
 */
#include "core/agereport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>

namespace furwatch {
namespace {

// The defaults describe one living pet, so the date tables get the verb "is" and need to give only
// a birth. The name is fixed because the expected sentences spell it out.
TPet Born(TDateTime birth, std::int16_t actual = 1, TPetStatus status = psAlive) {
    TPet pet;
    pet.Name = "Rex";
    pet.BirthDate = birth;
    pet.Actual = actual;
    pet.Status = status;
    return pet;
}

struct TAgeCase {
    TDateTime Birth;
    TDateTime Today;
    const char* Expected;
};

// The expected sentence goes into the failure message because all rows share one source line. An
// empty optional never equals a text, so a missing report fails its row too.
void ExpectEach(std::span<const TAgeCase> cases) {
    for (const TAgeCase& c : cases)
        EXPECT_EQ(AgeReport(Born(c.Birth), c.Today), c.Expected) << c.Expected;
}

// Days borrow the length of the month before today's, and of the one before that when one
// borrow is not enough.
TEST(AgeReport, YearsMonthsAndDaysBorrowRealMonthLengths) {
    // From 15 August 1995 to 10 March 2000, 10 - 15 is -5 days, and February's 29 make it 24. The
    // borrow leaves 3 - 8 - 1 = -6 months, 12 more make 6, and the years drop from 5 to 4.
    const TAgeCase cases[] = {
        {EncodeDate(2000, 3, 9) + EncodeTime(23, 59, 0, 0), EncodeDate(2000, 3, 10),
         "Rex is 0 year(s) 0 month(s) and 1 day(s) old."},
        // Born yesterday at 23:59, when yesterday ended a month or a year.
        {EncodeDate(2001, 1, 31) + EncodeTime(23, 59, 0, 0), EncodeDate(2001, 2, 1),
         "Rex is 0 year(s) 0 month(s) and 1 day(s) old."},
        {EncodeDate(2026, 12, 31), EncodeDate(2027, 1, 1),
         "Rex is 0 year(s) 0 month(s) and 1 day(s) old."},
        {EncodeDate(1999, 12, 31), EncodeDate(2000, 1, 1),
         "Rex is 0 year(s) 0 month(s) and 1 day(s) old."},
        {EncodeDate(2001, 2, 28), EncodeDate(2001, 3, 1),
         "Rex is 0 year(s) 0 month(s) and 1 day(s) old."},
        {EncodeDate(2001, 1, 30), EncodeDate(2001, 3, 1),
         "Rex is 0 year(s) 0 month(s) and 30 day(s) old."},
        // Two borrows: February of a leap year, then January.
        {EncodeDate(1999, 12, 31), EncodeDate(2000, 3, 1),
         "Rex is 0 year(s) 1 month(s) and 30 day(s) old."},
        {EncodeDate(1995, 8, 15), EncodeDate(2000, 3, 10),
         "Rex is 4 year(s) 6 month(s) and 24 day(s) old."},
        {EncodeDate(2000, 1, 31), EncodeDate(2001, 3, 1),
         "Rex is 1 year(s) 0 month(s) and 29 day(s) old."},
        {EncodeDate(1990, 3, 10), EncodeDate(2000, 3, 9),
         "Rex is 9 year(s) 11 month(s) and 28 day(s) old."},
        // A borrow of April's 30 days leaves none over.
        {EncodeDate(1990, 5, 31), EncodeDate(2000, 5, 1),
         "Rex is 9 year(s) 11 month(s) and 0 day(s) old."},
        {EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31),
         "Rex is 9998 year(s) 11 month(s) and 30 day(s) old."},
        // Before day 1 the birth date decodes as 0/0/0.
        {-3.0, EncodeDate(2000, 3, 10), "Rex is 2000 year(s) 3 month(s) and 10 day(s) old."},
        {0.5, EncodeDate(2000, 3, 10), "Rex is 2000 year(s) 3 month(s) and 10 day(s) old."},
    };
    ExpectEach(cases);
}

TEST(AgeReport, NothingForBirthsTodayOrLater) {
    const TDateTime today = EncodeDate(2000, 3, 10);
    // NaN is neither before nor after today, so a lone test for birth >= today would let it
    // through.
    for (const TDateTime birth :
         {today, today + EncodeTime(0, 0, 0, 1), today + 0.5, today + 400, std::nan("")})
        EXPECT_EQ(AgeReport(Born(birth), today), std::nullopt) << birth;
    // One millisecond before midnight is already yesterday, so the limit runs exactly at the start
    // of today.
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
    // Death is decided before quantity: a dead pet gets "would have been" for 5 as for 1.
    // Otherwise 2 and more take "are", while 1, 0 and negative quantities take "is".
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
    // The rest of the sentence has 42 bytes, so 240 + 42 = 282 are cut to 255 and the text ends in
    // " is 1 year(s) 0".
    pet.Name = std::string(240, 'n');
    const auto text = AgeReport(pet, EncodeDate(2000, 3, 10));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, (pet.Name + " is 1 year(s) 0 month(s) and 0 day(s) old.").substr(0, 255));
}

// A 29 February birth counts as 28 February in a common year, the day its birthday is kept.
TEST(AgeReport, TwentyNinthOfFebruaryCountsAsTheTwentyEighthInCommonYears) {
    // The birth hour must not matter: at midnight on 28 February 2027 the seventh year is already
    // full, six hours early by the clock. On 1 March 2027, 1 - 28 + 28 gives 1 day, where counting
    // from the 29th would give 0.
    const TDateTime leap = EncodeDate(2020, 2, 29) + EncodeTime(6, 0, 0, 0);
    const TAgeCase cases[] = {
        {leap, EncodeDate(2027, 2, 28), "Rex is 7 year(s) 0 month(s) and 0 day(s) old."},
        {leap, EncodeDate(2027, 3, 1), "Rex is 7 year(s) 0 month(s) and 1 day(s) old."},
        {leap, EncodeDate(2027, 2, 27), "Rex is 6 year(s) 11 month(s) and 30 day(s) old."},
        {leap, EncodeDate(2024, 2, 28), "Rex is 3 year(s) 11 month(s) and 30 day(s) old."},
        {leap, EncodeDate(2024, 2, 29), "Rex is 4 year(s) 0 month(s) and 0 day(s) old."},
        {leap, EncodeDate(2024, 3, 1), "Rex is 4 year(s) 0 month(s) and 1 day(s) old."},
        {leap, EncodeDate(2100, 2, 28), "Rex is 80 year(s) 0 month(s) and 0 day(s) old."},
        {leap, EncodeDate(2021, 1, 29), "Rex is 0 year(s) 11 month(s) and 1 day(s) old."},
    };
    ExpectEach(cases);
}

} // namespace
} // namespace furwatch
