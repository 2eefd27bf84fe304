#pragma once
// One option of furwatch-cli: how it is typed, its line in the help and where its value goes.

#include <string>
#include <string_view>

namespace furwatch::cli {

struct TCliOptions;

struct TCliOption {
    std::string_view Name;      ///< as typed: "--settings", "-o"
    std::string_view ValueName; ///< the value's name in the help ("FILE"); empty for a flag
    std::string_view Help;      ///< its lines in the help, apart by "\n", without the indent
    /// Stores the value (empty for a flag) in `options`; false when the value is malformed.
    /// Null for "--", which the parser itself reads.
    bool (*Store)(TCliOptions& options, const std::string& value);
};

} // namespace furwatch::cli
