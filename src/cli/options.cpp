#include "cli/options.h"

#include "cli/usersettings.h"
#include "core/digits.h"
#include "core/pettable.h"

#include <algorithm>
#include <vector>

namespace furwatch::cli {

const std::string_view UsageText = R"(Usage: furwatch-cli COMMAND [OPTION]... [OPERAND]...

Commands:
  reminders [--settings FILE | --user-settings] [--at "YYYY-MM-DD HH:MM:SS"]
            [--same-day] [--advance N] [--belated N] [--skip-dead] [--notify]
            [LIST]
      Run the birthday reminder test once and print each message.
  list [--csv] [--settings FILE | --user-settings] [LIST]
      Print each entry's cells and then the totals, separated by tabs;
      with --csv, the entries as CSV under a header line, without totals.
  alarm --at "YYYY-MM-DD HH:MM:SS" [--settings FILE | --user-settings]
        [--notify] [LIST]
      Print the birthday greetings that the clock shows at that second,
      by the alarm rule whether the settings' time alarm is on or off.
  age [--on YYYY-MM-DD] LIST N
      Print the age of entry N (counted from 1) on that day (default today).
  export [--settings FILE | --user-settings] [LIST]
      Print the list as CSV for a spreadsheet (UTF-8, CRLF, a header line
      name,source,status,birth,actual,calc,price,tax_rate) that reads back
      without loss.
  import CSV -o LIST [--force]
      Read such a CSV (a file, or - for standard input) and write it as the
      list file LIST; the first fault is named by line and column and
      nothing is written. An existing LIST is replaced only with --force.
  calendar [--settings FILE | --user-settings] [LIST]
      Print the birthdays that the reminder test tests as an iCalendar file
      of yearly all-day events, with an alarm DaysBefore days ahead when
      advance reminders are on.
  watch [--settings FILE | --user-settings] [--notify] [LIST]
      Stay running: run the reminder test now and at each midnight, greet at
      each birth second while the settings' time alarm is on, and read the
      list and the settings again whenever either file changes, telling at
      once the reminders they bring due today that were not told yet today.
      SIGTERM or SIGINT ends it.
  autostart on|off|status
      Start Furwatch minimised at login (on), no longer (off), or say which.

Options:
  --settings FILE  read the options from FILE instead of ./pet.dat
  --user-settings  read the options from $XDG_CONFIG_HOME/furwatch/pet.dat
  --at MOMENT      use this local date and time instead of the clock
  --same-day       turn same-day reminders on
  --advance N      turn advance reminders on, N days ahead (1 to 127)
  --belated N      turn belated reminders on, N days behind (1 to 127)
  --skip-dead      leave dead pets out of the reminders
  --csv            print CSV (RFC 4180, CRLF line ends)
  --notify         show the messages as desktop notifications; they are printed
                   when the session has no bus or no notification service
  --on DATE        the day the age is counted to
  -o LIST          the list file that import writes
  --force          let import replace an existing list file
  --help           print this help and exit
  --version        print the version and exit
  --               end of options: what follows are operands

LIST is a list file (.pet); it defaults to the list file the settings record.
Without --settings or --user-settings the options come from ./pet.dat, else
from the user's $XDG_CONFIG_HOME/furwatch/pet.dat (the menu entry's) when the
current folder has none, or are all off without either.
Exit status: 0 on success, 1 on a failure, 2 on a usage error.
)";

const std::string_view VersionLine = "furwatch-cli " FURWATCH_VERSION "\n";

