// The command line of furwatch-cli: the input is the arguments, split at zero bytes. Parsing
// either fails with a usage error or gives options that fit the usage; the value parsers
// accept exactly their forms; a usage error or --help is answered without touching a file.

#include "cli/cli.h"
#include "cli/clicommand.h"
#include "cli/options.h"
#include "cli/usage.h"
#include "core/pettable.h"
#include "fuzzcheck.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace furwatch;
using namespace furwatch::cli;
using fuzz::Require;

namespace {

// There is one word more than there are zero bytes, and empty words are kept: "a", zero, zero, "b"
// gives "a", "" and "b", and empty input gives one empty argument.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\0', from)) != text.npos; from = at + 1)
        words.emplace_back(text.substr(from, at - from));
    words.emplace_back(text.substr(from));
    return words;
}

// True for empty text as well, so callers check the length themselves.
bool AllDigits(std::string_view text) {
    return text.find_first_not_of("0123456789") == text.npos;
}

// The text of a serial in the form of --at, or of --on when `withTime` is false.
std::string MomentText(TDateTime value, bool withTime) {
    // Turns an accepted value back into text, so that CheckValueParsers can compare it with what
    // was written. The padding matters: March must come out as "03".
    const TDate date = DecodeDate(value);
    const TTime time = DecodeTime(value);
    char text[32];
    if (withTime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.Year, date.Month,
                      date.Day, time.Hour, time.Min, time.Sec);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

// The form of a real date (and time) with fields in range, read from the rule, not the code.
bool IsMomentForm(std::string_view text, bool withTime) {
    // The length is checked first, since the fixed positions read below exist only in a text of 10
    // or 19 characters.
    if (text.size() != (withTime ? 19u : 10u) || text[4] != '-' || text[7] != '-')
        return false;
    // Digits are checked before std::stoi, which would throw on letters and take a sign or leading
    // blanks, as in "+3".
    if (!AllDigits(text.substr(0, 4)) || !AllDigits(text.substr(5, 2)) ||
        !AllDigits(text.substr(8, 2)))
        return false;
    const int year = std::stoi(std::string(text.substr(0, 4)));
    const int month = std::stoi(std::string(text.substr(5, 2)));
    const int day = std::stoi(std::string(text.substr(8, 2)));
    // The month's range is tested before DaysInMonth is called, so that function gets only months
    // from 1 to 12.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    if (!withTime)
        return true;
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':' || !AllDigits(text.substr(11, 2)) ||
        !AllDigits(text.substr(14, 2)) || !AllDigits(text.substr(17, 2)))
        return false;
    // 23:59:59 is the last time of day accepted; 24:00:00 and a second of 60 are refused.
    return std::stoi(std::string(text.substr(11, 2))) < 24 &&
           std::stoi(std::string(text.substr(14, 2))) < 60 &&
           std::stoi(std::string(text.substr(17, 2))) < 60;
}

// Checks each parser in both directions: text in the right form must be accepted and other text
// refused. An accepted value must also give back the text or number it was read from.
void CheckValueParsers(const std::string& text) {
    for (const bool withTime : {true, false}) {
        const auto value = withTime ? ParseMoment(text) : ParseDay(text);
        Require(value.has_value() == IsMomentForm(text, withTime),
                "a date or moment is accepted exactly in its form");
        if (value)
            Require(MomentText(*value, withTime) == text, "an accepted moment is the one written");
    }
    const auto whole = ParseWhole(text, 1, 127);
    // At most nine digits keep std::stol from overflowing. Leading zeros count towards that limit:
    // "007" must be accepted as 7, while "0000000127" with its ten digits must be refused.
    const bool wholeForm = !text.empty() && text.size() <= 9 && AllDigits(text) &&
                           std::stol(text) >= 1 && std::stol(text) <= 127;
    Require(whole.has_value() == wholeForm, "a number is accepted exactly in its range");
    if (whole)
        Require(*whole == std::stoi(text), "a number's value is its digits'");
}

void CheckOptions(const TCliOptions& options) {
    // Help and version requests need no command, so they leave before the command pointer is
    // looked at.
    if (options.Help || options.Version)
        return;
    Require(options.Command != nullptr, "a command line that parses names its command");
    const std::string_view name = options.Command->Name;
    if (name == "age") {
        Require(options.Entry >= 1 && options.Entry <= MaxPets && options.List,
                "age has its list and an entry from 1 to 200");
        Require(!options.At && !options.SettingsPath && !options.Advance,
                "age takes only its own options");
    } else if (name == "alarm") {
        Require(options.At.has_value(), "alarm has its moment");
        Require(!options.Advance && !options.Belated && !options.Csv && !options.On,
                "alarm takes only its own options");
    } else if (name == "list") {
        Require(!options.At && !options.Advance && !options.On, "list takes only its own options");
    } else if (name == "reminders") {
        Require(!options.Csv && !options.On, "reminders takes only its own options");
    } else if (name == "import") {
        Require(options.List && options.Output, "import has its CSV and its list");
        Require(!options.SettingsPath && !options.At && !options.Notify,
                "import takes only its own options");
    } else {
        // Commands without a branch of their own come here, so a new command that takes one of
        // these options needs its own branch above.
        Require(!options.At && !options.Csv && !options.On && !options.Output && !options.Force,
                "the command takes only its own options");
    }
    // Holds whatever the command is. The value is read only when the option was given, and 0 and
    // 128 both fail.
    Require(!options.Advance || (*options.Advance >= 1 && *options.Advance <= 127),
            "a day count fits a settings record");
    Require(!options.SettingsPath || !options.SettingsPath->empty(), "a settings file is named");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args =
        Split(std::string_view(reinterpret_cast<const char*>(data), size));
    // Each argument goes through the value parsers wherever it stands, so they are exercised even
    // when the command line as a whole is refused.
    for (const std::string& arg : args)
        CheckValueParsers(arg);
    bool usageError = false;
    bool help = false;
    bool version = false;
    try {
        const TCliOptions options = ParseOptions(args);
        CheckOptions(options);
        help = options.Help;
        version = options.Version;
    } catch (const TUsageError& error) {
        // Only a usage error counts as a proper refusal. Another exception leaves this function
        // uncaught, and the fuzzer reports it as a crash.
        usageError = true;
        Require(*error.what() != '\0', "a usage error says why");
    }
    // Only the answers that read no file run whole.
    if (usageError || help || version) {
        std::ostringstream out, err;
        TSystemClock clock;
        const int status = RunCli(args, out, err, HostFileSystem(), clock);
        Require(status == (usageError ? 2 : 0), "the exit status follows the outcome");
        if (usageError) {
            const std::string text = err.str();
            // The rfind from position 0 tests only the start of the text. The reason must follow
            // the program's name, and the help pointer must be the last line.
            Require(text.rfind("furwatch-cli: ", 0) == 0 &&
                        text.ends_with("\n" + std::string(TryHelpLine) + "\n"),
                    "a usage error prints its reason and the pointer to the help");
        } else {
            // When both flags are set, the help is the answer expected.
            Require(out.str() == (help ? std::string_view(UsageText()) : VersionLine),
                    "the help prints the usage, --version its line");
        }
        // A usage error may write only to the error stream, help and version only to the output.
        Require(usageError ? out.str().empty() : err.str().empty(),
                "nothing goes to the other stream");
    }
    return 0;
}
