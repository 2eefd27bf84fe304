/*
 * Checks how files are read, probed and saved, and which message each failure gives the user. The
 * tests work on real temporary folders, and file systems derived from TFileSystem make single
 * calls fail, fall short or meet a change made by someone else. A save takes one of three paths:
 * an unnamed temporary file that gets a name once it is whole, a temporary file named from the
 * start, or writing into the existing file when the folder accepts no new one. After nearly every
 * save the tests compare content, mode or the folder's list of names, as a stray temporary file is
 * a failure too. Tests that lower process limits or change the user run in a child process, so
 * that the test program keeps its own.
 */
#include "core/fileio.h"

#include "core/error.h"
#include "support/failingfilesystem.h"
#include "support/privileges.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace furwatch {
namespace {

using test::RunInChild;
using test::RunUnprivileged;
using test::TChildResult;
using test::TFailingFileSystem;
using test::TTempDir;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The values step by 7 modulo 256 and repeat only after 256 bytes (offset 36 gives 255, offset 37
// gives 6). A piece that is lost, doubled or shifted therefore shows up, unless the shift is a
// multiple of 256.
std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<std::uint8_t>(k * 7 + 3);
    return bytes;
}

// Turns success or an EInOutError into a text, which also lets a child process hand back its
// result. Other exceptions are not caught and fail the test.
template <class TCall> std::string Outcome(TCall&& call) {
    try {
        call();
        return "ok";
    } catch (const EInOutError& error) {
        return error.what();
    }
}

// Sorted because a directory is listed in no particular order. Names beginning with a dot are
// included, so a temporary file left behind is seen.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. Links are
// followed, so the mode is that of the file they name.
unsigned ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// ASSERT_EQ leaves just this helper when it fails. The calling test is marked as failed but runs
// on.
void MakeFifo(const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
}

// ---------------------------------------------------------------------------------------------
// Messages

struct TMessageCase {
    // An errno, or one of the constants for conditions that have none, such as ReadBeyondEndError.
    int Error;
    const char* Message;
};

// GoogleTest finds this function by its name and uses it to print the parameter, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const TMessageCase& c, std::ostream* out) {
    *out << c.Error << " -> " << c.Message;
}

class FileErrorMessageTest : public ::testing::TestWithParam<TMessageCase> {};

// The file does not exist but its folder does. The ENOENT case depends on that, since a missing
// folder would turn "File not found" into "Invalid filename".
TEST_P(FileErrorMessageTest, MapsTheConditionToTheUsersMessage) {
    TTempDir dir;
    EXPECT_EQ(FileErrorMessage(GetParam().Error, dir.File("list.pet"), HostFileSystem()),
              GetParam().Message);
}

// The last three conditions have no words of their own and are reported by number. The numbers
// expected are Linux's values for EIO, EXDEV and ELOOP.
INSTANTIATE_TEST_SUITE_P(
    Conditions, FileErrorMessageTest,
    ::testing::Values(
        TMessageCase{ENOENT, "File not found"}, TMessageCase{ENOTDIR, "Invalid filename"},
        TMessageCase{ENAMETOOLONG, "Invalid filename"}, TMessageCase{EMFILE, "Too many open files"},
        TMessageCase{ENFILE, "Too many open files"}, TMessageCase{EACCES, "File access denied"},
        TMessageCase{EPERM, "File access denied"}, TMessageCase{EROFS, "File access denied"},
        TMessageCase{EISDIR, "File access denied"}, TMessageCase{ETXTBSY, "File access denied"},
        TMessageCase{NotRegularFileError, "File access denied"},
        TMessageCase{ENXIO, "Invalid drive"}, TMessageCase{ENODEV, "Invalid drive"},
        TMessageCase{ReadBeyondEndError, "Read beyond end of file"},
        TMessageCase{ShortWriteError, "Disk full"}, TMessageCase{ENOSPC, "Disk full"},
        TMessageCase{EDQUOT, "Disk full"}, TMessageCase{EFBIG, "Disk full"},
        TMessageCase{ENOMEM, "Out of memory"}, TMessageCase{EIO, "I/O error 5"},
        TMessageCase{EXDEV, "I/O error 18"}, TMessageCase{ELOOP, "I/O error 40"}));

TEST(FileErrorMessage, BlamesTheNameWhenItsFolderIsMissingOrTheNameIsUnusable) {
    TTempDir dir;
    EXPECT_EQ(FileErrorMessage(ENOENT, dir.File("gone/list.pet"), HostFileSystem()),
              "Invalid filename");
    EXPECT_EQ(FileErrorMessage(ENOENT, "", HostFileSystem()), "Invalid filename");
    // The length is given so that the zero byte stays in the string. A name with a zero in it
    // cannot be handed to the system whole, so the name is blamed whatever the error was.
    EXPECT_EQ(FileErrorMessage(EACCES, std::string("a\0b", 3), HostFileSystem()),
              "Invalid filename");
}

// A file system in which nothing exists, folders included.
class TEmptyFileSystem final : public TFileSystem {
public:
    int Open(const char*, int, unsigned) override { return Missing(); }
    int Stat(const char*, struct stat*) override { return Missing(); }

private:
    // Fails as a system call does, with -1 and the reason in errno, because the code under test
    // takes the reason from there.
    static int Missing() {
        errno = ENOENT;
        return -1;
    }
};

TEST(FileErrorMessage, AsksTheFileSystemItIsGivenWhetherTheFolderIsThere) {
    TTempDir dir; // on the host, but not in the file system the read goes through
    TEmptyFileSystem empty;
    EXPECT_EQ(FileErrorMessage(ENOENT, dir.File("list.pet"), empty), "Invalid filename");
    // The read has to pass its own file system on to the message. If the host were asked, the
    // folder would be found there and the text would be "File not found".
    try {
        ReadFileBytes(dir.File("list.pet"), 10, empty);
        ADD_FAILURE() << "read from an empty file system";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Invalid filename");
    }
}

TEST(ThrowFileError, CarriesTheErrnoOrZeroWhereThereIsNone) {
    const auto codeOf = [](int error) {
        try {
            ThrowFileError(error, "/tmp/x", HostFileSystem());
        } catch (const EInOutError& e) {
            return e.ErrorCode;
        }
        // Reached only if nothing was thrown. No expected code is -100, so a missing exception
        // fails the comparison.
        return -100;
    };
    EXPECT_EQ(codeOf(EIO), EIO);
    EXPECT_EQ(codeOf(ReadBeyondEndError), 0);
    EXPECT_EQ(codeOf(ShortWriteError), 0);
}

// ---------------------------------------------------------------------------------------------
// IsRegularFile

