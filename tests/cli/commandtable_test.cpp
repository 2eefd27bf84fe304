// The tables of commands and options against what is written from them and about them: each
// synopsis names the options its command takes, and the man page lists the commands and
// options that the help does.
#include "cli/commandtable.h"
#include "cli/optiontable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace furwatch::cli {
namespace {

// The words of `text` that read as options, wherever they stand in brackets or bars.
std::set<std::string> OptionWords(std::string_view text) {
    std::set<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (std::string_view(" \n[]|\"").find(c) == std::string_view::npos) {
            word += c;
            continue;
        }
        if (word.size() > 1 && word[0] == '-')
            words.insert(word);
        word.clear();
    }
    return words;
}

std::set<std::string> Taken(const TCliCommand& command) {
    std::set<std::string> names;
    for (const std::string_view name : command.Options)
        if (!name.empty())
            names.emplace(name);
    return names;
}

TEST(CommandTable, EachSynopsisNamesTheOptionsItsCommandTakes) {
    for (const TCliCommand& command : CliCommands()) {
        SCOPED_TRACE(std::string(command.Name));
        EXPECT_EQ(FindCommand(command.Name), &command) << "one entry a name";
        EXPECT_EQ(OptionWords(command.Synopsis), Taken(command));
        for (const std::string& name : Taken(command))
            EXPECT_NE(FindOption(name), nullptr) << name;
    }
}

// What furwatch-cli.1 lists: the commands of its synopsis with the options shown for each,
// the synopsis lines of the program's own options, and the entries of its COMMANDS and
// OPTIONS sections, each in the page's order.
struct TManPage {
    std::vector<std::string> SynopsisCommands;
    std::map<std::string, std::set<std::string>> SynopsisOptions;
    std::set<std::string> SynopsisProgramOptions;
    std::vector<std::string> Commands;
    std::vector<std::string> Options;
};

// A roff line with the escapes of the page undone: dashes, unbreakable blanks and fonts.
std::string Plain(std::string line) {
    const std::pair<std::string_view, std::string_view> escapes[] = {
        {"\\-", "-"}, {"\\~", " "}, {"\\fI", ""}, {"\\fR", ""}, {"\\fB", ""}};
    for (const auto& [escape, text] : escapes)
        for (std::size_t at; (at = line.find(escape)) != std::string::npos;)
            line.replace(at, escape.size(), text);
    return line;
}

// The first word after a line's macro (".B name", ".BI --on \" date\"").
std::string FirstWord(const std::string& line) {
    const std::size_t from = line.find(' ') + 1;
    return line.substr(from, line.find(' ', from) - from);
}

TManPage ReadManPage(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    TManPage page;
    std::string section;
    std::string line;
    std::string synopsisEntry; // the command whose synopsis is being read
    bool afterTp = false;
    while (std::getline(file, line)) {
        line = Plain(line);
        if (line.starts_with(".SH ")) {
            section = line.substr(4);
            continue;
        }
        const std::string program = ".B furwatch-cli ";
        if (section == "SYNOPSIS" && line.starts_with(program)) {
            const std::string rest = line.substr(program.size());
            const std::string word = rest.substr(0, rest.find(' '));
            synopsisEntry.clear();
            if (word.starts_with('-')) {
                page.SynopsisProgramOptions.insert(word);
            } else {
                synopsisEntry = word;
                page.SynopsisCommands.push_back(word);
                page.SynopsisOptions[word] = OptionWords(rest.substr(word.size()));
            }
        } else if (line == ".br") {
            synopsisEntry.clear();
        } else if (section == "SYNOPSIS" && !synopsisEntry.empty()) {
            page.SynopsisOptions[synopsisEntry].merge(OptionWords(line));
        }
        if (afterTp && section == "COMMANDS")
            page.Commands.push_back(FirstWord(line));
        if (afterTp && section == "OPTIONS")
            page.Options.push_back(FirstWord(line));
        afterTp = line == ".TP";
    }
    return page;
}

TEST(CommandTable, TheManPageListsTheCommandsAndOptionsOfTheHelp) {
    const TManPage page = ReadManPage(FURWATCH_SOURCE_DIR "/man/furwatch-cli.1");
    std::vector<std::string> commands;
    std::set<std::string> takenByOne;
    for (const TCliCommand& command : CliCommands()) {
        commands.emplace_back(command.Name);
        ASSERT_TRUE(page.SynopsisOptions.contains(commands.back()))
            << "no synopsis of " << command.Name;
        EXPECT_EQ(page.SynopsisOptions.at(commands.back()), Taken(command))
            << "the synopsis of " << command.Name;
        takenByOne.merge(Taken(command));
    }
    EXPECT_EQ(page.SynopsisCommands, commands);
    EXPECT_EQ(page.Commands, commands);

    std::vector<std::string> options;
    std::set<std::string> programOptions;
    for (const TCliOption& option : CliOptions()) {
        options.emplace_back(option.Name);
        if (option.Name != EndOfOptions && !takenByOne.contains(options.back()))
            programOptions.insert(options.back());
    }
    EXPECT_EQ(page.Options, options);
    EXPECT_EQ(page.SynopsisProgramOptions, programOptions);
}

} // namespace
} // namespace furwatch::cli
