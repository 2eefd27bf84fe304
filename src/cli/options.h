#pragma once
// The command line of furwatch-cli: which command, its options and its operands.

#include "core/datetime.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace furwatch::cli {

struct TCliCommand;

/// The operand of autostart.
enum class TAutostartAction { On, Off, Status };

/// A command line that does not fit the usage; what() says why.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TCliOptions {
    bool Help = false;
    bool Version = false; ///< --version: print the version line and exit
    /// The command's entry in CliCommands(); null with --help or --version.
    const TCliCommand* Command = nullptr;
    std::optional<std::string> SettingsPath; ///< --settings, or the file --user-settings names
    std::optional<TDateTime> At;             ///< --at
    std::optional<TDateTime> On;             ///< --on, a date at midnight
    bool SameDay = false;
    bool SkipDead = false;
    bool Csv = false;
    bool Notify = false; ///< --notify: desktop notifications instead of printing
    std::optional<int> Advance;
    std::optional<int> Belated;
    /// LIST of reminders, list, alarm, export and calendar, CSV of import; empty when not given.
    std::optional<std::string> List;
    std::optional<std::string> Output; ///< -o LIST of import
    bool Force = false;                ///< import may replace an existing LIST
    /// N of age, counted from 1; its upper bound is the list's length, checked by the command.
    int Entry = 0;
    TAutostartAction Autostart = TAutostartAction::Status;
};

/// Parses the arguments after the program's name by the tables of commands and options;
/// throws TUsageError. With --help anywhere among the options, only Help is set, whatever
/// else is wrong; with --version (and no --help), only Version.
TCliOptions ParseOptions(std::span<const std::string> args);

/// A word of the command line as a usage error quotes it.
std::string Quoted(std::string_view text);

/// "YYYY-MM-DD HH:MM:SS" exactly, a real date in years 1 to 9999 and a real time, encoded as
/// that wall-clock moment; nothing otherwise.
std::optional<TDateTime> ParseMoment(std::string_view text);
/// "YYYY-MM-DD" exactly, a real date in years 1 to 9999, at midnight; nothing otherwise.
std::optional<TDateTime> ParseDay(std::string_view text);
/// Decimal digits only, with a value from `low` to `high`; nothing otherwise.
std::optional<int> ParseWhole(std::string_view text, int low, int high);

} // namespace furwatch::cli
