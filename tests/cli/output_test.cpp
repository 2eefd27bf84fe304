#include "cli/output.h"

#include "support/failingfilesystem.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace furwatch::cli {
namespace {

TEST(OutputTest, CsvQuotesOnlyFieldsThatNeedIt) {
    struct Case {
        const char* Field;
        const char* Expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Rex", "Rex"},
        {"  padded  ", "  padded  "},
        {"tab\there", "tab\there"},
        {"Wuffle's Pets", "Wuffle's Pets"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"\r\n", "\"\r\n\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.Field), c.Expected) << c.Field;
}

TEST(OutputTest, CsvLineConvertsWindows1252ToUtf8) {
    const std::vector<std::string> fields = {"Zo\xEB", "5\x80", "a,\x93q\x94", ""};
    EXPECT_EQ(CsvLine(fields), "Zo\xC3\xAB,5\xE2\x82\xAC,\"a,\xE2\x80\x9Cq\xE2\x80\x9D\",");
}

TEST(OutputTest, TabLineBlanksTabsAndLineBreaksInsideFields) {
    const std::vector<std::string> fields = {"a\tb", "c\r\nd", "", "Zo\xEB", "e\rf\ng"};
    EXPECT_EQ(TabLine(fields), "a b\tc  d\t\tZo\xC3\xAB\te f g");
}

TEST(OutputTest, PrintLineEndsEachTextWithANewline) {
    std::ostringstream out;
    PrintLine(out, "Today is Zo\xEB's birthday!");
    PrintLine(out, "");
    EXPECT_EQ(out.str(), "Today is Zo\xC3\xAB's birthday!\n\n");
}

TEST(OutputTest, FdBufferWritesEverythingAndKeepsTheErrnoOfAFailure) {
    furwatch::test::TTempDir dir;
    const std::string path = dir.File("out.txt");
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        TFdOutBuf buffer(fd);
        std::ostream out(&buffer);
        const std::string big(20000, 'x'); // more than one buffer's worth
        out << big << "end\n" << std::flush;
        EXPECT_TRUE(out.good());
        EXPECT_EQ(buffer.Error(), 0);
        ::close(fd);
    }
    EXPECT_EQ(furwatch::test::ReadAll(path).size(), 20004u);

    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full";
    TFdOutBuf buffer(full);
    std::ostream out(&buffer);
    out << "lost\n" << std::flush;
    EXPECT_FALSE(out.good());
    EXPECT_EQ(buffer.Error(), ENOSPC);
    EXPECT_EQ(WriteFailureMessage(out), "Disk full");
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
        TFdOutBuf buffer(fd, fs);
        std::ostream out(&buffer);
        out << std::string(9000, 'x') << std::flush;
        EXPECT_TRUE(out.good());
    }
    EXPECT_EQ(furwatch::test::ReadAll(path).size(), 9000u);

    // The first failure is kept, and nothing more is written after it.
    fs.Dribble = false;
    fs.WriteBudget = 30;
    fs.WriteError = EIO;
    TFdOutBuf buffer(fd, fs);
    std::ostream out(&buffer);
    out << std::string(100, 'y') << std::flush;
    EXPECT_FALSE(out.good());
    EXPECT_EQ(buffer.Error(), EIO);
    EXPECT_EQ(WriteFailureMessage(out), "I/O error 5");
    fs.WriteBudget.reset();
    out.clear();
    out << "more" << std::flush;
    EXPECT_FALSE(out.good());
    EXPECT_EQ(furwatch::test::ReadAll(path).size(), 9030u);
    ::close(fd);
}

TEST(OutputTest, AFailedStreamOfAnotherKindIsAnIoError) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(WriteFailureMessage(out), "I/O error 5");
}

} // namespace
} // namespace furwatch::cli