TEST(IsRegularFile, CountsOnlyRegularFilesFollowingLinks) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), Bytes("x"));
    test::WriteAll(dir.File(".hidden"), Bytes("x"));
    std::filesystem::create_directory(dir.File("folder"));
    MakeFifo(dir.File("fifo"));
    // The target is relative and resolved from the link's own folder, not from the working
    // directory.
    std::filesystem::create_symlink("list.pet", dir.File("link"));
    std::filesystem::create_symlink("nowhere", dir.File("dangling"));

    EXPECT_TRUE(IsRegularFile(dir.File("list.pet"), HostFileSystem()));
    EXPECT_TRUE(IsRegularFile(dir.File(".hidden"), HostFileSystem()));
    EXPECT_TRUE(IsRegularFile(dir.File("link"), HostFileSystem()));
    EXPECT_FALSE(IsRegularFile(dir.File("folder"), HostFileSystem()));
    EXPECT_FALSE(IsRegularFile(dir.File("fifo"), HostFileSystem()));
    EXPECT_FALSE(IsRegularFile(dir.File("dangling"), HostFileSystem()));
    EXPECT_FALSE(IsRegularFile(dir.File("missing"), HostFileSystem()));
    EXPECT_FALSE(IsRegularFile("", HostFileSystem()));
    // Cut at the zero byte, this name would be the existing list.pet, so the check must look at
    // the whole string before it calls the system.
    EXPECT_FALSE(IsRegularFile(dir.File("list.pet") + std::string(1, '\0'), HostFileSystem()));
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST(ReadFileBytes, ReadsTheWholeFileOrNoMoreThanTheLimit) {
    TTempDir dir;
    const auto content = Pattern(1000);
    test::WriteAll(dir.File("f"), content);
    EXPECT_EQ(ReadFileBytes(dir.File("f"), 5000, HostFileSystem()), content);
    EXPECT_TRUE(ReadFileBytes(dir.File("f"), 0, HostFileSystem()).empty());

    // Cutting the result to the limit would not be enough. The file system adds up what it is
    // asked for, which shows that no more than 100 bytes were requested.
    TFailingFileSystem counting;
    EXPECT_EQ(ReadFileBytes(dir.File("f"), 100, counting),
              std::vector<std::uint8_t>(content.begin(), content.begin() + 100));
    EXPECT_LE(counting.AskedToRead, 100);
}

// Reports a size of its choosing for every open file, as a file that changes while it is read
// (or one in /proc, which reports none) does.
class TReportedSize final : public TFileSystem {
public:
    explicit TReportedSize(off_t size) : Size(size) {}
    // The real call runs first, so the file type and the other fields stay true and the file still
    // passes as a regular one. Just the size is replaced.
    int Fstat(int fd, struct stat* status) override {
        const int result = TFileSystem::Fstat(fd, status);
        status->st_size = Size;
        return result;
    }

private:
    off_t Size;
};

// The reported size may be no more than a hint. A reader that trusted it would return nothing for
// 0, stop early at 70000, or try to make room for 2 to the power of 40 bytes. The limits lie on
// both sides of the 150000 bytes that are really there, so one read ends at the end of the file
// and the other at the limit.
TEST(ReadFileBytes, ReadsWhatIsThereWhateverSizeTheFileReports) {
    TTempDir dir;
    const auto content = Pattern(150000);
    test::WriteAll(dir.File("f"), content);
    const std::vector<std::uint8_t> first(content.begin(), content.begin() + 100000);
    for (const off_t reported :
         {off_t{0}, off_t{1}, off_t{70000}, off_t{149999}, off_t{150000}, off_t{1} << 40}) {
        TReportedSize fs(reported);
        EXPECT_EQ(ReadFileBytes(dir.File("f"), 200000, fs), content) << reported;
        EXPECT_EQ(ReadFileBytes(dir.File("f"), 100000, fs), first) << reported;
    }
}

// Getting fewer bytes than asked for is not the end of the file, and an interrupted call is not an
// error. In both cases the reader has to ask again for the rest.
TEST(ReadFileBytes, LoopsOverShortAndInterruptedReads) {
    TTempDir dir;
    const auto content = Pattern(600);
    test::WriteAll(dir.File("f"), content);
    TFailingFileSystem dribble;
    dribble.Dribble = true;
    EXPECT_EQ(ReadFileBytes(dir.File("f"), 600, dribble), content);
}

TEST(ReadFileBytes, NamesWhatIsWrongWithThePath) {
    TTempDir dir;
    test::WriteAll(dir.File("file"), Bytes("x"));
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink("nowhere", dir.File("dangling"));
    // Binding the socket creates an entry for it in the folder. On Linux, opening such an entry
    // fails with ENXIO, which on its own would read "Invalid drive", yet the user is to see "File
    // access denied" as for other things that are not regular files.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.File("socket");
    // The path field in the address has a fixed size. Being strictly shorter leaves at least one
    // byte of the zeroed struct as the terminator.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const struct {
        std::string Path;
        const char* Message;
    } cases[] = {
        {dir.File("missing"), "File not found"},
        {dir.File("dangling"), "File not found"},
        {dir.File("gone/missing"), "Invalid filename"},
        {dir.File("file/inside"), "Invalid filename"},
        {dir.File(std::string(NAME_MAX + 1, 'n')), "Invalid filename"},
        {"", "Invalid filename"},
        {dir.File("file") + std::string(1, '\0') + "x", "Invalid filename"},
        {dir.File("folder"), "File access denied"},
        {"/dev/null", "File access denied"},
        {socketPath, "File access denied"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { ReadFileBytes(c.Path, 100, HostFileSystem()); }), c.Message)
            << c.Path;
    ::close(listening);
}

TEST(ReadFileBytes, ReportsOtherReadErrorsByNumber) {
    TTempDir dir;
    test::WriteAll(dir.File("f"), Pattern(10));
    TFailingFileSystem failing;
    failing.ReadError = EIO;
    EXPECT_EQ(Outcome([&] { ReadFileBytes(dir.File("f"), 10, failing); }), "I/O error 5");
}

