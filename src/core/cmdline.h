#pragma once
// The program's command word, its options and the list file named on the command line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furwatch {

/// The first argument: the first run of bytes above the blank in the arguments after the
/// program's name, as the words were split on the system the program comes from.
std::string FirstArgument(const std::vector<std::string>& arguments);

/// Takes every `option` out of argv[1..argc), as Qt takes out its own; argv[argc] stays
/// null. True when there was one.
bool TakeOption(int& argc, char** argv, std::string_view option);

/// The list file named by the first of `arguments`, taken whole as the system passed it (a
/// launcher passes a path with blanks as one argument): it contains a "/" or ends in ".pet"
/// and the command word is neither "test" nor "hide". A relative name is made absolute
/// against the current folder.
std::optional<std::string> ListFileArgument(const std::vector<std::string>& arguments);

} // namespace furwatch
