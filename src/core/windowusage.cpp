/*
 * Builds the help text by putting one line for each window command that has keys between two fixed
 * blocks. The command lines come from WindowKeys, so a change to that table shows up here without
 * an edit.
 */
#include "core/windowusage.h"

#include "core/windowkeys.h"

#include <algorithm>

namespace furwatch {

namespace {

constexpr const char* Head =
    R"(Usage: furwatch [--user-settings] [QT-OPTION]... [test | hide | LIST-FILE]
       furwatch --version | --help

Keeps the stock list of a small pet shop and reminds of the animals' birthdays.

The first argument:
  test             run the reminder test once and quit, writing nothing
  hide             start with the main window minimised
  LIST-FILE        open this list file in place of the one pet.dat records; a
                   first argument that contains a "/" or ends in ".pet" is one,
                   whatever its first word
Any other first argument starts normally.

Options:
  --user-settings  keep pet.dat in $XDG_CONFIG_HOME/furwatch/ (by default
                   ~/.config/furwatch/) instead of the folder current at start
  --version        print the version and exit
  -h, --help       print this help and exit
  QT-OPTION        the options of every Qt program, such as -platform NAME

Keys of the main window:
)";

constexpr const char* Tail = R"(
The Ctrl keys work in the main window only, not while a box or dialog is open.
Exit status: 0, or 1 when there is no display.
)";

} // namespace

std::string WindowUsageText() {
    std::size_t width = 0;
    // The widest key text sets the column: "Ctrl+Shift+Z, Ctrl+Y" has 20 characters, so "F3" is
    // followed by 20 + 2 - 2 = 20 spaces and each description starts after 24 characters. The
    // longest listed description, that of Find, has 56 and ends exactly at column 80; nothing here
    // wraps, so a wider key text or a longer description breaks the limit.
    for (const TWindowKey& key : WindowKeys)
        width = std::max(width, key.Keys.size());
    std::string text = Head;
    for (const TWindowKey& key : WindowKeys) {
        if (key.Keys.empty())
            continue; // only in the grid's menu
        text.append("  ").append(key.Keys).append(width + 2 - key.Keys.size(), ' ');
        text.append(key.Command).append("\n");
    }
    return text + Tail;
}

} // namespace furwatch