// The pieces are views into the caller's buffer, which the next piece overwrites, so the callback
// copies each one. Joined, they must give the file up to the limit.
TEST(ReadFilePieces, FillsTheBufferForEveryPieceButTheLastUpToTheLimit) {
    TTempDir dir;
    const auto content = Pattern(1000);
    test::WriteAll(dir.File("f"), content);
    const struct {
        std::size_t Limit;
        std::size_t Buffer;
        bool Dribble;
    } cases[] = {
        {5000, 100, false}, // whole pieces only, and no empty one after them
        {5000, 300, false}, // a shorter last piece
        {5000, 300, true},  // short and interrupted reads fill each piece all the same
        {650, 300, false},  // the limit ends the last piece
        {0, 300, false},    // no piece at all
    };
    for (const auto& c : cases) {
        TFailingFileSystem fs;
        fs.Dribble = c.Dribble;
        std::vector<std::uint8_t> buffer(c.Buffer);
        std::vector<std::uint8_t> read;
        std::vector<std::size_t> sizes;
        std::optional<TFileStamp> stamp;
        ReadFilePieces(
            dir.File("f"), c.Limit, buffer,
            [&](std::span<const std::uint8_t> piece) {
                sizes.push_back(piece.size());
                read.insert(read.end(), piece.begin(), piece.end());
            },
            stamp, fs);
        const std::size_t total = std::min(c.Limit, content.size());
        EXPECT_EQ(read, std::vector<std::uint8_t>(content.begin(), content.begin() + total))
            << c.Limit << " " << c.Buffer;
        // The length divided by the buffer size and rounded up: 1000 bytes in pieces of 300 make
        // 4, 650 make 3, 1000 in pieces of 100 make exactly 10, and a limit of 0 makes none.
        EXPECT_EQ(sizes.size(), (total + c.Buffer - 1) / c.Buffer) << c.Limit << " " << c.Buffer;
        // Written as k + 1 < size because size - 1 would wrap around to a huge number when there
        // are no pieces.
        for (std::size_t k = 0; k + 1 < sizes.size(); ++k)
            EXPECT_EQ(sizes[k], c.Buffer) << c.Limit << " " << c.Buffer;
        // Checked just where the limit lies inside the file. With a larger limit, the reader may
        // well ask beyond the last byte to find out that the file has ended.
        if (c.Limit < content.size()) { // nothing is asked for past it
            EXPECT_LE(fs.AskedToRead, static_cast<long>(c.Limit));
        }
        EXPECT_TRUE(stamp.has_value());
    }

    TFailingFileSystem failing;
    failing.ReadError = EIO;
    std::vector<std::uint8_t> buffer(100);
    std::optional<TFileStamp> stamp;
    EXPECT_EQ(Outcome([&] {
                  ReadFilePieces(
                      dir.File("f"), 1000, buffer, [](auto) {}, stamp, failing);
              }),
              "I/O error 5");
    // A stamp is given only for a read that went through, so a caller cannot take one from a
    // failed read.
    EXPECT_FALSE(stamp.has_value());
}

TEST(FilesOnAFifo, NeitherHangNorCountAsFiles) {
    TTempDir dir;
    MakeFifo(dir.File("fifo"));
    // In a child with an alarm, so that a blocking open fails the test instead of stalling it.
    const TChildResult result = RunInChild(
        [&] {
            // The child hands back a single text, so the two results are joined with a bar and
            // compared together.
            return Outcome([&] { ReadFileBytes(dir.File("fifo"), 100, HostFileSystem()); }) + "|" +
                   Outcome(
                       [&] { WriteFileSafely(dir.File("fifo"), Bytes("data"), HostFileSystem()); });
        },
        10);
    ASSERT_EQ(result.Kind, TChildResult::Ran) << result.Text;
    EXPECT_EQ(result.Text, "File access denied|File access denied");
    // lstat looks at the entry itself. It must still be the fifo, for a save that went ahead would
    // have put a regular file in its place.
    struct stat status {};
    ASSERT_EQ(::lstat(dir.File("fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"fifo"});
}

TEST(FilesWithoutFreeDescriptors, FailWithTooManyOpenFiles) {
    TTempDir dir;
    test::WriteAll(dir.File("f"), Bytes("old"));
    const TChildResult result = RunInChild([&] {
        // The lowest free descriptor becomes the limit, so no further one can be opened.
        const int next = ::open("/dev/null", O_RDONLY);
        ::close(next);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        // The limit is one more than the highest number a descriptor may have, so setting it to
        // the lowest free number rules that one out as well. Descriptors that are already open
        // keep working.
        limit.rlim_cur = static_cast<rlim_t>(next);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("setrlimit failed");
        return Outcome([&] { ReadFileBytes(dir.File("f"), 10, HostFileSystem()); }) + "|" +
               Outcome([&] { WriteFileSafely(dir.File("f"), Bytes("new"), HostFileSystem()); });
    });
    ASSERT_EQ(result.Kind, TChildResult::Ran) << result.Text;
    EXPECT_EQ(result.Text, "Too many open files|Too many open files");
    // Read in the parent, whose limit was not touched. The save failed before it could change the
    // file.
    EXPECT_EQ(test::ReadAll(dir.File("f")), Bytes("old"));
}

// ---------------------------------------------------------------------------------------------
// Saving

class WriteFileSafelyTest : public ::testing::Test {
protected:
    // The mask for new files belongs to the whole process, so the old one is kept and put back, or
    // later tests would create files with other modes.
    void SetUp() override { OldMask = ::umask(022); }
    void TearDown() override { ::umask(OldMask); }
    TTempDir Dir;
    mode_t OldMask = 0;
};

TEST_F(WriteFileSafelyTest, CreatesANewFileWithTheUsualModeAndNothingElse) {
    ::umask(027);
    const auto content = Pattern(1587);
    WriteFileSafely(Dir.File("list.pet"), content, HostFileSystem());
    EXPECT_EQ(test::ReadAll(Dir.File("list.pet")), content);
    // A new file asks for 0666, and the mask 027 set above takes away the group's write bit and
    // all of the others' bits, which leaves 0640.
    EXPECT_EQ(ModeOf(Dir.File("list.pet")), 0640u);
    EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{"list.pet"});
}

// The mask 077 would leave a new file with 0600 at most. Finding 0604 afterwards shows that the
// mode of the replaced file is set explicitly and does not depend on the mask.
TEST_F(WriteFileSafelyTest, ReplacesTheContentAndKeepsTheMode) {
    ::umask(077);
    test::WriteAll(Dir.File("list.pet"), Pattern(5000));
    ASSERT_EQ(::chmod(Dir.File("list.pet").c_str(), 0604), 0);
    WriteFileSafely(Dir.File("list.pet"), Bytes("short"), HostFileSystem());
    EXPECT_EQ(test::ReadAll(Dir.File("list.pet")), Bytes("short"));
    EXPECT_EQ(ModeOf(Dir.File("list.pet")), 0604u);
    EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{"list.pet"});

    // Empty content is a valid save and leaves an empty file. It must not be taken for having
    // nothing to do.
    WriteFileSafely(Dir.File("list.pet"), {}, HostFileSystem());
    EXPECT_TRUE(test::ReadAll(Dir.File("list.pet")).empty());
}

// A rename onto a link would replace the link itself, so the save has to find the file at the end
// of the chain first. The chain mixes an absolute link with a relative one, which counts from the
// folder the link is in. A link that leads nowhere yet makes its target.
TEST_F(WriteFileSafelyTest, KeepsLinksAndReplacesTheFileTheyName) {
    std::filesystem::create_directory(Dir.File("real"));
    test::WriteAll(Dir.File("real/list.pet"), Bytes("old"));
    std::filesystem::create_symlink("real/list.pet", Dir.File("first"));
    std::filesystem::create_symlink(Dir.File("first"), Dir.File("second"));
    std::filesystem::create_symlink("real/new.pet", Dir.File("dangling"));

    WriteFileSafely(Dir.File("second"), Bytes("through two links"), HostFileSystem());
    WriteFileSafely(Dir.File("dangling"), Bytes("made"), HostFileSystem());

    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("first")));
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("second")));
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("dangling")));
    EXPECT_EQ(test::ReadAll(Dir.File("real/list.pet")), Bytes("through two links"));
    EXPECT_EQ(test::ReadAll(Dir.File("real/new.pet")), Bytes("made"));
    // The temporary file belongs in the folder of the real file, since a rename works only within
    // one file system. This is where one left behind would be found.
    EXPECT_EQ(Entries(Dir.File("real")), (std::vector<std::string>{"list.pet", "new.pet"}));
}

