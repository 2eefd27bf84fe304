#pragma once
// furwatch-cli as a function, so that tests run it in-process.

#include "core/datetime.h"

#include <ostream>
#include <span>
#include <string>

namespace furwatch::cli {

/// Runs the command line `args` (without the program's name), printing results to `out`
/// and failures and usage errors to `err`. The clock is `clockOverride` when given and
/// --at is not, else the host's. Returns the exit status: 0, 1 on a failure, 2 on a usage
/// error.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           TClock* clockOverride = nullptr);

} // namespace furwatch::cli
