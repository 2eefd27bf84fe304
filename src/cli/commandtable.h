#pragma once
// Every command of furwatch-cli, in the order of the help: parsing, the help and the run
// all read them here.

#include "cli/clicommand.h"

#include <span>
#include <string_view>

namespace furwatch::cli {

std::span<const TCliCommand> CliCommands();

/// The command named `name`; nullptr for one there is not.
const TCliCommand* FindCommand(std::string_view name);

} // namespace furwatch::cli
