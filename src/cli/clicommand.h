#pragma once
// One command of furwatch-cli: its name, its lines in the help, the options and operands it
// takes, and what runs it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace furwatch::cli {

struct TCliOptions;
struct TRunContext;

/// The most options one command takes; a longer list in the table does not compile.
inline constexpr std::size_t MaxCommandOptions = 8;

struct TCliCommand {
    std::string_view Name;
    /// What follows the name in the help, lines apart by "\n"; it names each of Options.
    std::string_view Synopsis;
    /// What the command does, lines apart by "\n".
    std::string_view Help;
    /// The names of the options it takes (those of CliOptions()); the slots left stay empty.
    std::array<std::string_view, MaxCommandOptions> Options;
    /// Checks the words after the name, and the options they need, and stores them in
    /// `options`; throws TUsageError.
    void (*Operands)(std::span<const std::string> operands, TCliOptions& options);
    /// Runs the command on the options parsed for it.
    void (*Run)(const TRunContext& ctx);

    bool Takes(std::string_view option) const {
        return !option.empty() &&
               std::find(Options.begin(), Options.end(), option) != Options.end();
    }
};

} // namespace furwatch::cli
