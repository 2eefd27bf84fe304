#pragma once
// The program's command word, its options and the list file named on the command line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furwatch {

/// Takes every `option` out of argv[1..argc), as Qt takes out its own; argv[argc] stays
/// null. True when there was one.
bool TakeOption(int& argc, char** argv, std::string_view option);

/// What the command line asks of the desktop program.
struct TCommandLine {
    /// "--help" or "-h" stands among the arguments: the usage is all there is to do.
    bool Help = false;
    /// The command word ("test", "hide" or any other): the first run of bytes above the
    /// blank in the arguments, as the words were split on the system the program comes
    /// from; empty when the first argument names a list file.
    std::string Command;
    /// The list file the first argument names, taken whole as the system passed it (a
    /// launcher passes a path with blanks as one argument), whatever its first word: it
    /// contains a "/" or ends in ".pet". A relative name is made absolute against the
    /// current folder.
    std::optional<std::string> ListFile;
};

/// Reads the arguments after the program's name. The first argument means something only
/// once the options of the program and of Qt are taken out; Help holds wherever the option
/// stands.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments);

} // namespace furwatch
