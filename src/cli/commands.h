#pragma once
// The commands of furwatch-cli, run on the options parsed for them, and what they share.

#include "cli/climodules.h"
#include "cli/options.h"
#include "core/datetime.h"
#include "core/filesystem.h"
#include "core/pettable.h"
#include "core/startup.h"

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
    TCliModules& Modules;
    TFileSystem& Fs; ///< every file is read and written through it, standard input included
};

/// The header line of `list --csv`.
inline constexpr const char* CsvHeader =
    "Name,Source,Actual,Calc,Birth date,Birth time,Status,Price,Extended,Tax,Total";

/// The settings and the list of a command by the start-up rules, the CLI's way: the settings
/// of `settingsPath` when given, else of DefaultSettingsPath() when that is a regular file,
/// else the first-run settings; then `list` when given, else the list the settings record.
/// Any failure to read either is thrown (EInOutError); a recorded list that is missing fails
/// as LoadPets does; no list at all is a TUsageError. `result` holds the decisions made, also
/// when it throws.
std::unique_ptr<TState> StartList(const std::optional<std::string>& settingsPath,
                                  const std::optional<std::string>& list, TClock& clock,
                                  TFileSystem& fs, TStartupResult& result);

/// StartList for the files the options name.
std::unique_ptr<TState> StartList(const TCliOptions& options, TClock& clock, TFileSystem& fs);

// The handlers of the command table that have no file of their own. Each prints its results
// to ctx.Out as they come, and throws TUsageError for an operand that the list shows wrong and
// the core's failures.
void RemindersCommand(const TRunContext& ctx);
void ListCommand(const TRunContext& ctx);
void AlarmCommand(const TRunContext& ctx);
void AgeCommand(const TRunContext& ctx);
void WatchCommand(const TRunContext& ctx);

} // namespace furwatch::cli
