#pragma once
// The four commands of furwatch-cli, run on parsed options.

#include "cli/options.h"
#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/pettable.h"

#include <memory>
#include <ostream>
#include <string>

namespace furwatch::cli {

struct TRunContext {
    const TCliOptions& Options;
    std::ostream& Out;
    TClock& Clock; ///< stands still at --at when given
    const TDateTimeForm& Form;
};

/// The header line of `list --csv`.
inline constexpr const char* CsvHeader =
    "Name,Source,Actual,Calc,Birth date,Birth time,Status,Price,Extended,Tax,Total";

/// The settings and the list of a command by the start-up rules, the CLI's way: the settings
/// of FILE when given, else of ./pet.dat when that is a regular file, else the first-run
/// settings; then LIST when given, else the list the settings record. Any failure to read
/// either is thrown (EInOutError); a recorded list that is missing fails as LoadPets does;
/// no list at all is a TUsageError.
std::unique_ptr<TState> StartList(const TCliOptions& options, TClock& clock);

/// Runs the command of ctx.Options, printing its results to ctx.Out as they come. Throws
/// TUsageError for an operand that the list shows wrong, and the core's failures.
void RunCommand(const TRunContext& ctx);

} // namespace furwatch::cli
