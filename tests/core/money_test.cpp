/*
 * Checks the text forms of amounts in cents and of rates in tenths of a percent, in both
 * directions. One table of values drives the tests of writing, of negative values and of reading
 * back; two further tables hold texts that the readers take or refuse. The writers put a sign
 * before negative values while the readers refuse signs, so only values from zero up can make the
 * round trip.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace furwatch {
namespace {

struct Case {
    std::int64_t Input;
    const char* Money;
    const char* Taxes; ///< nullptr where the input is no 16-bit rate
};

// Both columns show the same digits with the point in another place: 12345 is $123.45 as cents and
// 1234.5% as tenths of a percent.
const Case Cases[] = {
    {0, "$0.00", "0.0%"},
    {1, "$0.01", "0.1%"},
    {5, "$0.05", "0.5%"},
    {9, "$0.09", "0.9%"},
    {10, "$0.10", "1.0%"},
    {55, "$0.55", "5.5%"},
    {99, "$0.99", "9.9%"},
    {100, "$1.00", "10.0%"},
    {150, "$1.50", "15.0%"},
    {999, "$9.99", "99.9%"},
    {1000, "$10.00", "100.0%"},
    {1001, "$10.01", "100.1%"},
    {12345, "$123.45", "1234.5%"},
    {32767, "$327.67", "3276.7%"},
    {100000, "$1000.00", nullptr},
    {1000000, "$10000.00", nullptr},
    {2147483647, "$21474836.47", nullptr},
    {4000000000, "$40000000.00", nullptr},
};

TEST(Money, FormatsCentsAndTenthsOfAPercent) {
    for (const Case& c : Cases) {
        EXPECT_EQ(Money(c.Input), c.Money) << c.Input;
        if (c.Taxes) {
            EXPECT_EQ(Taxes(static_cast<std::int16_t>(c.Input)), c.Taxes) << c.Input;
        }
    }
}

TEST(Money, NegativeValuesCarryASignBeforeTheirMagnitude) {
    for (const Case& c : Cases) {
        // Zero has no negative: -0 is 0 and is written without a sign.
        if (c.Input == 0)
            continue;
        EXPECT_EQ(Money(-c.Input), std::string("-") + c.Money) << c.Input;
        if (c.Taxes) {
            EXPECT_EQ(Taxes(static_cast<std::int16_t>(-c.Input)), std::string("-") + c.Taxes)
                << c.Input;
        }
    }
}

TEST(Money, ExtremesOfTheirTypesDoNotFail) {
    EXPECT_EQ(Money(std::numeric_limits<std::int64_t>::max()), "$92233720368547758.07");
    // The magnitude of the smallest value is one more than the largest int64 holds, so negating it
    // in that type would overflow.
    EXPECT_EQ(Money(std::numeric_limits<std::int64_t>::min()), "-$92233720368547758.08");
    EXPECT_EQ(Taxes(std::numeric_limits<std::int16_t>::min()), "-3276.8%");
    EXPECT_EQ(Money(-2147483648LL), "-$21474836.48");
}

TEST(Money, ReadsBackWhatItWrites) {
    for (const Case& c : Cases) {
        // MoneyFromText stops at 2147483647 cents; 4000000000 can be written but not read back.
        if (c.Input <= std::numeric_limits<std::int32_t>::max()) {
            EXPECT_EQ(MoneyFromText(c.Money), c.Input) << c.Money;
        }
        if (c.Taxes) {
            EXPECT_EQ(TaxesFromText(c.Taxes), c.Input) << c.Taxes;
        }
    }
}

struct ReadCase {
    const char* Text;
    // Cents or tenths of a percent, and nothing where the text must be refused. 32 bits hold the
    // results of both readers.
    std::optional<std::int32_t> Value;
};

TEST(Money, ReadsDollarTextsWithOrWithoutTheSymbol) {
    // A single decimal counts tens of cents, so 2.5 is 250. A point needs digits on both sides,
    // with at most two after it, and blanks are dropped only at the ends.
    const ReadCase cases[] = {
        {"$2.50", 250},
        {"2.50", 250},
        {"2.5", 250},
        {"$2", 200},
        {"2", 200},
        {"0", 0},
        {"$0.05", 5},
        {"007.10", 710},
        {"  $1.50  ", 150},
        {"$21474836.47", 2147483647},
        {"$21474836.48", std::nullopt}, // past 32 bits
        {"99999999999999999999", std::nullopt},
        {"2.505", std::nullopt},
        {"2.", std::nullopt},
        {".50", std::nullopt},
        {"-$1.50", std::nullopt},
        {"-1.50", std::nullopt},
        {"+1", std::nullopt},
        {"$ 1.50", std::nullopt},
        {"1 .50", std::nullopt},
        {"1,50", std::nullopt},
        {"2.50$", std::nullopt},
        {"$$2", std::nullopt},
        {"$1.5%", std::nullopt},
        {"$", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(MoneyFromText(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(Money, ReadsRateTextsWithOrWithoutTheSymbol) {
    // At most one decimal here: 7 is 70 tenths, and 5.55% is refused rather than rounded.
    const ReadCase cases[] = {
        {"5.5%", 55},
        {"5.5", 55},
        {"7%", 70},
        {"7", 70},
        {"0.0%", 0},
        {" 100.0% ", 1000},
        {"3276.7%", 32767},
        {"3276.8%", std::nullopt}, // past 16 bits
        {"5.55%", std::nullopt},
        {"5.%", std::nullopt},
        {".5%", std::nullopt},
        {"-5.5%", std::nullopt},
        {"5 %", std::nullopt},
        {"5.5%%", std::nullopt},
        {"%5.5", std::nullopt},
        {"$5.5", std::nullopt},
        {"5,5", std::nullopt},
        {"%", std::nullopt},
        {"", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        const std::optional<std::int16_t> tenths = TaxesFromText(c.Text);
        EXPECT_EQ(tenths ? std::optional<std::int32_t>(*tenths) : std::nullopt, c.Value)
            << '"' << c.Text << '"';
    }
}

} // namespace
} // namespace furwatch
