// The command line: options taken out, and the list file the first argument names.

#include "core/cmdline.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace furwatch;

TEST(TakeOption, TakesEveryCopyAndKeepsTheRestInOrder) {
    // The strings own writable characters, which argv's char* needs and a literal does not give;
    // they must live as long as argv is used.
    std::string words[] = {"furwatch", "--user-settings", "test", "--user-settings", "hide"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(),
                    words[3].data(), words[4].data(), nullptr};
    int argc = 5;
    EXPECT_TRUE(TakeOption(argc, argv, "--user-settings"));
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[1], "test");
    EXPECT_STREQ(argv[2], "hide");
    // The closing null moves down with the kept words, from index 5 to index 3, so argv[argc] is
    // still null after the removal.
    EXPECT_EQ(argv[3], nullptr);
    EXPECT_FALSE(TakeOption(argc, argv, "--version"));
    EXPECT_EQ(argc, 3);
}

// The search starts at index 1: argv[0] stays even when it spells the option.
TEST(TakeOption, TheProgramsNameIsNoOption) {
    std::string name = "--version";
    char* argv[] = {name.data(), nullptr};
    int argc = 1;
    EXPECT_FALSE(TakeOption(argc, argv, "--version"));
    EXPECT_EQ(argc, 1);
}

// In these cases a first argument with a slash in it, or one that ends in lower-case .pet, is a
// path; otherwise the first word found becomes the command. A relative path gets the current
// directory in front, and "." parts and doubled slashes go, but ".." stays as written.
TEST(ReadCommandLine, TheFirstArgumentIsAListFileOrGivesTheCommandWord) {
    const std::string here = std::filesystem::current_path().string();
    const struct {
        std::vector<std::string> Args;
        std::string Command;
        std::optional<std::string> ListFile;
    } cases[] = {
        {{"/home/u/My Pets.pet"}, "", "/home/u/My Pets.pet"}, // taken whole, blanks and all
        {{"/home/u/list"}, "", "/home/u/list"},
        {{"shop.pet"}, "", here + "/shop.pet"},
        {{"./a//b/./shop"}, "", here + "/a/b/shop"},
        {{"../shop.pet"}, "", here + "/../shop.pet"},
        {{"shop.pet", "test"}, "", here + "/shop.pet"},
        // A file's name whatever its first word, as a double-click passes it.
        {{"test shop.pet"}, "", here + "/test shop.pet"},
        {{"hide me.pet"}, "", here + "/hide me.pet"},
        {{"test /x"}, "", here + "/test /x"},
        {{"hide/x.pet"}, "", here + "/hide/x.pet"},
        // Anything else keeps to the first word.
        {{"shop"}, "shop", std::nullopt},
        {{"shop.PET"}, "shop.PET", std::nullopt},
        {{}, "", std::nullopt},
        {{"test"}, "test", std::nullopt},
        {{"hide", "x.pet"}, "hide", std::nullopt},
        {{"hide test"}, "hide", std::nullopt},
        {{" \ttest"}, "test", std::nullopt},
        {{"", "test"}, "test", std::nullopt},
        {{"test.pet.bak"}, "test.pet.bak", std::nullopt},
    };
    for (const auto& c : cases) {
        // Labels a failure with the first argument; the empty list has none to index.
        const std::string name = c.Args.empty() ? "" : c.Args[0];
        const TCommandLine line = ReadCommandLine(c.Args);
        EXPECT_EQ(line.Command, c.Command) << name;
        EXPECT_EQ(line.ListFile, c.ListFile) << name;
        EXPECT_FALSE(line.Help) << name;
    }
}

TEST(ReadCommandLine, HelpIsAskedWhereverItStands) {
    // Help is looked for in the later arguments too, after a command, a list file or an unknown
    // option.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"test", "--help"}, {"shop.pet", "-h"}, {"-platform", "x", "-h"}})
        EXPECT_TRUE(ReadCommandLine(args).Help) << args.back();
    // Only a whole argument equal to --help or -h counts. "--help x" is a single argument with a
    // blank in it, so it does not match.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help x"}, {"-help"}, {"--HELP"}, {"-H"}, {"--help=1"}, {"h"}})
        EXPECT_FALSE(ReadCommandLine(args).Help) << args.back();
}