TEST_F(WriteFileSafelyTest, KeepsTheOwnerWhereTheProcessMayGiveFilesAway) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    test::WriteAll(Dir.File("list.pet"), Bytes("old"));
    // Any user and group other than root's would do. The replacement is a new file that would
    // belong to root, so the save has to hand it over to the earlier owner.
    ASSERT_EQ(::chown(Dir.File("list.pet").c_str(), 65534, 65534), 0);
    WriteFileSafely(Dir.File("list.pet"), Bytes("new"), HostFileSystem());
    struct stat status {};
    ASSERT_EQ(::stat(Dir.File("list.pet").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

// A write may take part of the bytes or be interrupted, and the save has to carry on from where
// the last one stopped.
TEST_F(WriteFileSafelyTest, LoopsOverShortAndInterruptedWrites) {
    TFailingFileSystem dribble;
    dribble.Dribble = true;
    const auto content = Pattern(1000);
    WriteFileSafely(Dir.File("list.pet"), content, dribble);
    EXPECT_EQ(test::ReadAll(Dir.File("list.pet")), content);
}

TEST_F(WriteFileSafelyTest, RefusesWhatIsNoFile) {
    std::filesystem::create_directory(Dir.File("folder"));
    const struct {
        std::string Path;
        const char* Message;
    } cases[] = {
        {Dir.File("folder"), "File access denied"},
        {Dir.File("new") + "/", "File access denied"},
        {Dir.File("gone/list.pet"), "Invalid filename"},
        {"", "Invalid filename"},
        {Dir.File("a") + std::string(1, '\0'), "Invalid filename"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { WriteFileSafely(c.Path, Bytes("x"), HostFileSystem()); }),
                  c.Message)
            << c.Path;
    EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(std::filesystem::is_empty(Dir.File("folder")));
}

// Install is a plain function pointer, which a lambda without captures converts to. Name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct TFailureCase {
    const char* Name;
    void (*Install)(TFailingFileSystem&);
    const char* Message;
};

void PrintTo(const TFailureCase& c, std::ostream* out) {
    *out << c.Name;
}

class SafeSaveFailureTest : public ::testing::TestWithParam<TFailureCase> {};

// Until the final rename the target is not touched, so a failure at an earlier call, or of the
// rename itself, must leave its content and mode alone. The temporary file made by then has to be
// removed.
TEST_P(SafeSaveFailureTest, KeepsTheEarlierContentAndLeavesNoTemporaryFile) {
    TTempDir dir;
    const std::string target = dir.File("list.pet");
    test::WriteAll(target, Bytes("earlier content"));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    TFailingFileSystem failing;
    GetParam().Install(failing);
    EXPECT_EQ(Outcome([&] { WriteFileSafely(target, Pattern(1587), failing); }),
              GetParam().Message);
    EXPECT_EQ(test::ReadAll(target), Bytes("earlier content"));
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.pet"});
}

// The two naming errors here end the save. ENOENT and EPERM from the same call do not, as
// UnnamedTemporaryFileTest shows: they make the save start again with a named file.
INSTANTIATE_TEST_SUITE_P(
    Calls, SafeSaveFailureTest,
    ::testing::Values(
        TFailureCase{"WriteFullAfter100",
                     [](auto& fs) {
                         // The first 100 bytes go through and later writes fail with the error set
                         // below. In WriteStopsAfter100 no error is set, and that too is reported
                         // as a full disk.
                         fs.WriteBudget = 100;
                         fs.WriteError = ENOSPC;
                     },
                     "Disk full"},
        TFailureCase{"WriteStopsAfter100", [](auto& fs) { fs.WriteBudget = 100; }, "Disk full"},
        TFailureCase{"WriteOverQuota",
                     [](auto& fs) {
                         fs.WriteBudget = 100;
                         fs.WriteError = EDQUOT;
                     },
                     "Disk full"},
        TFailureCase{"WriteIoError",
                     [](auto& fs) {
                         fs.WriteBudget = 100;
                         fs.WriteError = EIO;
                     },
                     "I/O error 5"},
        TFailureCase{"Fsync", [](auto& fs) { fs.FsyncError = EIO; }, "I/O error 5"},
        TFailureCase{"Close", [](auto& fs) { fs.CloseError = EIO; }, "I/O error 5"},
        TFailureCase{"RenameAcrossDevices", [](auto& fs) { fs.RenameError = EXDEV; },
                     "I/O error 18"},
        TFailureCase{"RenameRefused", [](auto& fs) { fs.RenameError = EACCES; },
                     "File access denied"},
        TFailureCase{"Fchmod", [](auto& fs) { fs.FchmodError = EIO; }, "I/O error 5"},
        TFailureCase{"CreateNoDescriptor", [](auto& fs) { fs.CreateError = EMFILE; },
                     "Too many open files"},
        TFailureCase{"CreateDiskFull", [](auto& fs) { fs.CreateError = ENOSPC; }, "Disk full"},
        TFailureCase{"TargetReadOnly", [](auto& fs) { fs.ReadOnlyTarget = true; },
                     "File access denied"},
        TFailureCase{"NamingIoError", [](auto& fs) { fs.LinkErrors = {EIO}; }, "I/O error 5"},
        TFailureCase{"NamingDiskFull", [](auto& fs) { fs.LinkErrors = {ENOSPC}; }, "Disk full"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The parameter is the errno with which creating the temporary file fails.
class ReadOnlyFolderTest : public ::testing::TestWithParam<int> {};

// Just these refusals of a new file lead to writing in place. Other errors of the same call, such
// as EMFILE or ENOSPC, end the save, as the cases of SafeSaveFailureTest show.
TEST_P(ReadOnlyFolderTest, WritesAWritableTargetInPlace) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), Pattern(3000));
    ASSERT_EQ(::chmod(dir.File("list.pet").c_str(), 0640), 0);
    TFailingFileSystem readOnlyFolder;
    readOnlyFolder.CreateError = GetParam();

    WriteFileSafely(dir.File("list.pet"), Bytes("in place"), readOnlyFolder);
    EXPECT_EQ(test::ReadAll(dir.File("list.pet")), Bytes("in place"));
    EXPECT_EQ(ModeOf(dir.File("list.pet")), 0640u);
    // With no file to write into, the folder's refusal is the answer.
    EXPECT_EQ(Outcome([&] { WriteFileSafely(dir.File("new.pet"), Bytes("x"), readOnlyFolder); }),
              "File access denied");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.pet"});
}

INSTANTIATE_TEST_SUITE_P(Refusals, ReadOnlyFolderTest, ::testing::Values(EACCES, EPERM, EROFS));

// Root passes every permission check, so the mode itself must say no; as anyone else the
// system already does.
TEST(ReadOnlyTarget, NoWriteBitRefusesEveryUserAlsoInPlace) {
    for (const unsigned mode : {0444u, 0400u, 0555u, 0000u}) {
        // Both paths must refuse. Replacing the file would need no write permission on the file
        // itself, and writing in place would be let through for root.
        for (const bool inPlace : {false, true}) {
            TTempDir dir;
            const std::string target = dir.File("pet.dat");
            test::WriteAll(target, Bytes("earlier content"));
            ASSERT_EQ(::chmod(target.c_str(), mode), 0);
            TFailingFileSystem fs;
            if (inPlace)
                fs.CreateError = EACCES;
            EXPECT_EQ(Outcome([&] { WriteFileSafely(target, Pattern(264), fs); }),
                      "File access denied")
                << std::oct << mode << (inPlace ? " in place" : "");
            EXPECT_EQ(test::ReadAll(target), Bytes("earlier content"));
            EXPECT_EQ(ModeOf(target), mode);
            EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"pet.dat"});
        }
    }
}

