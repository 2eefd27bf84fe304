/*
 * Holds the table that drives option parsing and the help. For each option typed, the parser finds
 * its row with FindOption, takes one more argument if the row has a value name, and calls the
 * row's Store. A false from Store becomes a "malformed value" error. The row for "--" has no Store
 * and is there for the listing only.
 */
#include "cli/optiontable.h"

#include "cli/options.h"

#include <algorithm>

namespace furwatch::cli {

namespace {

// The largest day count a settings record can hold (a signed byte).
constexpr int MaxDays = 127;

// The member is a template argument, so each flag gets its own function with the parameters Store
// is called with. A flag has no value that could be malformed, hence the constant true.
template <bool TCliOptions::*Flag> bool SetFlag(TCliOptions& options, const std::string&) {
    options.*Flag = true;
    return true;
}

constexpr TCliOption Options[] = {
    {SettingsOption, "FILE", "read the options from FILE instead of ./pet.dat",
     [](TCliOptions& o, const std::string& value) {
         o.SettingsPath = value;
         // An empty path is stored as well, but the false makes ParseOptions throw unless --help
         // or --version wins.
         return !value.empty();
     }},
    // The parser resolves it once it knows that --settings is not given as well.
    {UserSettingsOption, "", "read the options from $XDG_CONFIG_HOME/furwatch/pet.dat",
     [](TCliOptions&, const std::string&) {
         // Nothing is stored; ResolveUserSettings later finds the option among those given.
         return true;
     }},
    {"--at", "MOMENT", "use this local date and time instead of the clock",
     [](TCliOptions& o, const std::string& value) {
         o.At = ParseMoment(value);
         return o.At.has_value();
     }},
    {"--same-day", "", "turn same-day reminders on", SetFlag<&TCliOptions::SameDay>},
    {"--advance", "N", "turn advance reminders on, N days ahead (1 to 127)",
     [](TCliOptions& o, const std::string& value) {
         // "0" and "128" leave Advance empty, which the next line reports as malformed.
         o.Advance = ParseWhole(value, 1, MaxDays);
         return o.Advance.has_value();
     }},
    {"--belated", "N", "turn belated reminders on, N days behind (1 to 127)",
     [](TCliOptions& o, const std::string& value) {
         o.Belated = ParseWhole(value, 1, MaxDays);
         return o.Belated.has_value();
     }},
    {"--skip-dead", "", "leave dead pets out of the reminders", SetFlag<&TCliOptions::SkipDead>},
    {"--csv", "", "print CSV (RFC 4180, CRLF line ends)", SetFlag<&TCliOptions::Csv>},
    {"--notify", "",
     "show the messages as desktop notifications; they are printed\n"
     "when the session has no bus or no notification service",
     SetFlag<&TCliOptions::Notify>},
    {"--on", "DATE", "the day the age is counted to",
     [](TCliOptions& o, const std::string& value) {
         o.On = ParseDay(value);
         return o.On.has_value();
     }},
    {"-o", "LIST", "the list file that import writes (- for standard output)",
     [](TCliOptions& o, const std::string& value) {
         o.Output = value;
         return !value.empty();
     }},
    {"--force", "", "let import replace an existing list file", SetFlag<&TCliOptions::Force>},
    {"--help", "", "print this help and exit", SetFlag<&TCliOptions::Help>},
    {"--version", "", "print the version and exit", SetFlag<&TCliOptions::Version>},
    {EndOfOptions, "", "end of options: what follows are operands", nullptr},
};

} // namespace

std::span<const TCliOption> CliOptions() {
    return Options;
}

const TCliOption* FindOption(std::string_view name) {
    // Names must match whole, so neither "--adv" nor "--csv=1" is found.
    const auto option = std::find_if(std::begin(Options), std::end(Options),
                                     [name](const TCliOption& o) { return o.Name == name; });
    // The end test comes first, as the end must not be dereferenced. The pointer leads into the
    // static table and stays valid for the whole run.
    return option == std::end(Options) || !option->Store ? nullptr : option;
}

} // namespace furwatch::cli
