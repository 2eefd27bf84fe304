#pragma once
// furwatch-cli as a function, so that tests run it in-process.

#include "core/datetime.h"
#include "core/filesystem.h"

#include <ostream>
#include <span>
#include <string>

namespace furwatch::cli {

class TCliModules;

/// Runs the command line `args` (without the program's name), printing results to `out`
/// and failures and usage errors to `err`. Every file is read and written through `fs`,
/// standard input included; the time is `clock`'s unless --at sets it; the modules are
/// `modules` when given, else those installed with the running program. Returns the exit
/// status: 0, 1 on a failure, 2 on a usage error.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err, TFileSystem& fs,
           TClock& clock, TCliModules* modules = nullptr);

} // namespace furwatch::cli
