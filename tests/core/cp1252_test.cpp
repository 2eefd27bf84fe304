/*
 * Checks the conversion between Windows-1252 bytes and Unicode, first for single characters and
 * then for whole UTF-8 texts. The single-character tests fix the table in both directions, and the
 * text tests build on it, adding what happens to malformed UTF-8 and to characters that have no
 * byte. The last test covers the cut of a text to 255 bytes.
 */
#include "core/cp1252.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace furwatch {
namespace {

// Bytes below 0x80 and from 0xA0 up keep their number as code point. In between the table decides:
// 0x80 becomes U+20AC.
TEST(Cp1252ToUnicode, FollowsTheWindowsTable) {
    const struct {
        unsigned char Byte;
        char32_t CodePoint;
    } cases[] = {
        {0x00, 0x0000},
        {0x41, 0x0041},
        {0x7F, 0x007F},
        {0x80, 0x20AC},
        {0x82, 0x201A},
        {0x83, 0x0192},
        {0x85, 0x2026},
        {0x8A, 0x0160},
        {0x8C, 0x0152},
        {0x8E, 0x017D},
        {0x91, 0x2018},
        {0x93, 0x201C},
        {0x96, 0x2013},
        {0x97, 0x2014},
        {0x99, 0x2122},
        {0x9C, 0x0153},
        {0x9F, 0x0178},
        {0xA0, 0x00A0},
        {0xE9, 0x00E9},
        {0xFF, 0x00FF},
        // the five bytes Windows-1252 leaves undefined
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252ToUnicode(c.Byte), c.CodePoint) << std::hex << int{c.Byte};
}

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(byte))), byte);
        all += static_cast<char>(byte);
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsCp1252Text(utf8));
    // With nullopt a character without a byte would be dropped, so a loss shows as a shorter text
    // instead of a question mark.
    EXPECT_EQ(Utf8ToCp1252(utf8, std::nullopt), all);
}

TEST(UnicodeToCp1252, HasNoByteForCharactersOutsideTheTable) {
    // 0x80 and 0x9F are bytes of the table but not code points in it: those bytes stand for U+20AC
    // and U+0178. U+20AD is one past the euro sign.
    for (const char32_t codePoint : {0x80u, 0x9Fu, 0x100u, 0x20ADu, 0xFFFDu, 0x1F600u})
        EXPECT_EQ(UnicodeToCp1252(codePoint), std::nullopt)
            << std::hex << static_cast<std::uint32_t>(codePoint);
}

TEST(Cp1252ToUtf8, WritesEachByteAsItsCharacter) {
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80 5"), "Caf\u00E9 \u20AC 5");
    EXPECT_EQ(Cp1252ToUtf8("\x93Hi\x94"), "\u201CHi\u201D");
    EXPECT_EQ(Cp1252ToUtf8(""), "");
}

TEST(Utf8ToCp1252, ReplacesOrDropsWhatHasNoByteAndWhatIsMalformed) {
    // A sequence cut short counts as one error, so E2 82 gives one "?", while each byte of an
    // overlong, surrogate or too large form counts alone. The literal is split before "A" because
    // A is a hex digit and would join the \x82 escape.
    const struct {
        std::string Utf8;
        std::string Replaced;
        std::string Dropped;
    } cases[] = {
        {"Caf\u00E9 \u20AC", "Caf\xE9 \x80", "Caf\xE9 \x80"},
        {"a\u0100b\U0001F600c", "a?b?c", "abc"},
        {"a\xC3", "a?", "a"}, // cut short
        {"\xE2\x82"
         "A",
         "?A", "A"},                      // cut short before another character
        {"\xC0\xAF", "??", ""},           // overlong
        {"\xED\xA0\x80", "???", ""},      // surrogate
        {"\xF4\x90\x80\x80", "????", ""}, // above U+10FFFF
        {"\xFF\x80", "??", ""},           // no lead byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.Utf8), c.Replaced);
        EXPECT_EQ(Utf8ToCp1252(c.Utf8, std::nullopt), c.Dropped);
    }
    EXPECT_EQ(Utf8ToCp1252("x\u0100", '_'), "x_");
}

TEST(IsCp1252Text, AcceptsOnlyWellFormedTextOfTableCharacters) {
    EXPECT_TRUE(IsCp1252Text("Wuffle's Pets \u20AC\u00FF"));
    EXPECT_TRUE(IsCp1252Text(""));
    // Well-formed UTF-8, but U+0100 has no byte in the table.
    EXPECT_FALSE(IsCp1252Text("\u0100"));
    EXPECT_FALSE(IsCp1252Text("\xC3"));
    EXPECT_FALSE(IsCp1252Text("\xC0\xAF"));
}

TEST(ShortText, KeepsTheFirst255Bytes) {
    EXPECT_EQ(ShortText("Rex"), "Rex");
    EXPECT_EQ(ShortText(std::string(255, 'x')), std::string(255, 'x'));
    EXPECT_EQ(ShortText(std::string(255, 'x') + "yz"), std::string(255, 'x'));
}

} // namespace
} // namespace furwatch
