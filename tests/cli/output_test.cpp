/*
 * Checks how text and failures are written out by the command line program. Names arrive as
 * Windows-1252 bytes and leave as UTF-8, and controls are escaped in printed and tabbed lines but
 * kept in CSV, where they are quoted instead. The later tests follow bytes through TFdOutBuf to a
 * descriptor: a failed write marks the stream bad, the buffer keeps the errno, and
 * WriteFailureMessage turns it into words.
 */
#include "cli/output.h"

#include "cli/failuremessage.h"
#include "core/error.h"
#include "support/failingfilesystem.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace furwatch::cli {
namespace {

// A field is quoted if it holds a comma, a double quote or a control character, and quotes inside
// it are doubled. A lone quote therefore becomes four: two around the field and two for the quote.
// Spaces at the ends do not call for quoting.
TEST(OutputTest, CsvQuotesOnlyFieldsThatNeedIt) {
    struct Case {
        // The text is already UTF-8 at this level, so a C1 control shows up as the pair C2 81 and
        // not as a single byte.
        std::string Field;
        std::string Expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Rex", "Rex"},
        {"  padded  ", "  padded  "},
        {"tab\there", "\"tab\there\""},
        {"Wuffle's Pets", "Wuffle's Pets"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"\r\n", "\"\r\n\""},
        {std::string("nul\0", 4), std::string("\"nul\0\"", 6)},
        {"esc\x1B[0m", "\"esc\x1B[0m\""},
        {"del\x7F", "\"del\x7F\""},
        {"\x1F", "\"\x1F\""},
        // U+0081 and U+009D, the C1 controls of two undefined Windows-1252 bytes.
        {"c1\xC2\x81", "\"c1\xC2\x81\""},
        {"\xC2\x9D", "\"\xC2\x9D\""},
        // Characters whose UTF-8 holds bytes 0x80 to 0x9F are no controls.
        {"\xE2\x82\xAC \xC5\x92 \xC2\xA0 \xC3\x81", "\xE2\x82\xAC \xC5\x92 \xC2\xA0 \xC3\x81"},
        {" ~", " ~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.Field), c.Expected) << c.Field;
}

TEST(OutputTest, AFailureLeadsWithItsFileAndNoStorageReadsOutOfMemory) {
    // The path is put in front only when the error carries one, as the next check shows.
    EXPECT_EQ(FailureMessage(EInOutError("Disk full", ENOSPC, "/shop/list.pet")),
              "/shop/list.pet: Disk full");
    EXPECT_EQ(FailureMessage(EInOutError("Disk full", ENOSPC)), "Disk full");
    EXPECT_EQ(FailureMessage(EConvertError("Invalid date")), "Invalid date");
    EXPECT_EQ(FailureMessage(EOutOfMemory()), "Out of memory");
    // As the window's error box words it, wherever the allocation failed.
    EXPECT_EQ(FailureMessage(std::bad_alloc()), "Out of memory");
}

TEST(OutputTest, CsvLineConvertsWindows1252ToUtf8) {
    // The curly quotes 0x93 and 0x94 are not the CSV quote and are not doubled; the third field is
    // quoted for its comma. The empty last field leaves a trailing comma, and no newline is added.
    const std::vector<std::string> fields = {"Zo\xEB", "5\x80", "a,\x93q\x94", ""};
    EXPECT_EQ(CsvLine(fields), "Zo\xC3\xAB,5\xE2\x82\xAC,\"a,\xE2\x80\x9Cq\xE2\x80\x9D\",");
}

// CSV keeps control bytes as they are, in a quoted field.
TEST(OutputTest, CsvLineKeepsControlsAndQuotesTheirFields) {
    // 0x81 and 0x9D have no character in Windows-1252 and turn into C1 controls, so their fields
    // are quoted. 0x80 and 0x9F are the euro sign and a letter, so theirs is not.
    const std::vector<std::string> fields = {"a\tb", "\x1B[31mRex", "x\x81y",
                                             "\x9D", "\x80\x9F",    "line\nbreak"};
    EXPECT_EQ(CsvLine(fields), "\"a\tb\",\"\x1B[31mRex\",\"x\xC2\x81y\",\"\xC2\x9D\","
                               "\xE2\x82\xAC\xC5\xB8,\"line\nbreak\"");
}

TEST(OutputTest, ControlsAreEscapedAsCatVWritesThem) {
    struct Case {
        std::string Text;
        std::string Expected;
    };
    // The letter after the caret is the control's code plus 0x40, so 0x1B gives 0x5B, the opening
    // bracket. Delete does not fit that sum and is written ^?.
    const Case cases[] = {
        {"", ""},
        {std::string("\0", 1), "^@"},
        {"\x01\x07\x08", "^A^G^H"},
        {"\t\n\v\f\r", "^I^J^K^L^M"},
        {"\x1B[31mred\x1B[0m", "^[[31mred^[[0m"},
        {"\x1C\x1D\x1E\x1F", "^\\^]^^^_"},
        {"\x7F", "^?"},
        // The five bytes Windows-1252 leaves undefined stand for C1 controls.
        {"\x81\x8D\x8F\x90\x9D", "M-^AM-^MM-^OM-^PM-^]"},
        // Every other byte stays, the characters of 0x80 to 0x9F and 0xA0 to 0xFF included.
        {"\x80\x82\x8E\x9C\x9F", "\x80\x82\x8E\x9C\x9F"},
        {"Caf\xE9 \xA0\xFF", "Caf\xE9 \xA0\xFF"},
        {" !~^M-A", " !~^M-A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeControls(c.Text), c.Expected) << testing::PrintToString(c.Text);

    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    std::string expected;
    // The braces make a string of two characters; with parentheses the caret would be taken as a
    // count.
    for (int b = 0; b < 0x20; ++b)
        expected += std::string{'^', static_cast<char>(b + 0x40)};
    // From 0x20, 0x5F bytes reach up to 0x7E, which are copied as they are, and ^? then stands for
    // 0x7F.
    expected += everyByte.substr(0x20, 0x5F) + "^?";
    for (int b = 0x80; b < 0x100; ++b) {
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        // The high controls lose 0x80 before the same sum: 0x81 becomes 1, then 0x41, giving M-^A.
        expected += undefined ? std::string{'M', '-', '^', static_cast<char>(b - 0x80 + 0x40)}
                              : std::string(1, static_cast<char>(b));
    }
    EXPECT_EQ(EscapeControls(everyByte), expected);
}

TEST(OutputTest, TabLineEscapesControlsInsideFields) {
    // Since a tab inside a field is written ^I, a real tab in the line can only be a separator.
    // The empty third field shows as two tabs in a row.
    const std::vector<std::string> fields = {"a\tb", "c\r\nd", "", "Zo\xEB", "e\rf\ng\x8D"};
    EXPECT_EQ(TabLine(fields), "a^Ib\tc^M^Jd\t\tZo\xC3\xAB\te^Mf^JgM-^M");
}

TEST(OutputTest, PrintLineEndsEachTextWithANewline) {
    std::ostringstream out;
    PrintLine(out, "Today is Zo\xEB's birthday!");
    PrintLine(out, "");
    // Escape and bell would start and end a terminal command that sets the window title; in caret
    // notation they are only text, and the newline cannot split the message.
    PrintLine(out, "Today is \x1B]0;pwned\x07Rex\nX\x90's birthday!");
    EXPECT_EQ(out.str(), "Today is Zo\xC3\xAB's birthday!\n\n"
                         "Today is ^[]0;pwned^GRex^JXM-^P's birthday!\n");
}

TEST(OutputTest, FdBufferWritesEverythingAndKeepsTheErrnoOfAFailure) {
    furwatch::test::TTempDir dir;
    const std::string path = dir.File("out.txt");
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        TFdOutBuf buffer(fd, HostFileSystem());
        std::ostream out(&buffer);
        const std::string big(20000, 'x'); // more than one buffer's worth
        // The flush matters: it pushes the last bytes out before the descriptor is closed and
        // before the error is read.
        out << big << "end\n" << std::flush;
        EXPECT_TRUE(out.good());
        EXPECT_EQ(buffer.Error(), 0);
        ::close(fd);
    }
    // 20000 bytes of x and the four of the closing text.
    EXPECT_EQ(furwatch::test::ReadAll(path).size(), 20004u);

    // On Linux, writes to this device fail as if the disk were full, which gives a real ENOSPC.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full";
    TFdOutBuf buffer(full, HostFileSystem());
    std::ostream out(&buffer);
    out << "lost\n" << std::flush;
    EXPECT_FALSE(out.good());
    EXPECT_EQ(buffer.Error(), ENOSPC);
    EXPECT_EQ(WriteFailureMessage(out, HostFileSystem()), "Disk full");
    ::close(full);
}

TEST(OutputTest, FdBufferWritesThroughTheFileSystemItIsGiven) {
    furwatch::test::TTempDir dir;
    const std::string path = dir.File("out.txt");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    furwatch::test::TFailingFileSystem fs;
    {
        // Short and interrupted writes are carried on to the end.
        fs.Dribble = true;
        // The buffer hands its writes to this file system, so a test can decide how they go.
        TFdOutBuf buffer(fd, fs);
        std::ostream out(&buffer);
        out << std::string(9000, 'x') << std::flush;
        EXPECT_TRUE(out.good());
    }
    EXPECT_EQ(furwatch::test::ReadAll(path).size(), 9000u);

    // The first failure is kept, and nothing more is written after it.
    fs.Dribble = false;
    // The budget lets 30 bytes through, and the write after that fails with the error set below.
    fs.WriteBudget = 30;
    fs.WriteError = EIO;
    // A new buffer starts without an error, while the descriptor keeps its place after the first
    // 9000 bytes.
    TFdOutBuf buffer(fd, fs);
    std::ostream out(&buffer);
    out << std::string(100, 'y') << std::flush;
    EXPECT_FALSE(out.good());
    EXPECT_EQ(buffer.Error(), EIO);
    EXPECT_EQ(WriteFailureMessage(out, HostFileSystem()), "I/O error 5");
    // From here writes could succeed again and the stream's own state is cleared, so only the
    // error remembered by the buffer can make the next output fail.
    fs.WriteBudget.reset();
    out.clear();
    out << "more" << std::flush;
    EXPECT_FALSE(out.good());
    // 9000 bytes plus the 30 allowed: neither the other 70 nor the later word was written.
    EXPECT_EQ(furwatch::test::ReadAll(path).size(), 9030u);
    ::close(fd);
}

TEST(OutputTest, AFailedStreamOfAnotherKindIsAnIoError) {
    // A string stream has no descriptor buffer to ask for an errno, so the message falls back to
    // the general error 5.
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(WriteFailureMessage(out, HostFileSystem()), "I/O error 5");
}

} // namespace
} // namespace furwatch::cli
