/*
 * Builds the printout in one pass: the heading and totals first, then a row for each pet from
 * RowTexts.
 */
#include "core/listprintout.h"

namespace furwatch {

TListPrintout ListPrintout(const TState& state, const TDateTimeForm& form, TDateTime today) {
    TListPrintout printout{.FileName = state.Settings.FileName,
                           .Date = DateText(today, form),
                           .Rows = {},
                           .Totals = ListTotals(state)};
    printout.Rows.reserve(static_cast<std::size_t>(state.PetCount));
    // Entries are numbered from 1, so slot 0 of Pets is not read.
    for (int i = 1; i <= state.PetCount; ++i) {
        const TRowTexts texts = RowTexts(state.Pets[i], form);
        auto& row = printout.Rows.emplace_back();
        for (std::size_t c = 0; c < texts.size(); ++c)
            row[c] = texts[c].value_or(std::string());
        // A status without a text of its own falls back to the one kept for entry i, else stays
        // empty.
        if (!texts[StatusColumn])
            row[StatusColumn] = state.StatusTexts.Text(i).value_or(std::string_view());
    }
    return printout;
}

} // namespace furwatch
