#pragma once
// What a printed stock list holds: every text of the grid, whole, with a heading and totals.

#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/pettable.h"
#include "core/rowtexts.h"

#include <array>
#include <string>
#include <vector>

namespace furwatch {

/// The texts of a printed list, in Windows-1252 as the grid's.
struct TListPrintout {
    std::string FileName; ///< the list's file name, as the title shows it
    std::string Date;     ///< today, in the short date form
    /// One row per entry: the grid's eleven texts; for a status byte that is none of the
    /// three, the status its grid row shows (empty when the row never showed one).
    std::vector<std::array<std::string, GridColumns>> Rows;
    TListTotals Totals; ///< the status line's
};

/// The printout of entries 1..PetCount of `state` on the day of `today`.
TListPrintout ListPrintout(const TState& state, const TDateTimeForm& form, TDateTime today);

} // namespace furwatch
