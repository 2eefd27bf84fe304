/*
 * Turns pet entries into the cell texts of the grid and the totals under it. RowMoney works out an
 * entry's amounts in whole cents, and both RowTexts and ListTotals take them from there. The tax
 * total is therefore the sum of the rounded taxes the rows show, not a tax worked out on the
 * summed amounts.
 */
#include "core/rowtexts.h"

#include "core/money.h"

#include <utility>

namespace furwatch {

namespace {

// The quotient num / 1000 rounded to the nearest whole number, an exact half to the even
// one; symmetric about zero.
std::int64_t PerMilleRounded(std::int64_t num) {
    // Rounding works on the magnitude and puts the sign back last: 2500 stays at 2, 3500 goes up
    // to 4 and -3500 gives -4.
    const bool negative = num < 0;
    const std::int64_t magnitude = negative ? -num : num;
    std::int64_t quotient = magnitude / 1000;
    const std::int64_t remainder = magnitude % 1000;
    if (remainder > 500 || (remainder == 500 && quotient % 2 != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

} // namespace

TRowMoney RowMoney(const TPet& pet) {
    TRowMoney money;
    money.Extended = std::int64_t{pet.Price} * pet.Calc;
    // At most 32768 * 32768 * 32768 in magnitude: well inside 64 bits.
    money.Tax = PerMilleRounded(money.Extended * pet.TaxRate);
    money.Total = money.Extended + money.Tax;
    return money;
}

TRowTexts RowTexts(const TPet& pet, const TDateTimeForm& form) {
    const TRowMoney money = RowMoney(pet);
    std::optional<std::string> status;
    if (const auto word = StatusText(pet.Status))
        status.emplace(*word);
    // The order must match GridColumnNames, with the status at index StatusColumn.
    return {
        pet.Name,
        pet.Source,
        std::to_string(pet.Actual),
        std::to_string(pet.Calc),
        DateText(pet.BirthDate, form),
        TimeText(pet.BirthDate, form),
        std::move(status),
        Money(pet.Price),
        Money(money.Extended),
        Money(money.Tax),
        Money(money.Total),
    };
}

TListTotals ListTotals(const TState& state) {
    TListTotals totals;
    for (int i = 1; i <= state.PetCount; ++i) {
        const TPet& pet = state.Pets[i];
        // Entries weigh by Actual: one with Actual 3 adds 3 here and to its status count.
        totals.PetTotal += pet.Actual;
        // A status byte outside the three adds to PetTotal alone, so the A/D/G figures need not
        // add up to it.
        switch (pet.Status) {
        case psAlive:
            totals.AliveCount += pet.Actual;
            break;
        case psDead:
            totals.DeadCount += pet.Actual;
            break;
        case psGone:
            totals.GoneCount += pet.Actual;
            break;
        }
        const TRowMoney money = RowMoney(pet);
        totals.ExtendedTotal += money.Extended;
        totals.TaxTotal += money.Tax;
        totals.GrandTotal += money.Total;
    }
    totals.PetText = "Pets: " + std::to_string(totals.PetTotal) +
                     "  A/D/G: " + std::to_string(totals.AliveCount) + "/" +
                     std::to_string(totals.DeadCount) + "/" + std::to_string(totals.GoneCount);
    totals.ExtendedText = Money(totals.ExtendedTotal);
    totals.TaxText = Money(totals.TaxTotal);
    totals.GrandText = Money(totals.GrandTotal);
    return totals;
}

} // namespace furwatch
