#include "cli/options.h"

#include "core/digits.h"
#include "core/pettable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace furwatch::cli {

const std::string_view UsageText = R"(Usage: furwatch-cli COMMAND [OPTION]... [OPERAND]...

Commands:
  reminders [--settings FILE] [--at "YYYY-MM-DD HH:MM:SS"] [--same-day]
            [--advance N] [--belated N] [--skip-dead] [LIST]
      Run the birthday reminder test once and print each message.
  list [--csv] [--settings FILE] [LIST]
      Print each entry's cells and then the totals, separated by tabs;
      with --csv, the entries as CSV under a header line, without totals.
  alarm --at "YYYY-MM-DD HH:MM:SS" [--settings FILE] [LIST]
      Print the birthday greetings that the clock shows at that second.
  age [--on YYYY-MM-DD] LIST N
      Print the age of entry N (counted from 1) on that day (default today).

Options:
  --settings FILE  read the options from FILE instead of ./pet.dat
  --at MOMENT      use this local date and time instead of the clock
  --same-day       turn same-day reminders on
  --advance N      turn advance reminders on, N days ahead (1 to 127)
  --belated N      turn belated reminders on, N days behind (1 to 127)
  --skip-dead      leave dead pets out of the reminders
  --csv            print CSV (RFC 4180, CRLF line ends)
  --on DATE        the day the age is counted to
  --help           print this help and exit
  --               end of options: what follows are operands

LIST is a list file (.pet); it defaults to the list file the settings record.
Without --settings the options come from ./pet.dat, or are all off without one.
Exit status: 0 on success, 1 on a failure, 2 on a usage error.
)";

namespace {

enum class TOptionId { Settings, At, SameDay, Advance, Belated, SkipDead, Csv, On };

struct TOptionInfo {
    std::string_view Name;
    TOptionId Id;
    bool TakesValue;
    std::array<bool, 4> For; // reminders, list, alarm, age
};

constexpr TOptionInfo KnownOptions[] = {
    {"--settings", TOptionId::Settings, true, {true, true, true, false}},
    {"--at", TOptionId::At, true, {true, false, true, false}},
    {"--same-day", TOptionId::SameDay, false, {true, false, false, false}},
    {"--advance", TOptionId::Advance, true, {true, false, false, false}},
    {"--belated", TOptionId::Belated, true, {true, false, false, false}},
    {"--skip-dead", TOptionId::SkipDead, false, {true, false, false, false}},
    {"--csv", TOptionId::Csv, false, {false, true, false, false}},
    {"--on", TOptionId::On, true, {false, false, false, true}},
};

struct TCommandName {
    std::string_view Name;
    TCommand Command;
};

constexpr TCommandName Commands[] = {{"reminders", TCommand::Reminders},
                                     {"list", TCommand::List},
                                     {"alarm", TCommand::Alarm},
                                     {"age", TCommand::Age}};

// The largest day count a settings record can hold (a signed byte).
constexpr int MaxDays = 127;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Stores the value of one option; false when the value is malformed.
bool Apply(TCliOptions& options, TOptionId id, const std::string& value) {
    switch (id) {
    case TOptionId::Settings:
        options.SettingsPath = value;
        return !value.empty();
    case TOptionId::At:
        options.At = ParseMoment(value);
        return options.At.has_value();
    case TOptionId::On:
        options.On = ParseDay(value);
        return options.On.has_value();
    case TOptionId::Advance:
        options.Advance = ParseWhole(value, 1, MaxDays);
        return options.Advance.has_value();
    case TOptionId::Belated:
        options.Belated = ParseWhole(value, 1, MaxDays);
        return options.Belated.has_value();
    case TOptionId::SameDay:
        options.SameDay = true;
        return true;
    case TOptionId::SkipDead:
        options.SkipDead = true;
        return true;
    case TOptionId::Csv:
        options.Csv = true;
        return true;
    }
    return false;
}

// Reads `count` decimal digits at `at`; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<TDateTime> DateAt(std::string_view text) {
    if (text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return EncodeDate(year, month, day);
}

} // namespace

std::optional<TDateTime> ParseDay(std::string_view text) {
    if (text.size() != 10)
        return std::nullopt;
    return DateAt(text);
}

std::optional<TDateTime> ParseMoment(std::string_view text) {
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const std::optional<TDateTime> date = DateAt(text);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    if (!date || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return *date + EncodeTime(hour, minute, second, 0);
}

std::optional<int> ParseWhole(std::string_view text, int low, int high) {
    // Nine digits cannot overflow an int; longer texts are out of any range used here.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    const int value = Digits(text, 0, text.size());
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

TCliOptions ParseOptions(std::span<const std::string> args) {
    TCliOptions options;
    std::optional<std::string> firstError;
    const auto fail = [&firstError](std::string why) {
        if (!firstError)
            firstError = std::move(why);
    };
    std::vector<std::string> words; // the command, then its operands
    std::vector<const TOptionInfo*> given;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help") {
            options.Help = true;
            continue;
        }
        const auto option = std::find_if(std::begin(KnownOptions), std::end(KnownOptions),
                                         [&arg](const TOptionInfo& s) { return s.Name == arg; });
        if (option == std::end(KnownOptions)) {
            fail("unknown option " + Quoted(arg));
            continue;
        }
        if (std::find(given.begin(), given.end(), option) != given.end())
            fail("repeated option " + Quoted(arg));
        given.push_back(option);
        std::string value;
        if (option->TakesValue) {
            if (i + 1 == args.size()) {
                fail("option " + Quoted(arg) + " needs a value");
                break;
            }
            value = args[++i];
        }
        if (!Apply(options, option->Id, value))
            fail("malformed value " + Quoted(value) + " for " + Quoted(arg));
    }

    if (options.Help) {
        TCliOptions help;
        help.Help = true;
        return help;
    }
    if (firstError)
        throw TUsageError(*firstError);
    if (words.empty())
        throw TUsageError("no command");

    const auto command =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [&words](const TCommandName& c) { return c.Name == words.front(); });
    if (command == std::end(Commands))
        throw TUsageError("unknown command " + Quoted(words.front()));
    options.Command = command->Command;
    const auto index = static_cast<std::size_t>(options.Command);
    for (const TOptionInfo* option : given)
        if (!option->For[index])
            throw TUsageError("option " + Quoted(option->Name) + " does not apply to " +
                              Quoted(command->Name));

    const std::span<const std::string> operands(words.begin() + 1, words.end());
    const std::size_t most = options.Command == TCommand::Age ? 2 : 1;
    if (operands.size() > most)
        throw TUsageError("extra operand " + Quoted(operands[most]));
    if (options.Command == TCommand::Age) {
        if (operands.size() < 2)
            throw TUsageError(operands.empty() ? "missing operands LIST and N"
                                               : "missing operand N");
        const std::optional<int> entry = ParseWhole(operands[1], 1, MaxPets);
        if (!entry)
            throw TUsageError("N " + Quoted(operands[1]) +
                              " is not a whole number from 1 to the number of entries");
        options.Entry = *entry;
    }
    if (!operands.empty())
        options.List = operands[0];
    if (options.Command == TCommand::Alarm && !options.At)
        throw TUsageError("the alarm command needs --at");
    return options;
}

} // namespace furwatch::cli
