#pragma once
// Every option of furwatch-cli, in the order of the help.

#include "cli/clioption.h"

#include <span>
#include <string_view>

namespace furwatch::cli {

/// The names that the parser reads beyond storing a value.
inline constexpr std::string_view EndOfOptions = "--";
inline constexpr std::string_view SettingsOption = "--settings";
inline constexpr std::string_view UserSettingsOption = "--user-settings";

/// The options, those of the commands first, then --help, --version and "--".
std::span<const TCliOption> CliOptions();

/// The option typed as `name`; nullptr for one there is not, and for "--".
const TCliOption* FindOption(std::string_view name);

} // namespace furwatch::cli
