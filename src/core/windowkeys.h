#pragma once
// The commands of the main window with their keys: the one list that the window's actions,
// its menu, the About box and the usage text all take them from.

#include <cstddef>
#include <iterator>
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
    Delete,
    Undo,
    Redo,
    Find,
    FindNext,
    ImportCsv,
    ExportCsv,
    About,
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
    /// Its keys work only while the grid has the focus (Del is the text fields' own
    /// elsewhere).
    bool OnGridOnly = false;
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
    {TWindowCommand::Delete, "Delete", "Del", "Del", "Delete the current row's entry, after asking",
     "", true},
    {TWindowCommand::Undo, "Undo", "Ctrl+Z", "Ctrl+Z",
     "Undo the last Add, confirmed edit, Delete or import", ""},
    {TWindowCommand::Redo, "Redo", "Ctrl+Shift+Z, Ctrl+Y", "Ctrl+Shift+Z, Ctrl+Y",
     "Redo what Undo undid", ""},
    {TWindowCommand::Find, "Find...", "Ctrl+F", "Ctrl+F",
     "Find the next entry whose name or source contains a text", ""},
    {TWindowCommand::FindNext, "Find Next", "F3", "F3", "Find the next one again without asking",
     ""},
    {TWindowCommand::ImportCsv, "Import from CSV...", "", "",
     "Replace the list by the entries of a CSV file", ""},
    {TWindowCommand::ExportCsv, "Export to CSV...", "", "", "Write the list to a CSV file", ""},
    {TWindowCommand::About, "About Furwatch", "F1", "F1",
     "Help: the version, the keys and where pet.dat is kept", ""},
};

// Every command has its row, in the order of the commands.
static_assert(std::size(WindowKeys) == static_cast<std::size_t>(TWindowCommand::About) + 1);
static_assert([] {
    for (std::size_t i = 0; i < std::size(WindowKeys); ++i) {
        if (WindowKeys[i].Id != static_cast<TWindowCommand>(i))
            return false;
    }
    return true;
}());

} // namespace furwatch