// Bytes that differ from Pattern's at every offset.
std::vector<std::uint8_t> OtherPattern(std::size_t size) {
    // Flipping all the bits of a byte gives a different byte in each position, so old and new
    // content cannot be confused even at a single offset.
    std::vector<std::uint8_t> bytes = Pattern(size);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(~byte);
    return bytes;
}

struct TInPlaceCase {
    const char* Name;
    void (*Install)(TFailingFileSystem&);
    std::size_t NewSize;
    const char* Message;
    /// What the file holds after: -1 the new content, otherwise the old content with this
    /// many new bytes at its start.
    long NewBytes;
};

void PrintTo(const TInPlaceCase& c, std::ostream* out) {
    *out << c.Name;
}

class InPlaceSaveTest : public ::testing::TestWithParam<TInPlaceCase> {};

// The old file is 3000 bytes; it is never emptied or cut before the new bytes are in.
TEST_P(InPlaceSaveTest, NeverTruncatesBeforeTheNewBytesAreWritten) {
    TTempDir dir;
    const std::string target = dir.File("list.pet");
    const std::vector<std::uint8_t> old = Pattern(3000);
    const std::vector<std::uint8_t> fresh = OtherPattern(GetParam().NewSize);
    test::WriteAll(target, old);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    TFailingFileSystem readOnlyFolder;
    // Refusing the temporary file sends the save down the path that writes into the existing file.
    // The case then adds its own failure to that.
    readOnlyFolder.CreateError = EACCES;
    GetParam().Install(readOnlyFolder);

    EXPECT_EQ(Outcome([&] { WriteFileSafely(target, fresh, readOnlyFolder); }), GetParam().Message);
    // Describes a partly written file: 500 new bytes are followed by the old bytes from offset 500
    // on. When the cut to size fails, 1000 new bytes are followed by the last 2000 old ones.
    std::vector<std::uint8_t> expected = fresh;
    if (GetParam().NewBytes >= 0) {
        expected = old;
        std::copy_n(fresh.begin(), GetParam().NewBytes, expected.begin());
    }
    EXPECT_EQ(test::ReadAll(target), expected);
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.pet"});
}

// Room is reserved before the first byte is written, so a full disk or a used-up quota is met
// while the old content is still whole. A file system that cannot reserve (EOPNOTSUPP) is no
// failure, and the save goes on without it. Other errors end the save, even for 1000 bytes that
// would fit into the old file.
INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceSaveTest,
    ::testing::Values(
        TInPlaceCase{"Grows", [](auto&) {}, 5000, "ok", -1},
        TInPlaceCase{"Shrinks", [](auto&) {}, 1000, "ok", -1},
        TInPlaceCase{"Empties", [](auto&) {}, 0, "ok", -1},
        TInPlaceCase{"CannotReserve", [](auto& fs) { fs.FallocateError = EOPNOTSUPP; }, 5000, "ok",
                     -1},
        TInPlaceCase{"FullDiskBeforeAnyByte", [](auto& fs) { fs.FallocateError = ENOSPC; }, 5000,
                     "Disk full", 0},
        TInPlaceCase{"OverQuotaBeforeAnyByte", [](auto& fs) { fs.FallocateError = EDQUOT; }, 5000,
                     "Disk full", 0},
        TInPlaceCase{"ReserveIoError", [](auto& fs) { fs.FallocateError = EIO; }, 1000,
                     "I/O error 5", 0},
        TInPlaceCase{"WriteFailsHalfWay",
                     [](auto& fs) {
                         // The write fails after half of the 1000 new bytes, and they stay in the
                         // file. Writing in place cannot take them back.
                         fs.WriteBudget = 500;
                         fs.WriteError = EIO;
                     },
                     1000, "I/O error 5", 500},
        TInPlaceCase{"CutFails", [](auto& fs) { fs.FtruncateError = EIO; }, 1000, "I/O error 5",
                     1000}),
    [](const auto& info) { return std::string(info.param.Name); });

// Support depends on the file system behind the folder, so it is tried out. The file opened here
// never gets a name and disappears when it is closed.
bool HasUnnamedFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// NamedCreates tells the two kinds of temporary file apart, because the result on disk is the same
// for both.
struct TUnnamedCase {
    const char* Name;
    void (*Install)(TFailingFileSystem&);
    int NamedCreates; ///< 0 when the file is named only once it is whole
};

void PrintTo(const TUnnamedCase& c, std::ostream* out) {
    *out << c.Name;
}

class UnnamedTemporaryFileTest : public ::testing::TestWithParam<TUnnamedCase> {};

TEST_P(UnnamedTemporaryFileTest, SavesWithOrWithoutIt) {
    TTempDir dir;
    // Without support, the cases that expect no named file could not pass, whatever the save does.
    if (!HasUnnamedFiles(dir.Path()))
        GTEST_SKIP() << "this file system has no unnamed files";
    const std::string target = dir.File("list.pet");
    test::WriteAll(target, Bytes("earlier content"));
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    TFailingFileSystem fs;
    GetParam().Install(fs);
    WriteFileSafely(target, Pattern(1587), fs);
    // Counts how often a temporary file was created under a name. One means that the save fell
    // back from the unnamed kind.
    EXPECT_EQ(fs.NamedCreates, GetParam().NamedCreates);
    EXPECT_EQ(test::ReadAll(target), Pattern(1587));
    EXPECT_EQ(ModeOf(target), 0604u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.pet"});
}

// Four cases fall back: two where the unnamed file cannot be opened and two where it cannot be
// given a name, through /proc or at all. A temporary name that is already taken is different: the
// save tries other names and keeps its unnamed file, even after two such clashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnnamedTemporaryFileTest,
    ::testing::Values(
        TUnnamedCase{"Supported", [](auto&) {}, 0},
        TUnnamedCase{"FileSystemHasNone", [](auto& fs) { fs.TmpfileError = EOPNOTSUPP; }, 1},
        TUnnamedCase{"KernelHasNone", [](auto& fs) { fs.TmpfileError = EISDIR; }, 1},
        TUnnamedCase{"NoProcToLinkThrough", [](auto& fs) { fs.LinkErrors = {ENOENT}; }, 1},
        TUnnamedCase{"NoLinksOnTheFileSystem", [](auto& fs) { fs.LinkErrors = {EPERM}; }, 1},
        TUnnamedCase{"TemporaryNameTaken",
                     [](auto& fs) {
                         fs.LinkErrors = {EEXIST, EEXIST};
                     },
                     0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SafeSaveOnAFullDisk, FailsWithDiskFullAndKeepsTheEarlierContent) {
    TTempDir dir;
    const std::string target = dir.File("list.pet");
    test::WriteAll(target, Bytes("earlier content"));
    // A file-size limit stands in for a full disk; it must not reach the test program.
    const TChildResult result = RunInChild([&] {
        // A file may reach exactly 1000 bytes, so the first save fits and shows that saving works
        // under the limit. The second, with 1587 bytes, does not fit.
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("setrlimit failed");
        const std::string small =
            Outcome([&] { WriteFileSafely(dir.File("small"), Pattern(1000), HostFileSystem()); });
        return small + "|" +
               Outcome([&] { WriteFileSafely(target, Pattern(1587), HostFileSystem()); });
    });
    ASSERT_EQ(result.Kind, TChildResult::Ran) << result.Text;
    EXPECT_EQ(result.Text, "ok|Disk full");
    EXPECT_EQ(test::ReadAll(target), Bytes("earlier content"));
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"list.pet", "small"}));
}

