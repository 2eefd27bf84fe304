/*
 * Turns the arguments into a TCliOptions in two stages. Scan walks them once, storing option
 * values and noting the first error instead of throwing it. ParseOptions then lets --help or
 * --version win, throws the noted error, finds the command, checks that it takes the given options
 * and passes the remaining words to its operand rule. The parsers of days, moments and whole
 * numbers serve the option table and the operand rules, and answer bad text with an empty
 * optional.
 */
#include "cli/options.h"

#include "cli/commandtable.h"
#include "cli/optiontable.h"
#include "cli/usersettings.h"
#include "core/digits.h"

#include <algorithm>
#include <vector>

namespace furwatch::cli {

namespace {

// Reads `count` decimal digits at `at`; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Nothing here checks bounds or overflow: callers make sure that the text is long enough and
    // ask for nine digits at most. "042" runs through 0, 4 and 42.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<TDateTime> DateAt(std::string_view text) {
    // Both callers have checked the length, 10 or 19, so these fixed positions exist.
    if (text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    // The -1 that Digits gives for a non-digit fails the lower bounds. The month is checked before
    // DaysInMonth gets it; 2023-02-29 fails because 29 exceeds 28.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return EncodeDate(year, month, day);
}

// What one pass over the arguments finds; the values of the options are stored on the way.
struct TScan {
    std::vector<std::string> Words; ///< the command, then its operands
    // Entries of the static option table, in the order typed, kept to check them against the
    // command once it is known.
    std::vector<const TCliOption*> Given;
    std::optional<std::string> FirstError; ///< reported only when no --help or --version wins
};

TScan Scan(std::span<const std::string> args, TCliOptions& options) {
    TScan scan;
    // Only the first error is kept, and the scan goes on after it so that a later --help is still
    // found.
    const auto fail = [&scan](std::string why) {
        if (!scan.FirstError)
            scan.FirstError = std::move(why);
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option and counts as a word, as does everything after
        // "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            scan.Words.push_back(arg);
            continue;
        }
        // This must come before the lookup, because FindOption returns null for "--".
        if (arg == EndOfOptions) {
            optionsEnded = true;
            continue;
        }
        const TCliOption* option = FindOption(arg);
        if (!option) {
            fail("unknown option " + Quoted(arg));
            continue;
        }
        // Each name has one table entry, so comparing pointers finds a repeat. Its value is still
        // consumed below, or it would be read as a word or an option.
        if (std::find(scan.Given.begin(), scan.Given.end(), option) != scan.Given.end())
            fail("repeated option " + Quoted(arg));
        scan.Given.push_back(option);
        std::string value;
        if (!option->ValueName.empty()) {
            // The next argument is the value whatever it looks like: in "--at --help", --help is a
            // malformed moment and not a request for help.
            if (i + 1 == args.size()) {
                fail("option " + Quoted(arg) + " needs a value");
                break;
            }
            value = args[++i];
        }
        if (!option->Store(options, value))
            fail("malformed value " + Quoted(value) + " for " + Quoted(arg));
    }
    return scan;
}

// The settings file of --user-settings, which only --settings could name otherwise.
void ResolveUserSettings(const std::vector<const TCliOption*>& given, TCliOptions& options) {
    const auto isGiven = [&given](std::string_view name) {
        return std::any_of(given.begin(), given.end(),
                           [name](const TCliOption* option) { return option->Name == name; });
    };
    if (!isGiven(UserSettingsOption))
        return;
    // Both options settle SettingsPath, and the assignment below would replace the path from
    // --settings.
    if (isGiven(SettingsOption))
        throw TUsageError("options " + Quoted(SettingsOption) + " and " +
                          Quoted(UserSettingsOption) + " exclude each other");
    options.SettingsPath = UserSettingsPath();
}

} // namespace

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::optional<TDateTime> ParseDay(std::string_view text) {
    if (text.size() != 10)
        return std::nullopt;
    return DateAt(text);
}

std::optional<TDateTime> ParseMoment(std::string_view text) {
    // The length is tested first, which makes the indexes here and in DateAt valid. DateAt looks
    // at the first ten characters only.
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const std::optional<TDateTime> date = DateAt(text);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    // A non-digit gives -1 and fails like a number out of range; second 60 is refused too.
    if (!date || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return *date + EncodeTime(hour, minute, second, 0);
}

std::optional<int> ParseWhole(std::string_view text, int low, int high) {
    // Nine digits cannot overflow an int; longer texts are out of any range used here.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    // `low` must not be negative, or the -1 for a non-digit would pass as a value. Leading zeros
    // are fine: "007" gives 7.
    const int value = Digits(text, 0, text.size());
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

TCliOptions ParseOptions(std::span<const std::string> args) {
    TCliOptions options;
    const TScan scan = Scan(args, options);
    // A fresh object is returned so that no value stored during the scan comes along. Help wins
    // when both are given.
    if (options.Help || options.Version) {
        TCliOptions only;
        only.Help = options.Help;
        only.Version = !options.Help;
        return only;
    }
    if (scan.FirstError)
        throw TUsageError(*scan.FirstError);
    if (scan.Words.empty())
        throw TUsageError("no command");

    // The first word that is not an option is the command, so options may stand before it.
    const TCliCommand* command = FindCommand(scan.Words.front());
    if (!command)
        throw TUsageError("unknown command " + Quoted(scan.Words.front()));
    options.Command = command;
    for (const TCliOption* option : scan.Given)
        if (!command->Takes(option->Name))
            throw TUsageError("option " + Quoted(option->Name) + " does not apply to " +
                              Quoted(command->Name));
    ResolveUserSettings(scan.Given, options);
    // Words is not empty here, so the subspan is valid, and empty for a command without operands.
    // The rules come last because some test options stored by the scan.
    command->Operands(std::span(scan.Words).subspan(1), options);
    return options;
}

} // namespace furwatch::cli
