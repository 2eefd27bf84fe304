// The usage of the desktop program: what it names, and the window's keys from their table.

#include "core/windowusage.h"

#include "core/windowkeys.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace furwatch;

TEST(WindowUsageText, NamesTheWordsTheOptionsAndEveryKey) {
    const std::string text = WindowUsageText();
    EXPECT_TRUE(text.starts_with("Usage: furwatch [--user-settings] [QT-OPTION]... "
                                 "[test | hide | LIST-FILE]\n"));
    // The line break and two spaces tie each word to the start of its own row, so a mention inside
    // a sentence does not count.
    for (const char* word : {"\n  test ", "\n  hide ", "\n  LIST-FILE ", "\n  --user-settings ",
                             "\n  --version ", "\n  -h, --help "})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    // One line a row, in the table's order, the descriptions in one column.
    const std::string head = "\nKeys of the main window:\n";
    // Stops here if the heading is missing, since the substr below would then start at a
    // meaningless place.
    ASSERT_NE(text.find(head), std::string::npos);
    std::istringstream rows(text.substr(text.find(head) + head.size()));
    std::size_t column = 0;
    for (const TWindowKey& key : WindowKeys) {
        // An entry without keys has no row; it must be skipped before a line is read, or the rows
        // and the table fall out of step.
        if (key.Keys.empty())
            continue;
        std::string line;
        std::getline(rows, line);
        const std::size_t at = line.find(key.Command);
        EXPECT_TRUE(line.starts_with("  " + std::string(key.Keys) + "  ")) << line;
        EXPECT_TRUE(at != std::string::npos && at + key.Command.size() == line.size()) << line;
        // Only spaces may stand between keys and description: for keys of 4 characters the search
        // starts at 6, after the indent.
        EXPECT_EQ(line.find_first_not_of(' ', 2 + key.Keys.size()), at) << line;
        // The first row has nothing to match and sets the column; later rows must repeat it.
        EXPECT_EQ(at, column == 0 ? at : column) << line;
        column = at;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_TRUE(text.ends_with("\n"));
}
