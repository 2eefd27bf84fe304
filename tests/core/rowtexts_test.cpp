/*
 * Checks the display texts built for a list of pets. RowTexts turns one entry into eleven column
 * strings, with date and time shaped by the form passed in, and ListTotals sums the entries up to
 * PetCount into headcounts and money totals. Amounts are in cents and tax rates in tenths of a
 * percent. Tax is rounded per row, and the totals add those rounded figures, so the footer agrees
 * with the rows.
 */
#include "core/rowtexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace furwatch {
namespace {

TPet Entry(std::int16_t price, std::int16_t calc, std::int16_t rate) {
    TPet pet;
    pet.Name = "Rex";
    pet.Actual = 1;
    pet.Calc = calc;
    pet.Price = price;
    pet.TaxRate = rate;
    return pet;
}

// Slots are numbered from 1, hence the offset. Slots beyond the new count keep what an earlier
// Fill left there; the lower PetCount alone takes them off the list.
void Fill(TState& state, const std::vector<TPet>& entries) {
    for (std::size_t k = 0; k < entries.size(); ++k)
        state.Pets.Give(static_cast<int>(k) + 1) = entries[k];
    state.PetCount = static_cast<std::int16_t>(entries.size());
}

TPet Animals(std::int16_t actual, TPetStatus status) {
    TPet pet = Entry(0, 0, 0);
    pet.Actual = actual;
    pet.Status = status;
    return pet;
}

TEST(RowTexts, TheFirstNewEntry) {
    TPet pet;
    pet.Name = "New";
    pet.Source = "Wuffle's Pets";
    pet.Status = psAlive;
    pet.BirthDate = EncodeDate(2000, 3, 10) + EncodeTime(14, 30, 15, 0);
    pet.Actual = 1;
    pet.Calc = 1;
    pet.Price = 150;
    pet.TaxRate = 55;
    const TRowTexts expected = {"New",   "Wuffle's Pets", "1",     "1",     "3/10/00", "2:30:15 PM",
                                "Alive", "$1.50",         "$1.50", "$0.08", "$1.58"};
    EXPECT_EQ(RowTexts(pet, TDateTimeForm{}), expected);

    TState state;
    Fill(state, {pet});
    const TListTotals totals = ListTotals(state);
    EXPECT_EQ(totals.PetText, "Pets: 1  A/D/G: 1/0/0");
    EXPECT_EQ(totals.ExtendedText, "$1.50");
    EXPECT_EQ(totals.TaxText, "$0.08");
    EXPECT_EQ(totals.GrandText, "$1.58");
}

TEST(RowTexts, MoneyColumnsAndTheTaxRounding) {
    struct Case {
        std::int16_t Price, Calc, Rate;
        const char *Extended, *Tax, *Total;
    };
    // Tax is Price x Calc x Rate / 1000, rounded half to even: 150 x 55 / 1000 = 8.25 gives 8
    // cents. It is taken on the extended amount, not per animal: three at 100 are taxed on 300,
    // where 16.5 gives 16, while 6 cents each would make 18. Negative halves go to the even
    // neighbour too, -2.5 to -2. The largest products need more than 32 bits.
    const Case cases[] = {
        {15000, 3, 55, "$450.00", "$24.75", "$474.75"}, // above 32767 cents, shown in full
        {150, 1, 55, "$1.50", "$0.08", "$1.58"},        // 8.25
        {100, 1, 55, "$1.00", "$0.06", "$1.06"},        // 5.5 to even 6
        {300, 1, 55, "$3.00", "$0.16", "$3.16"},        // 16.5 to even 16
        {100, 3, 55, "$3.00", "$0.16", "$3.16"},
        {500, 1, 1, "$5.00", "$0.00", "$5.00"},    // 0.5 to even 0
        {1500, 1, 1, "$15.00", "$0.02", "$15.02"}, // 1.5 to even 2
        {2500, 1, 1, "$25.00", "$0.02", "$25.02"}, // 2.5 to even 2
        {123, 7, 85, "$8.61", "$0.73", "$9.34"},   // 73.185
        {150, 1, 0, "$1.50", "$0.00", "$1.50"},
        {150, 0, 55, "$0.00", "$0.00", "$0.00"},
        // Values only a foreign file can hold: symmetric rounding, no wrap.
        {-100, 1, 55, "-$1.00", "-$0.06", "-$1.06"},
        {-300, 1, 55, "-$3.00", "-$0.16", "-$3.16"},
        {2500, -1, 1, "-$25.00", "-$0.02", "-$25.02"},
        {1500, 1, -1, "$15.00", "-$0.02", "$14.98"},
        {32767, 32767, 1000, "$10736762.89", "$10736762.89", "$21473525.78"},
        {32767, 32767, 32767, "$10736762.89", "$351811509.62", "$362548272.51"},
        {32767, -32768, 1001, "-$10737090.56", "-$10747827.65", "-$21484918.21"},
        {-32768, 32767, -32768, "-$10737090.56", "$351832983.47", "$341095892.91"},
    };
    for (const Case& c : cases) {
        const TRowTexts texts = RowTexts(Entry(c.Price, c.Calc, c.Rate), TDateTimeForm{});
        const std::string label = std::to_string(c.Price) + " x " + std::to_string(c.Calc) +
                                  " at " + std::to_string(c.Rate);
        EXPECT_EQ(texts[8], c.Extended) << label;
        EXPECT_EQ(texts[9], c.Tax) << label;
        EXPECT_EQ(texts[10], c.Total) << label;
    }
}

TEST(RowTexts, QuantitiesStatusAndDateTimeColumns) {
    TPet pet = Entry(-5, 2, 55);
    pet.Name = "  spaced  ";
    pet.Source = "";
    pet.Actual = -3;
    pet.Calc = 0;
    pet.BirthDate = EncodeDate(1995, 8, 15) + EncodeTime(7, 5, 9, 0);
    TDateTimeForm gb;
    gb.ShortDate = "dd/mm/yyyy";
    gb.HourLeadingZero = true;
    gb.Hours24 = true;
    TRowTexts texts = RowTexts(pet, gb);
    EXPECT_EQ(texts[0], "  spaced  ");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(texts[2], "-3");
    EXPECT_EQ(texts[3], "0");
    EXPECT_EQ(texts[4], "15/08/1995");
    EXPECT_EQ(texts[5], "07:05:09");
    EXPECT_EQ(texts[7], "-$0.05");

    // The status column is optional: a byte outside the three known values gives no text at all,
    // which is not the same as an empty string.
    const std::pair<std::uint8_t, std::optional<std::string>> statuses[] = {
        {0, "Alive"}, {1, "Dead"}, {2, "Gone"}, {3, std::nullopt}, {255, std::nullopt}};
    for (const auto& [byte, text] : statuses) {
        pet.Status = static_cast<TPetStatus>(byte);
        EXPECT_EQ(RowTexts(pet, gb)[6], text) << int{byte};
    }
}

TEST(ListTotals, AnEmptyTable) {
    const TState state;
    const TListTotals totals = ListTotals(state);
    EXPECT_EQ(totals.PetText, "Pets: 0  A/D/G: 0/0/0");
    EXPECT_EQ(totals.ExtendedText, "$0.00");
    EXPECT_EQ(totals.TaxText, "$0.00");
    EXPECT_EQ(totals.GrandText, "$0.00");
}

TEST(ListTotals, CountsAnimalsByStatus) {
    TState state;
    // The counts add up Actual, not rows. The entry with status 3 adds its 5 animals to the total
    // but to none of the three groups, so 14 exceeds 3 + 2 + 4 = 9.
    Fill(state, {Animals(3, psAlive), Animals(2, psDead), Animals(4, psGone),
                 Animals(5, static_cast<TPetStatus>(3))});
    // A slot above PetCount is no part of the list.
    state.Pets.Give(5) = Animals(100, psAlive);
    const TListTotals totals = ListTotals(state);
    EXPECT_EQ(totals.PetText, "Pets: 14  A/D/G: 3/2/4");
    EXPECT_EQ(totals.PetTotal, 14);
    EXPECT_EQ(totals.AliveCount, 3);
    EXPECT_EQ(totals.DeadCount, 2);
    EXPECT_EQ(totals.GoneCount, 4);

    Fill(state, {Animals(-2, psAlive), Animals(1, psDead)});
    EXPECT_EQ(ListTotals(state).PetText, "Pets: -1  A/D/G: -2/1/0");
}

TEST(ListTotals, TaxTotalIsTheSumOfRoundedRowTaxes) {
    TState state;
    // The two rows of 500 each owe 0.5 cent, rounded to 0, and the third owes 8.25, rounded to 8,
    // which makes 8. Rounding only the sum of 9.25 would show 9 and disagree with the rows.
    Fill(state, {Entry(500, 1, 1), Entry(500, 1, 1), Entry(150, 1, 55)});
    const TListTotals totals = ListTotals(state);
    EXPECT_EQ(totals.ExtendedText, "$11.50");
    EXPECT_EQ(totals.TaxText, "$0.08");
    EXPECT_EQ(totals.GrandText, "$11.58");
    EXPECT_EQ(totals.GrandTotal, totals.ExtendedTotal + totals.TaxTotal);
}

TEST(ListTotals, LargeListsDoNotWrap) {
    TState state;
    // Four times 10000 exceeds what the 16-bit Actual can hold, so the sum needs a wider type.
    Fill(state, std::vector<TPet>(4, Animals(10000, psAlive)));
    EXPECT_EQ(ListTotals(state).PetText, "Pets: 40000  A/D/G: 40000/0/0");

    // A full table at the largest price and quantity, where rate 1000 makes the tax equal to the
    // extended amount; the totals in cents go far beyond 32 bits.
    Fill(state, std::vector<TPet>(MaxPets, Entry(32767, 32767, 1000)));
    const TListTotals totals = ListTotals(state);
    EXPECT_EQ(totals.ExtendedText, "$2147352578.00");
    EXPECT_EQ(totals.TaxText, "$2147352578.00");
    EXPECT_EQ(totals.GrandText, "$4294705156.00");
}

} // namespace
} // namespace furwatch
