#pragma once
// The commands of furwatch-cli, run on parsed options.

#include "cli/options.h"
#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/pettable.h"
#include "core/settings.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace furwatch::cli {

struct TRunContext {
    const TCliOptions& Options;
    std::ostream& Out;
    std::ostream& Err; ///< notes that are not failures, such as a notification fallback
    TClock& Clock;     ///< stands still at --at when given
    const TDateTimeForm& Form;
};

/// The header line of `list --csv`.
inline constexpr const char* CsvHeader =
    "Name,Source,Actual,Calc,Birth date,Birth time,Status,Price,Extended,Tax,Total";

/// The settings of FILE when given, else of ./pet.dat when that is a regular file, else the
/// first-run settings. Throws EInOutError when a file given or found cannot be read whole.
TSettings ChooseSettings(const std::optional<std::string>& path);

/// LIST when given, else the settings' list file; throws TUsageError when neither names one.
std::string ChooseList(const std::optional<std::string>& list, const TSettings& settings);

/// The list file at `path` with `settings`; throws EInOutError.
std::unique_ptr<TState> LoadList(const std::string& path, const TSettings& settings);

/// Runs the command of ctx.Options, printing its results to ctx.Out as they come. Throws
/// TUsageError for an operand that the list shows wrong, and the core's failures.
void RunCommand(const TRunContext& ctx);

} // namespace furwatch::cli
