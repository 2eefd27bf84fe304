// The command line: options taken out, and the list file the first argument names.

#include "core/cmdline.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace furwatch;

TEST(TakeOption, TakesEveryCopyAndKeepsTheRestInOrder) {
    std::string words[] = {"furwatch", "--user-settings", "test", "--user-settings", "hide"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(),
                    words[3].data(), words[4].data(), nullptr};
    int argc = 5;
    EXPECT_TRUE(TakeOption(argc, argv, "--user-settings"));
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[1], "test");
    EXPECT_STREQ(argv[2], "hide");
    EXPECT_EQ(argv[3], nullptr);
    EXPECT_FALSE(TakeOption(argc, argv, "--version"));
    EXPECT_EQ(argc, 3);
}

TEST(TakeOption, TheProgramsNameIsNoOption) {
    std::string name = "--version";
    char* argv[] = {name.data(), nullptr};
    int argc = 1;
    EXPECT_FALSE(TakeOption(argc, argv, "--version"));
    EXPECT_EQ(argc, 1);
}

TEST(ListFileArgument, NamesAFileOnlyWithASlashOrThePetEnding) {
    const std::string here = std::filesystem::current_path().string();
    const struct {
        std::vector<std::string> Args;
        std::optional<std::string> Expected;
    } cases[] = {
        {{"/home/u/My Pets.pet"}, "/home/u/My Pets.pet"}, // taken whole, blanks and all
        {{"/home/u/list"}, "/home/u/list"},
        {{"shop.pet"}, here + "/shop.pet"},
        {{"./a//b/./shop"}, here + "/a/b/shop"},
        {{"../shop.pet"}, here + "/../shop.pet"},
        {{"shop.pet", "test"}, here + "/shop.pet"},
        {{"shop"}, std::nullopt},
        {{"shop.PET"}, std::nullopt},
        {{}, std::nullopt},
        {{"test"}, std::nullopt},
        {{"test /x.pet"}, std::nullopt}, // the command word still decides "test" and "hide"
        {{"hide x.pet"}, std::nullopt},
        {{"hide/x.pet"}, here + "/hide/x.pet"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListFileArgument(c.Args), c.Expected) << (c.Args.empty() ? "" : c.Args[0]);
}
