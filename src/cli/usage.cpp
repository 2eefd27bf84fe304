/*
 * Builds the help text from the command and option tables, so the order of their entries is the
 * order of the help. UsageText() has ComposeUsage() put the text together on the first call and
 * returns that same string from then on. Commands are laid out in one pass, options in two, as the
 * help column depends on the longest heading.
 */
#include "cli/usage.h"

#include "cli/commandtable.h"
#include "cli/optiontable.h"

#include <algorithm>
#include <cstddef>

namespace furwatch::cli {

const std::string_view VersionLine = "furwatch-cli " FURWATCH_VERSION "\n";

namespace {

constexpr std::string_view Head = "Usage: furwatch-cli COMMAND [OPTION]... [OPERAND]...\n";

constexpr std::string_view Foot =
    "LIST is a list file (.pet); it defaults to the list file the settings record.\n"
    "Without --settings or --user-settings the options come from ./pet.dat, else\n"
    "from the user's $XDG_CONFIG_HOME/furwatch/pet.dat (the menu entry's) when the\n"
    "current folder has none, or are all off without either.\n"
    "Exit status: 0 on success, 1 on a failure, 2 on a usage error.\n";

// The indents of the help: a command's name and an option's, the lines of a command's help.
constexpr std::size_t NameIndent = 2;
constexpr std::size_t HelpIndent = 6;

// Appends `lines` (apart by "\n") and a newline, every line after the first `indent` blanks
// in.
void AppendLines(std::string& text, std::string_view lines, std::size_t indent) {
    for (std::size_t from = 0;;) {
        const std::size_t end = lines.find('\n', from);
        // On the last line `end` is npos, so the count is larger than what is left and substr()
        // cuts it to the rest.
        text += lines.substr(from, end - from);
        text += '\n';
        if (end == std::string_view::npos)
            return;
        text.append(indent, ' ');
        from = end + 1;
    }
}

std::string Heading(const TCliOption& option) {
    std::string heading(option.Name);
    if (!option.ValueName.empty()) {
        heading += ' ';
        heading += option.ValueName;
    }
    return heading;
}

std::string ComposeUsage() {
    std::string text(Head);
    text += "\nCommands:\n";
    for (const TCliCommand& command : CliCommands()) {
        text.append(NameIndent, ' ');
        text += command.Name;
        text += ' ';
        // Further synopsis lines start under the first one: a name of 5 characters indents them by
        // 2 + 5 + 1 = 8.
        AppendLines(text, command.Synopsis, NameIndent + command.Name.size() + 1);
        text.append(HelpIndent, ' ');
        AppendLines(text, command.Help, HelpIndent);
    }
    text += "\nOptions:\n";
    std::size_t width = 0;
    for (const TCliOption& option : CliOptions())
        width = std::max(width, Heading(option).size());
    // Two blanks between the longest heading and its help, as between the others.
    const std::size_t helpColumn = NameIndent + width + 2;
    for (const TCliOption& option : CliOptions()) {
        const std::string heading = Heading(option);
        text.append(NameIndent, ' ');
        text += heading;
        // At least 2, as no heading is longer than `width`, so the unsigned subtraction cannot
        // wrap: width 20 and a heading of 12 give 24 - 2 - 12 = 10 blanks.
        text.append(helpColumn - NameIndent - heading.size(), ' ');
        AppendLines(text, option.Help, helpColumn);
    }
    text += '\n';
    text += Foot;
    return text;
}

} // namespace

const std::string& UsageText() {
    static const std::string text = ComposeUsage();
    return text;
}

} // namespace furwatch::cli