// InPlace tells the tests which event a save on this path ends with: the file being closed, or
// another one being renamed to its name.
struct TSaveCase {
    const char* Name;
    void (*Install)(TFailingFileSystem&);
    bool InPlace;
};

void PrintTo(const TSaveCase& c, std::ostream* out) {
    *out << c.Name;
}

// The ways a save of an existing file can go.
const TSaveCase SavePaths[] = {
    {"Unnamed", [](auto&) {}, false},
    {"Named", [](auto& fs) { fs.TmpfileError = EOPNOTSUPP; }, false},
    {"InPlace", [](auto& fs) { fs.CreateError = EACCES; }, true},
};

// The events that tell a folder's watcher a file there was written or replaced, as "close"
// (closed after writing) and "moved" (renamed to the name).
class TFolderWatch {
public:
    // Without IN_NONBLOCK the read in Take would wait for the next event once the queue is empty,
    // and the test would hang.
    explicit TFolderWatch(const std::string& folder)
        : Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(Fd, 0);
        EXPECT_GE(::inotify_add_watch(Fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    }
    ~TFolderWatch() { ::close(Fd); }
    // The object closes its descriptor when it ends, so a copy would close it a second time.
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    /// The events for `name` since the last call; the kernel queues each one within the call
    /// that causes it, so nothing is still on its way.
    std::vector<std::string> Take(const std::string& name) {
        std::vector<std::string> events;
        // Aligned because the event records are read where they lie in the buffer, through a
        // pointer to their type.
        alignas(inotify_event) char buffer[4096];
        for (long n; (n = ::read(Fd, buffer, sizeof buffer)) > 0;) {
            for (long at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Records differ in length: a fixed header is followed by len bytes that hold the
                // name and its padding. Stepping by the header alone would land in the middle of a
                // name.
                at += static_cast<long>(sizeof(inotify_event) + event->len);
                // An event for the folder itself carries no name, hence the check of len. The name
                // is padded with zeros, and the comparison stops at the first of them. Events for
                // other names, such as that of a temporary file, are read and dropped.
                if (event->len > 0 && event->name == name)
                    events.push_back((event->mask & IN_MOVED_TO) != 0 ? "moved" : "close");
            }
        }
        return events;
    }

private:
    int Fd;
};

// A folder holding a file "list.pet" with earlier content, and a file system that makes a
// save of it take the path the case names.
class TSavePathTest : public ::testing::TestWithParam<TSaveCase> {
protected:
    TSavePathTest() {
        test::WriteAll(Target, Bytes("earlier content"));
        GetParam().Install(Fs);
    }
    // Has to stay above Target, which is initialised from it, since members are set up in the
    // order of their declaration.
    TTempDir Dir;
    std::string Target = Dir.File("list.pet");
    TFailingFileSystem Fs;
};

// A class of its own, so that it can run on all three paths, while LeftoversTest runs just on the
// first two.
class SaveEventsTest : public TSavePathTest {};

// A watcher reads the file again on each event: one save must give it one.
TEST_P(SaveEventsTest, OneSaveTellsAWatcherOnce) {
    TFolderWatch watch(Dir.Path());
    const std::vector<std::string> once{GetParam().InPlace ? "close" : "moved"};
    // The second round shows that one save leaves no event for the next. The sizes differ, 1588
    // and 1589 bytes, so content left from the round before would be noticed.
    for (int save = 1; save <= 2; ++save) {
        WriteFileSafely(Target, Pattern(1587 + save), Fs);
        EXPECT_EQ(watch.Take("list.pet"), once) << "save " << save;
        EXPECT_EQ(test::ReadAll(Target), Pattern(1587 + save));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveEventsTest, ::testing::ValuesIn(SavePaths),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// What killed saves leave

// The names in `folder` that begin like a save's temporary file.
std::vector<std::string> TemporaryEntries(const std::string& folder) {
    std::vector<std::string> names = Entries(folder);
    // Looks at the beginning of the name only, which is wider than what a save removes. That way,
    // names that merely resemble a temporary file's stay in the list and can be checked.
    std::erase_if(names, [](const std::string& name) { return !name.starts_with(".furwatch-"); });
    return names;
}

class LeftoversTest : public TSavePathTest {};

// Only files with the very names a save gives, and that no save holds, are its leftovers.
TEST_P(LeftoversTest, TheNextSaveRemovesWhatKilledSavesLeftAndNothingElse) {
    // The first two names are leftovers: the prefix, eight lower-case letters or digits, then
    // .tmp. The others miss that form, by their length, their capitals or their beginning, except
    // for held0000, which is kept for its lock.
    for (const char* name :
         {".furwatch-abcd1234.tmp", ".furwatch-00000000.tmp", ".furwatch-held0000.tmp",
          ".furwatch-notes.tmp", ".furwatch-ABCD1234.tmp", ".furwatch-abcd12345.tmp",
          "furwatch-abcd1234.tmp", "linked"})
        test::WriteAll(Dir.File(name), Pattern(600));
    // These three have names of the right form but are no regular files, so they must stay. The
    // link must not be followed either, or the file "linked" would be lost.
    std::filesystem::create_symlink("linked", Dir.File(".furwatch-link0000.tmp"));
    MakeFifo(Dir.File(".furwatch-fifo0000.tmp"));
    std::filesystem::create_directory(Dir.File(".furwatch-fold0000.tmp"));
    // A leftover in a folder below shows that the save clears just the folder it writes to.
    test::WriteAll(Dir.File(".furwatch-fold0000.tmp/.furwatch-abcd1234.tmp"), Pattern(600));
    // A save still running holds its lock.
    const int held = ::open(Dir.File(".furwatch-held0000.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // The lock belongs to this opening of the file and not to the process, so it stands in the way
    // of the save below although both run in the same process.
    ASSERT_EQ(::flock(held, LOCK_SH), 0);

    WriteFileSafely(Target, Pattern(1587), Fs);
    ::close(held);

    EXPECT_EQ(test::ReadAll(Target), Pattern(1587));
    EXPECT_EQ(TemporaryEntries(Dir.Path()),
              (std::vector<std::string>{".furwatch-ABCD1234.tmp", ".furwatch-abcd12345.tmp",
                                        ".furwatch-fifo0000.tmp", ".furwatch-fold0000.tmp",
                                        ".furwatch-held0000.tmp", ".furwatch-link0000.tmp",
                                        ".furwatch-notes.tmp"}));
    EXPECT_EQ(test::ReadAll(Dir.File("linked")), Pattern(600));
    EXPECT_EQ(Entries(Dir.File(".furwatch-fold0000.tmp")),
              std::vector<std::string>{".furwatch-abcd1234.tmp"});
}

// The save in the middle of the other's end, when its temporary file has a name.
TEST_P(LeftoversTest, ASaveInProgressKeepsItsTemporaryFile) {
    std::vector<std::string> during;
    // The hook runs when the file system is about to make the named call. At the rename the
    // temporary file has its name on both paths, and its save must be holding the lock.
    Fs.Meanwhile = [&](std::string_view call) {
        if (call != "rename")
            return;
        during = TemporaryEntries(Dir.Path());
        // Goes through the host's file system, so the second save does not set off this hook
        // again.
        WriteFileSafely(Dir.File("other.pet"), Bytes("other"), HostFileSystem());
        EXPECT_EQ(TemporaryEntries(Dir.Path()), during);
    };
    WriteFileSafely(Target, Pattern(1587), Fs);
    // Also proves that the hook ran. Had no rename taken place, the list would be empty and the
    // comparison inside the hook would never have been made.
    EXPECT_EQ(during.size(), 1u);
    EXPECT_EQ(test::ReadAll(Target), Pattern(1587));
    EXPECT_EQ(test::ReadAll(Dir.File("other.pet")), Bytes("other"));
    EXPECT_EQ(Entries(Dir.Path()), (std::vector<std::string>{"list.pet", "other.pet"}));
}

// In place no temporary file is made, and none can be removed.
INSTANTIATE_TEST_SUITE_P(Paths, LeftoversTest,
                         ::testing::ValuesIn(std::begin(SavePaths), std::begin(SavePaths) + 2),
                         [](const auto& info) { return std::string(info.param.Name); });

// Install is given the path of the leftover as well, because one of the cases has to swap the file
// there.
struct TLeftoverCase {
    const char* Name;
    void (*Install)(TFailingFileSystem&, const std::string& leftover);
};

void PrintTo(const TLeftoverCase& c, std::ostream* out) {
    *out << c.Name;
}

class KeptLeftoverTest : public ::testing::TestWithParam<TLeftoverCase> {};

// Clearing up is a side task of a save. If it cannot be sure of a leftover, it passes over the
// file, and the save itself must still go through.
TEST_P(KeptLeftoverTest, AnyDoubtLeavesTheFileWhereItIs) {
    TTempDir dir;
    const std::string target = dir.File("list.pet");
    const std::string leftover = dir.File(".furwatch-abcd1234.tmp");
    test::WriteAll(target, Bytes("earlier content"));
    test::WriteAll(leftover, Bytes("left"));
    TFailingFileSystem fs;
    GetParam().Install(fs, leftover);
    WriteFileSafely(target, Pattern(1587), fs);
    EXPECT_EQ(test::ReadAll(target), Pattern(1587));
    EXPECT_EQ(Entries(dir.Path()),
              (std::vector<std::string>{".furwatch-abcd1234.tmp", "list.pet"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptLeftoverTest,
    ::testing::Values(
        // A file system without locks: a save's file cannot be told from a leftover.
        TLeftoverCase{"NoLocks",
                      [](auto& fs, const auto&) {
                          fs.FlockError = ENOLCK;
                      }},
        TLeftoverCase{"NameNotLookedAt",
                      [](auto& fs, const auto&) {
                          fs.FstatatError = EIO;
                      }},
        // Another file took the name after the leftover was locked.
        TLeftoverCase{"NameTakenMeanwhile",
                      [](auto& fs, const std::string& leftover) {
                          fs.Meanwhile = [leftover](std::string_view call) {
                              if (call != "fstatat")
                                  return;
                              // Made beside the leftover and then renamed over it, so that the
                              // name leads to another file. Writing into the leftover would keep
                              // it the same file, and the check would have nothing to notice. The
                              // lock is then held on a file that no longer has the name, and
                              // removing by name would delete the newcomer.
                              test::WriteAll(leftover + ".new", Bytes("another"));
                              std::filesystem::rename(leftover + ".new", leftover);
                          };
                      }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Where the temporary file has its name from the start, another save may take it for a
// leftover before it is locked.
TEST(NamedTemporaryFile, TakenForALeftoverBeforeItsLockIsGivenUpForANewName) {
    TTempDir dir;
    const std::string target = dir.File("list.pet");
    test::WriteAll(target, Bytes("earlier content"));
    TFailingFileSystem fs;
    fs.TmpfileError = EOPNOTSUPP;
    bool removed = false;
    fs.Meanwhile = [&](std::string_view call) {
        // Acts at the first lock only. Without the exchange, the second attempt would lose its
        // file as well, and so would each one after it.
        if (call != "flock" || std::exchange(removed, true))
            return;
        for (const std::string& name : TemporaryEntries(dir.Path()))
            std::filesystem::remove(dir.File(name));
    };
    WriteFileSafely(target, Pattern(1587), fs);
    EXPECT_TRUE(removed);
    // One for the file that was removed and one for its replacement. A lock on a file without a
    // name protects nothing, so the save has to see that the name is gone and begin again.
    EXPECT_EQ(fs.NamedCreates, 2);
    EXPECT_EQ(test::ReadAll(target), Pattern(1587));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.pet"});
}

// ---------------------------------------------------------------------------------------------
// A save that only makes a new file

// The errno a kept save fails with, or 0 when it goes through.
int KeptSaveError(const std::string& target, TFileSystem& fs) {
    try {
        WriteFileSafely(target, Pattern(1587), fs, TExisting::Keep);
        return 0;
    } catch (const EInOutError& error) {
        return error.ErrorCode;
    }
}

struct TKeptCase {
    const char* Name;
    void (*Install)(TFailingFileSystem&);
};

void PrintTo(const TKeptCase& c, std::ostream* out) {
    *out << c.Name;
}

class KeptSaveTest : public ::testing::TestWithParam<TKeptCase> {
protected:
    // Runs after the members are set up, whatever their place in the class, so Fs is ready to be
    // changed here.
    KeptSaveTest() { GetParam().Install(Fs); }
    TTempDir Dir;
    std::string Target = Dir.File("list.pet");
    TFailingFileSystem Fs;
};

TEST_P(KeptSaveTest, MakesTheNewFileAndNothingElse) {
    EXPECT_EQ(KeptSaveError(Target, Fs), 0);
    EXPECT_EQ(test::ReadAll(Target), Pattern(1587));
    EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{"list.pet"});
}

// The name is free when the save looks and taken by the time the file gets it.
TEST_P(KeptSaveTest, NeverReplacesAFileMadeWhileItWrites) {
    bool made = false;
    Fs.Meanwhile = [&](std::string_view call) {
        // The path decides which of the two calls comes, so both are watched. A save may make a
        // second attempt at naming when the first is not supported, and the exchange keeps the
        // other file from being written twice.
        if ((call == "rename" || call == "renameat2") && !std::exchange(made, true))
            test::WriteAll(Target, Bytes("theirs"));
    };
    // Looking at the name beforehand cannot prevent this. The step that gives the file its name
    // has to fail by itself when the name is taken.
    EXPECT_EQ(KeptSaveError(Target, Fs), EEXIST);
    EXPECT_TRUE(made);
    EXPECT_EQ(test::ReadAll(Target), Bytes("theirs"));
    EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{"list.pet"});
}

// A plain save follows a link and replaces the file behind it. Here the link itself takes the
// name, whether it leads to a file or nowhere, so it is neither followed nor replaced.
TEST_P(KeptSaveTest, AnythingUnderTheNameIsKept) {
    test::WriteAll(Dir.File("other"), Bytes("other"));
    std::filesystem::create_symlink("other", Target);
    EXPECT_EQ(KeptSaveError(Target, Fs), EEXIST);
    std::filesystem::remove(Target);
    std::filesystem::create_symlink("nowhere", Target);
    EXPECT_EQ(KeptSaveError(Target, Fs), EEXIST);
    EXPECT_EQ(std::filesystem::read_symlink(Target), "nowhere");
    EXPECT_EQ(test::ReadAll(Dir.File("other")), Bytes("other"));
    EXPECT_EQ(Entries(Dir.Path()), (std::vector<std::string>{"list.pet", "other"}));
}

// The renameat2 errors stand for a file system that cannot refuse a taken name (EINVAL) and for a
// kernel without the call (ENOSYS). A hard link serves in their place, because it fails with
// EEXIST when the name exists.
INSTANTIATE_TEST_SUITE_P(
    Paths, KeptSaveTest,
    ::testing::Values(TKeptCase{"Unnamed",
                                [](auto&) {
                                }},
                      TKeptCase{"Named",
                                [](auto& fs) {
                                    fs.TmpfileError = EOPNOTSUPP;
                                }},
                      // Where rename cannot keep a taken name, a hard link gives the name instead.
                      TKeptCase{"UnnamedLinked",
                                [](auto& fs) {
                                    fs.Renameat2Error = EINVAL;
                                }},
                      TKeptCase{"NamedLinked",
                                [](auto& fs) {
                                    fs.TmpfileError = EOPNOTSUPP;
                                    fs.Renameat2Error = EINVAL;
                                }},
                      TKeptCase{"OldKernel",
                                [](auto& fs) {
                                    fs.Renameat2Error = ENOSYS;
                                }}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Refused access, as a user whom permissions bind

TChildResult AsUnprivileged(const TTempDir& dir, const std::function<std::string()>& body) {
    test::HandOver(dir.Path());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        test::HandOver(entry.path().string());
    return RunUnprivileged(body);
}

TEST(RefusedAccess, AnUnreadableFileIsNotRead) {
    TTempDir dir;
    test::WriteAll(dir.File("readable"), Bytes("yes"));
    test::WriteAll(dir.File("unreadable"), Bytes("no"));
    // Leaves the owner the right to write but not to read. The readable file next to it shows that
    // the folder itself does not stand in the way.
    ASSERT_EQ(::chmod(dir.File("unreadable").c_str(), 0200), 0);
    const TChildResult result = AsUnprivileged(dir, [&] {
        return Outcome([&] { ReadFileBytes(dir.File("readable"), 10, HostFileSystem()); }) + "|" +
               Outcome([&] { ReadFileBytes(dir.File("unreadable"), 10, HostFileSystem()); });
    });
    if (result.Kind == TChildResult::Skipped)
        GTEST_SKIP() << result.Text;
    ASSERT_EQ(result.Kind, TChildResult::Ran) << result.Text;
    EXPECT_EQ(result.Text, "ok|File access denied");
}

TEST(RefusedAccess, AReadOnlyFileIsNeverReplaced) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), Bytes("earlier content"));
    ASSERT_EQ(::chmod(dir.File("list.pet").c_str(), 0444), 0);
    const TChildResult result = AsUnprivileged(dir, [&] {
        // Saving another file first proves that the folder takes new files, so a rename over
        // list.pet would succeed. The refusal has to come from the save looking at the target's
        // mode.
        return Outcome(
                   [&] { WriteFileSafely(dir.File("other.pet"), Bytes("x"), HostFileSystem()); }) +
               "|" + Outcome([&] {
                   WriteFileSafely(dir.File("list.pet"), Bytes("new"), HostFileSystem());
               });
    });
    if (result.Kind == TChildResult::Skipped)
        GTEST_SKIP() << result.Text;
    ASSERT_EQ(result.Kind, TChildResult::Ran) << result.Text;
    EXPECT_EQ(result.Text, "ok|File access denied");
    EXPECT_EQ(test::ReadAll(dir.File("list.pet")), Bytes("earlier content"));
    EXPECT_EQ(ModeOf(dir.File("list.pet")), 0444u);
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"list.pet", "other.pet"}));
}

TEST(RefusedAccess, AReadOnlyFolderStillSavesAWritableFile) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), Pattern(3000));
    ASSERT_EQ(::chmod(dir.File("list.pet").c_str(), 0640), 0);
    // Set once the file is inside. The folder may be searched and listed but takes no new names,
    // so the save has to write into the file itself.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const TChildResult result = AsUnprivileged(dir, [&] {
        // The premise: this user may not add a file to the folder.
        const int fd = ::open(dir.File("probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            return std::string("the folder is writable");
        return Outcome([&] {
                   WriteFileSafely(dir.File("list.pet"), Bytes("saved"), HostFileSystem());
               }) +
               "|" +
               Outcome([&] { WriteFileSafely(dir.File("new.pet"), Bytes("x"), HostFileSystem()); });
    });
    if (result.Kind == TChildResult::Skipped)
        GTEST_SKIP() << result.Text;
    ASSERT_EQ(result.Kind, TChildResult::Ran) << result.Text;
    EXPECT_EQ(result.Text, "ok|File access denied");
    EXPECT_EQ(test::ReadAll(dir.File("list.pet")), Bytes("saved"));
    EXPECT_EQ(ModeOf(dir.File("list.pet")), 0640u);
    // The probe and new.pet are absent, and the save in place left no temporary file.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.pet"});
}

} // namespace
} // namespace furwatch
