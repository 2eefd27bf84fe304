#pragma once
// The program's command word.

#include <string>
#include <vector>

namespace furwatch {

/// The first argument: the first run of bytes above the blank in the arguments after the
/// program's name, as the words were split on the system the program comes from.
std::string FirstArgument(const std::vector<std::string>& arguments);

} // namespace furwatch
