#pragma once
// The commands of the main window with their keys: the one list that the window's actions,
// its menu, the About box and the usage text all take them from.

#include <string_view>

namespace furwatch {

/// The commands of the main window.
enum class TWindowCommand {
    Add,
    Edit,
    Test,
    New,
    Open,
    Save,
    SaveAs,
    Print,
    Age,
};

/// One command of the window.
struct TWindowKey {
    TWindowCommand Id;
    /// Its name in a menu.
    std::string_view Text;
    /// The keys its action carries: Ctrl or function keys only, as Qt writes them in its
    /// portable text, apart by ", ". An Alt key stays its button's mnemonic, and Return or
    /// Enter stays the grid's, so neither is ever an action's.
    std::string_view Shortcuts;
    /// Every key that runs it, as shown to the user ("Ctrl+N, Alt+N"); empty for none.
    std::string_view Keys;
    /// What it does.
    std::string_view Command;
    /// The tooltip of its button; empty for none.
    std::string_view Tip;
};

inline constexpr TWindowKey WindowKeys[] = {
    {TWindowCommand::Add, "Add", "", "Alt+A", "Add: a new entry, in the edit dialog", ""},
    {TWindowCommand::Edit, "Edit", "", "Alt+E", "Edit the entry of the current row", ""},
    {TWindowCommand::Test, "Test", "", "Alt+T", "Test: run the reminder test", ""},
    {TWindowCommand::New, "New", "Ctrl+N", "Ctrl+N, Alt+N",
     "New: a list of one entry, after asking to save changes", "New list (Ctrl+N)"},
    {TWindowCommand::Open, "Open...", "Ctrl+O", "Ctrl+O, Alt+O",
     "Open a list file, after asking to save changes", "Open a list file (Ctrl+O)"},
    {TWindowCommand::Save, "Save", "Ctrl+S", "Ctrl+S, Alt+S",
     "Save the list, asking for a name while it has none",
     "Save the list (Ctrl+S); Save As: Ctrl+Shift+S"},
    {TWindowCommand::SaveAs, "Save As...", "Ctrl+Shift+S", "Ctrl+Shift+S",
     "Save As: save under a name chosen in the save dialog", ""},
    {TWindowCommand::Print, "Print...", "Ctrl+P", "Ctrl+P", "Print: the print preview of the list",
     ""},
    {TWindowCommand::Age, "Age", "", "Enter",
     "On a row of the grid: the age of that entry's animal", ""},
};

/// The row of `command`.
constexpr const TWindowKey& WindowKeyOf(TWindowCommand command) {
    for (const TWindowKey& key : WindowKeys) {
        if (key.Id == command)
            return key;
    }
    return WindowKeys[0];
}

} // namespace furwatch
