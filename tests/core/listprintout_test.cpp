/*
 * Checks that the printed list shows the status texts that the state remembers for its rows.
 */
#include "core/listprintout.h"
#include "core/statustexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace furwatch {
namespace {

std::vector<std::string> PrintedStatuses(const TState& state) {
    std::vector<std::string> statuses;
    for (const auto& row : ListPrintout(state, TDateTimeForm{}, TDateTime(46000.0)).Rows)
        statuses.push_back(row[StatusColumn]);
    return statuses;
}

// The printout says what the grid says, the remembered text of an odd status byte included.
TEST(ListPrintout, AnOddStatusPrintsAsItsRowShowsIt) {
    std::vector<TPet> pets(3);
    pets[0].Status = psDead;
    pets[1].Status = psGone;
    pets[2].Status = static_cast<TPetStatus>(9);
    TState state;
    SetListEntries(state, pets);
    // Has to run after each change of the list and before printing, so that the remembered texts
    // match the entries.
    state.StatusTexts.Follow(state.Pets, state.PetCount);
    EXPECT_EQ(PrintedStatuses(state), (std::vector<std::string>{"Dead", "Gone", ""}));

    pets[0].Status = static_cast<TPetStatus>(7);
    SetListEntries(state, pets);
    state.StatusTexts.Follow(state.Pets, state.PetCount);
    // Status 7 has no text of its own, so row 1 keeps the Dead it showed before, while row 3 held
    // 9 from the start and stays empty.
    EXPECT_EQ(PrintedStatuses(state), (std::vector<std::string>{"Dead", "Gone", ""}));
}

} // namespace
} // namespace furwatch
