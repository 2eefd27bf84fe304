#pragma once
// furwatch-cli export: the list as lossless CSV.

#include "cli/commands.h"

namespace furwatch::cli {

/// Prints the list of --settings/LIST (chosen as `list` chooses it) in PetsCsv's form.
void ExportCommand(const TRunContext& ctx);

} // namespace furwatch::cli
