/*
 * Checks the texts kept beside the table, one for each row. Show replaces the list and then lets
 * the texts follow it, and Texts reads them back. A row's text depends on what it showed before,
 * so the order of the Show calls within a test matters.
 */
#include "core/pettable.h"
#include "core/statustexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace furwatch {
namespace {

/// The list holds entries with these status bytes, and the texts follow it.
void Show(TState& state, const std::vector<int>& statuses) {
    // The vector counts from 0 and the rows from 1, so statuses[0] becomes row 1. The entries must
    // be set before Follow, which reads the table and its count.
    std::vector<TPet> pets(statuses.size());
    for (std::size_t k = 0; k < statuses.size(); ++k)
        pets[k].Status = static_cast<TPetStatus>(statuses[k]);
    SetListEntries(state, std::move(pets));
    state.StatusTexts.Follow(state.Pets, state.PetCount);
}

std::vector<std::string_view> Texts(const TState& state, int rows) {
    std::vector<std::string_view> texts;
    for (int i = 1; i <= rows; ++i)
        texts.push_back(state.StatusTexts.Text(i).value_or("(none)"));
    return texts;
}

TEST(TStatusTexts, EachRowShowsTheWordOfItsEntryAndKeepsItAcrossAnOddByte) {
    TState state;
    EXPECT_EQ(state.StatusTexts.Text(1), std::nullopt);
    Show(state, {psAlive, psDead, psGone});
    EXPECT_EQ(Texts(state, 3), (std::vector<std::string_view>{"Alive", "Dead", "Gone"}));
    // Rows 1 and 2 get unknown bytes and keep Alive and Dead, row 3 changes from Gone to Alive,
    // and row 4 is new with nothing to keep.
    Show(state, {3, 0xFF, psAlive, 7});
    EXPECT_EQ(Texts(state, 4), (std::vector<std::string_view>{"Alive", "Dead", "Alive", "(none)"}));
    Show(state, {psGone, 9, 9, 9});
    EXPECT_EQ(Texts(state, 4), (std::vector<std::string_view>{"Gone", "Dead", "Alive", "(none)"}));
}

TEST(TStatusTexts, ARowRemovedByAShrinkForgetsItsText) {
    TState state;
    Show(state, {psAlive, psGone, psDead});
    Show(state, {psAlive});
    EXPECT_EQ(state.StatusTexts.Text(2), std::nullopt);
    // Rows 2 and 3 once showed Gone and Dead, but the shrink to one row dropped those, so unknown
    // bytes find nothing to keep.
    Show(state, {psAlive, 9, 9});
    EXPECT_EQ(Texts(state, 3), (std::vector<std::string_view>{"Alive", "(none)", "(none)"}));
    Show(state, {});
    Show(state, {9});
    EXPECT_EQ(state.StatusTexts.Text(1), std::nullopt);
}

TEST(TStatusTexts, RowsOutsideTheListHaveNoText) {
    TState state;
    Show(state, {psDead});
    for (const int i : {-1, 0, 2, MaxPets, MaxPets + 1})
        EXPECT_EQ(state.StatusTexts.Text(i), std::nullopt) << i;
}

} // namespace
} // namespace furwatch
