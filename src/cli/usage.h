#pragma once
// What furwatch-cli prints for --help and --version, and after a usage error.

#include <string>
#include <string_view>

namespace furwatch::cli {

/// The usage, as printed by --help: the commands of CliCommands() and the options of
/// CliOptions(), in their order.
const std::string& UsageText();

/// The line that follows the reason of a usage error.
inline constexpr std::string_view TryHelpLine = "Try 'furwatch-cli --help' for more information.";

/// The line --version prints: the program's name and the release.
extern const std::string_view VersionLine;

} // namespace furwatch::cli
