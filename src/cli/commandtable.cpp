/*
 * Holds the table that ties each command name to its help text, its accepted options, its operand
 * check and its handler. FindCommand looks a name up in it and CliCommands exposes the whole
 * table. A command found here travels in the parsed options, and RunCli calls its Run with the
 * context. A new command therefore needs a row here, with both function pointers set, and a
 * handler declared in one of the included headers.
 */
#include "cli/commandtable.h"

#include "cli/autostart.h"
#include "cli/calendarcommand.h"
#include "cli/commands.h"
#include "cli/exportcommand.h"
#include "cli/importcommand.h"
#include "cli/operandrules.h"

#include <algorithm>

namespace furwatch::cli {

namespace {

// Operands and Run belong together: the handler relies on what the check stored, as AlarmCommand
// does on At and AgeCommand on List and Entry. Option names are compared as text by Takes, so each
// must be spelled exactly as the option is typed; a misspelt one compiles and then never matches.
// The reminders row fills all 8 slots of MaxCommandOptions, so a ninth option there needs a larger
// limit. Unused slots are empty strings, which Takes refuses, so autostart with its empty list
// takes no option.
constexpr TCliCommand Commands[] = {
    {.Name = "reminders",
     .Synopsis = "[--settings FILE | --user-settings] [--at \"YYYY-MM-DD HH:MM:SS\"]\n"
                 "[--same-day] [--advance N] [--belated N] [--skip-dead] [--notify]\n"
                 "[LIST]",
     .Help = "Run the birthday reminder test once and print each message.",
     .Options = {"--settings", "--user-settings", "--at", "--same-day", "--advance", "--belated",
                 "--skip-dead", "--notify"},
     .Operands = OptionalList,
     .Run = RemindersCommand},
    {.Name = "list",
     .Synopsis = "[--csv] [--settings FILE | --user-settings] [LIST]",
     .Help = "Print each entry's cells and then the totals, separated by tabs;\n"
             "with --csv, the entries as CSV under a header line, without totals.",
     .Options = {"--csv", "--settings", "--user-settings"},
     .Operands = OptionalList,
     .Run = ListCommand},
    {.Name = "alarm",
     .Synopsis = "--at \"YYYY-MM-DD HH:MM:SS\" [--settings FILE | --user-settings]\n"
                 "[--notify] [LIST]",
     .Help = "Print the birthday greetings that the clock shows at that second,\n"
             "by the alarm rule whether the settings' time alarm is on or off.",
     .Options = {"--at", "--settings", "--user-settings", "--notify"},
     .Operands = AlarmOperands,
     .Run = AlarmCommand},
    {.Name = "age",
     .Synopsis = "[--on YYYY-MM-DD] LIST N",
     .Help = "Print the age of entry N (counted from 1) on that day (default today).",
     .Options = {"--on"},
     .Operands = AgeOperands,
     .Run = AgeCommand},
    {.Name = "export",
     .Synopsis = "[--settings FILE | --user-settings] [LIST]",
     .Help = "Print the list as CSV for a spreadsheet (UTF-8, CRLF, a header line\n"
             "name,source,status,birth,actual,calc,price,tax_rate) that reads back\n"
             "without loss.",
     .Options = {"--settings", "--user-settings"},
     .Operands = OptionalList,
     .Run = ExportCommand},
    {.Name = "import",
     .Synopsis = "CSV -o LIST [--force]",
     .Help = "Read such a CSV (a file, or - for standard input) and write it as the\n"
             "list file LIST; the first fault is named by line and column and\n"
             "nothing is written. An existing LIST is replaced only with --force.",
     .Options = {"-o", "--force"},
     .Operands = ImportOperands,
     .Run = ImportCommand},
    {.Name = "calendar",
     .Synopsis = "[--settings FILE | --user-settings] [LIST]",
     .Help = "Print the birthdays that the reminder test tests as an iCalendar file\n"
             "of yearly all-day events, with an alarm DaysBefore days ahead when\n"
             "advance reminders are on.",
     .Options = {"--settings", "--user-settings"},
     .Operands = OptionalList,
     .Run = CalendarCommand},
    {.Name = "watch",
     .Synopsis = "[--settings FILE | --user-settings] [--notify] [LIST]",
     .Help = "Stay running: run the reminder test now and at each midnight, greet at\n"
             "each birth second while the settings' time alarm is on, and read the\n"
             "list and the settings again whenever either file changes, telling at\n"
             "once the reminders they bring due today that were not told yet today.\n"
             "SIGTERM or SIGINT ends it.",
     .Options = {"--settings", "--user-settings", "--notify"},
     .Operands = OptionalList,
     .Run = WatchCommand},
    {.Name = "autostart",
     .Synopsis = "on|off|status",
     .Help = "Start Furwatch minimised at login (on), no longer (off), or say which.",
     .Options = {},
     .Operands = AutostartOperand,
     .Run = AutostartCommand},
};

} // namespace

// The span and the pointers from FindCommand refer to this constant array, so they stay valid for
// the whole run and may be kept without copying.
std::span<const TCliCommand> CliCommands() {
    return Commands;
}

// Matches the whole name, case included: "list" is found, while "List" and "lis" give null.
// Callers must test for null before using the result.
const TCliCommand* FindCommand(std::string_view name) {
    const auto command = std::find_if(std::begin(Commands), std::end(Commands),
                                      [name](const TCliCommand& c) { return c.Name == name; });
    // The iterators of a plain array are pointers, so the match is itself the address of the row.
    return command == std::end(Commands) ? nullptr : command;
}

} // namespace furwatch::cli
