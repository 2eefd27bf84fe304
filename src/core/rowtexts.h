#pragma once
// The texts of the pet list grid: one row per entry and the totals under it.

#include "datetimeform.h"
#include "pet.h"
#include "pettable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace furwatch {

inline constexpr int GridColumns = 11;

/// The names of the grid's columns, in their order: the heads of the printed list and the
/// columns' names for assistive tools (the grid's own header band shows none).
inline constexpr std::array<std::string_view, GridColumns> GridColumnNames = {
    "Name",   "Source", "Actual",   "Calc", "Birth date", "Birth time",
    "Status", "Price",  "Extended", "Tax",  "Total"};

/// The column of the status texts.
inline constexpr int StatusColumn = 6;

/// The eleven cell texts of an entry. The status column is empty (nullopt) for a status byte that
/// is none of the three: the grid cell then keeps what it held.
using TRowTexts = std::array<std::optional<std::string>, GridColumns>;

/// Money values of one entry, in cents. Computed in 64 bits so no file value wraps.
struct TRowMoney {
    std::int64_t Extended = 0; ///< Price x Calc
    std::int64_t Tax = 0;      ///< Extended x TaxRate / 1000, rounded half to even
    std::int64_t Total = 0;    ///< Extended + Tax
};

TRowMoney RowMoney(const TPet& pet);
TRowTexts RowTexts(const TPet& pet, const TDateTimeForm& form);

struct TListTotals {
    // Sums are kept in 64 bits so that no list the editor can make shows a wrapped total.
    std::int64_t PetTotal = 0;
    std::int64_t AliveCount = 0;
    std::int64_t DeadCount = 0;
    std::int64_t GoneCount = 0;
    std::int64_t ExtendedTotal = 0;
    std::int64_t TaxTotal = 0;
    std::int64_t GrandTotal = 0;
    std::string PetText;      ///< "Pets: 9  A/D/G: 3/2/4"
    std::string ExtendedText; ///< Money of ExtendedTotal
    std::string TaxText;      ///< Money of TaxTotal
    std::string GrandText;    ///< Money of GrandTotal
};

/// Totals over entries 1..PetCount.
TListTotals ListTotals(const TState& state);

} // namespace furwatch
