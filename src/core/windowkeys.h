#pragma once
// The keys of the main window with what each does: the one list that the usage text, and
// whatever else shows the keys, takes them from.

#include <string_view>

namespace furwatch {

/// One row of the window's keys.
struct TWindowKey {
    /// The keys as Qt writes them in its portable text ("Ctrl+Shift+S"), apart by ", ".
    std::string_view Keys;
    /// What they do.
    std::string_view Command;
};

/// The keys of the main window: the buttons' Alt keys, the Ctrl keys beside them, and Enter
/// on the grid.
inline constexpr TWindowKey WindowKeys[] = {
    {"Alt+A", "Add: a new entry, in the edit dialog"},
    {"Alt+E", "Edit the entry of the current row"},
    {"Alt+T", "Test: run the reminder test"},
    {"Ctrl+N, Alt+N", "New: a list of one entry, after asking to save changes"},
    {"Ctrl+O, Alt+O", "Open a list file, after asking to save changes"},
    {"Ctrl+S, Alt+S", "Save the list, asking for a name while it has none"},
    {"Ctrl+Shift+S", "Save As: save under a name chosen in the save dialog"},
    {"Ctrl+P", "Print: the print preview of the list"},
    {"Enter", "On a row of the grid: the age of that entry's animal"},
};

} // namespace furwatch
