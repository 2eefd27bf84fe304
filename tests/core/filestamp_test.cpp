/*
 * Checks when a stamp taken of a file says that the file on disk has become another one. The first
 * suite reads a file, which fills the stamp, then applies one change and asks the stamp; the
 * second saves through a file system with planted errors and asks the stamp that the save
 * returned. Both work in a temporary folder and put the question through the host file system. The
 * stamp has to exist before the change, or there would be nothing to compare with.
 */
#include "core/filestamp.h"

#include "core/fileio.h"
#include "support/failingfilesystem.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furwatch {
namespace {

using test::TFailingFileSystem;
using test::TTempDir;

const std::vector<std::uint8_t> Content(1587, 0x41);

// Follows symbolic links, as stat does, so the path of a link gives the status of its target. A
// failed stat is reported and the zeroed status returned, since ASSERT cannot be used in a
// function with a result.
struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// Sets access and modification time alike, to the nanosecond. A failing ASSERT leaves only this
// function, and the caller goes on after it.
void SetModified(const std::string& path, const timespec& when) {
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Writes the file over in place with other bytes and sets its modification time back, until
// its change time shows it (the clock may not have moved since the read).
void WriteWithItsTimeSetBack(const TTempDir&, const std::string& path) {
    const struct stat read = StatusOf(path);
    // Ten seconds bound the loop; a change time that stood still would otherwise hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        test::WriteAll(path, std::vector<std::uint8_t>(Content.size(), 0x42));
        SetModified(path, read.st_mtim);
        const timespec changed = StatusOf(path).st_ctim;
        if (changed.tv_sec != read.st_ctim.tv_sec || changed.tv_nsec != read.st_ctim.tv_nsec)
            return;
    } while (std::chrono::steady_clock::now() < deadline);
    FAIL() << "the change time never moved";
}

struct TChangeCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table can capture nothing.
    void (*Change)(const TTempDir& dir, const std::string& path);
    bool Changed;
};

// googletest finds this by argument lookup and prints the name in failures instead of the bytes of
// the struct.
void PrintTo(const TChangeCase& c, std::ostream* out) {
    *out << c.Name;
}

class FileStampTest : public ::testing::TestWithParam<TChangeCase> {};

TEST_P(FileStampTest, TellsAnotherFileSizeOrTimeButNothingElse) {
    TTempDir dir;
    const std::string path = dir.File("list.pet");
    test::WriteAll(path, Content);
    std::optional<TFileStamp> stamp;
    ReadFileBytes(path, 100000, stamp, HostFileSystem());
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->Path(), path);
    GetParam().Change(dir, path);
    EXPECT_EQ(stamp->ChangedOnDisk(HostFileSystem()), GetParam().Changed);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileStampTest,
    ::testing::Values(TChangeCase{"Untouched", [](const TTempDir&, const std::string&) {}, false},
                      TChangeCase{"ModeChanged",
                                  [](const TTempDir&, const std::string& path) {
                                      // Only the permission bits differ, which must not count as a
                                      // change.
                                      ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
                                  },
                                  false},
                      TChangeCase{"Gone",
                                  [](const TTempDir&, const std::string& path) {
                                      // A missing file is expected to count as not changed.
                                      std::filesystem::remove(path);
                                  },
                                  false},
                      TChangeCase{"Grown",
                                  [](const TTempDir&, const std::string& path) {
                                      std::filesystem::resize_file(path, Content.size() + 1);
                                  },
                                  true},
                      // Same inode and size: only the time tells.
                      TChangeCase{"RewrittenInPlace",
                                  [](const TTempDir&, const std::string& path) {
                                      timespec later = StatusOf(path).st_mtim;
                                      // No bytes are written here: moving the modification time on
                                      // by two seconds is the whole change.
                                      later.tv_sec += 2;
                                      SetModified(path, later);
                                  },
                                  true},
                      // Same inode, size and modification time: only the change time tells.
                      TChangeCase{"WrittenWithItsTimeSetBack", WriteWithItsTimeSetBack, true},
                      // Same size and time: only the inode tells.
                      TChangeCase{"Replaced",
                                  [](const TTempDir& dir, const std::string& path) {
                                      const std::string copy = dir.File("copy");
                                      // The copy is made while the first file still exists, so the
                                      // two cannot share an inode. Removing the first one
                                      // beforehand could let its inode number be used again.
                                      test::WriteAll(copy, Content);
                                      SetModified(copy, StatusOf(path).st_mtim);
                                      std::filesystem::rename(copy, path);
                                  },
                                  true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TSaveCase {
    const char* Name;
    void (*Install)(TFailingFileSystem&);
};

void PrintTo(const TSaveCase& c, std::ostream* out) {
    *out << c.Name;
}

class SaveStampTest : public ::testing::TestWithParam<TSaveCase> {};

// The stamp is taken from the descriptor written; naming, renaming and syncing the folder
// afterwards must not make the file look changed.
TEST_P(SaveStampTest, IsTheFileTheSaveLeft) {
    TTempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    // 3000 bytes of other content, so a stamp of the old file could not match the 1587 bytes
    // saved.
    test::WriteAll(dir.File("real/list.pet"), std::vector<std::uint8_t>(3000, 0x42));
    // The target is relative to the folder that holds the link, not to the working directory.
    std::filesystem::create_symlink("real/list.pet", dir.File("link"));
    TFailingFileSystem fs;
    GetParam().Install(fs);
    // The second round saves over what the first one left, this time through the link.
    for (const std::string& path : {dir.File("real/list.pet"), dir.File("link")}) {
        const TFileStamp stamp = WriteFileSafely(path, Content, fs);
        EXPECT_EQ(stamp.Path(), path);
        EXPECT_FALSE(stamp.ChangedOnDisk(HostFileSystem())) << path;
        // For the link, the expected stamp joins the link's own path with the status of the
        // target.
        EXPECT_EQ(stamp, TFileStamp(path, StatusOf(path))) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveStampTest,
                         ::testing::Values(TSaveCase{"Unnamed",
                                                     [](auto&) {
                                                     }},
                                           TSaveCase{"Named",
                                                     [](auto& fs) {
                                                         fs.TmpfileError = EOPNOTSUPP;
                                                     }},
                                           TSaveCase{"InPlace",
                                                     [](auto& fs) {
                                                         fs.CreateError = EACCES;
                                                     }}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace furwatch
