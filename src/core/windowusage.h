#pragma once
// The usage text of the desktop program, which `furwatch --help` prints.

#include <string>

namespace furwatch {

/// The synopsis, the command words, the options and the window's keys (WindowKeys), in
/// lines of at most 80 columns, each ending in a newline.
std::string WindowUsageText();

} // namespace furwatch