namespace {

enum class TOptionId {
    Settings,
    UserSettings,
    At,
    SameDay,
    Advance,
    Belated,
    SkipDead,
    Csv,
    On,
    Output,
    Force,
    Notify
};

struct TOptionInfo {
    std::string_view Name;
    TOptionId Id;
    bool TakesValue;
    // The commands the option may go with: a bit per TCommand.
    unsigned For;
};

constexpr unsigned Bit(TCommand command) {
    return 1u << static_cast<unsigned>(command);
}

constexpr unsigned Reminders = Bit(TCommand::Reminders), List = Bit(TCommand::List),
                   Alarm = Bit(TCommand::Alarm), Age = Bit(TCommand::Age),
                   Export = Bit(TCommand::Export), Import = Bit(TCommand::Import),
                   Calendar = Bit(TCommand::Calendar), Watch = Bit(TCommand::Watch);
// The commands that read a settings file.
constexpr unsigned WithSettings = Reminders | List | Alarm | Export | Calendar | Watch;

constexpr TOptionInfo KnownOptions[] = {
    {"--settings", TOptionId::Settings, true, WithSettings},
    {"--user-settings", TOptionId::UserSettings, false, WithSettings},
    {"--at", TOptionId::At, true, Reminders | Alarm},
    {"--same-day", TOptionId::SameDay, false, Reminders},
    {"--advance", TOptionId::Advance, true, Reminders},
    {"--belated", TOptionId::Belated, true, Reminders},
    {"--skip-dead", TOptionId::SkipDead, false, Reminders},
    {"--csv", TOptionId::Csv, false, List},
    {"--on", TOptionId::On, true, Age},
    {"-o", TOptionId::Output, true, Import},
    {"--force", TOptionId::Force, false, Import},
    {"--notify", TOptionId::Notify, false, Reminders | Alarm | Watch},
};

struct TCommandName {
    std::string_view Name;
    TCommand Command;
};

constexpr TCommandName Commands[] = {
    {"reminders", TCommand::Reminders}, {"list", TCommand::List},
    {"alarm", TCommand::Alarm},         {"age", TCommand::Age},
    {"export", TCommand::Export},       {"import", TCommand::Import},
    {"calendar", TCommand::Calendar},   {"watch", TCommand::Watch},
    {"autostart", TCommand::Autostart}};

// The largest day count a settings record can hold (a signed byte).
constexpr int MaxDays = 127;

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

// Stores the value of one option; false when the value is malformed.
bool Apply(TCliOptions& options, TOptionId id, const std::string& value) {
    switch (id) {
    case TOptionId::Settings:
        options.SettingsPath = value;
        return !value.empty();
    case TOptionId::UserSettings:
        return true;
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
    case TOptionId::Output:
        options.Output = value;
        return !value.empty();
    case TOptionId::Force:
        options.Force = true;
        return true;
    case TOptionId::Notify:
        options.Notify = true;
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

TAutostartAction AutostartAction(std::span<const std::string> operands) {
    if (operands.empty())
        throw TUsageError("missing operand on, off or status");
    if (operands.size() > 1)
        throw TUsageError("extra operand " + Quoted(operands[1]));
    if (operands[0] == "on")
        return TAutostartAction::On;
    if (operands[0] == "off")
        return TAutostartAction::Off;
    if (operands[0] == "status")
        return TAutostartAction::Status;
    throw TUsageError("operand " + Quoted(operands[0]) + " is not on, off or status");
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
        if (arg == "--version") {
            options.Version = true;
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

    if (options.Help || options.Version) {
        TCliOptions only;
        only.Help = options.Help;
        only.Version = !options.Help;
        return only;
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
    for (const TOptionInfo* option : given)
        if ((option->For & Bit(options.Command)) == 0)
            throw TUsageError("option " + Quoted(option->Name) + " does not apply to " +
                              Quoted(command->Name));

    const auto isGiven = [&given](TOptionId id) {
        return std::any_of(given.begin(), given.end(),
                           [id](const TOptionInfo* option) { return option->Id == id; });
    };
    if (isGiven(TOptionId::UserSettings)) {
        if (isGiven(TOptionId::Settings))
            throw TUsageError("options '--settings' and '--user-settings' exclude each other");
        options.SettingsPath = UserSettingsPath();
    }

    const std::span<const std::string> operands(words.begin() + 1, words.end());
    if (options.Command == TCommand::Autostart) {
        options.Autostart = AutostartAction(operands);
        return options;
    }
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
    if (options.Command == TCommand::Import && !options.List)
        throw TUsageError("missing operand CSV");
    if (options.Command == TCommand::Import && !options.Output)
        throw TUsageError("the import command needs -o LIST");
    return options;
}

} // namespace furwatch::cli
