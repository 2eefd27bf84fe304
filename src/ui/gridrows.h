#pragma once
// The rows of the pet list grid: row 0 is the header band, and row i shows entry i.

#include <optional>

namespace furwatch {

/// The header band while the grid has one, an ordinary blank row once an empty list has been
/// shown; never an entry.
inline constexpr int HeaderRow = 0;

/// The grid's rows for a list of `count` entries: the header band and one row per entry.
constexpr int GridRowCount(int count) {
    return HeaderRow + 1 + count;
}

/// The row that shows entry i.
constexpr int RowOfEntry(int i) {
    return HeaderRow + i;
}

/// The entry that `row` shows in a list of `count` entries; none for the header band and for
/// a row beyond the list.
constexpr std::optional<int> EntryOfRow(int row, int count) {
    const int entry = row - HeaderRow;
    if (entry < 1 || entry > count)
        return std::nullopt;
    return entry;
}

} // namespace furwatch
