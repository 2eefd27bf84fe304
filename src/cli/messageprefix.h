#pragma once
// What leads each line furwatch-cli writes on stderr, as command-line programs do.

#include <string_view>

namespace furwatch::cli {

/// Leads every failure, usage error and note on stderr.
inline constexpr std::string_view MessagePrefix = "furwatch-cli: ";

} // namespace furwatch::cli
