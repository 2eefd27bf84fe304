/*
 * Passes file calls on to TFileSystem, except where a test has asked for trouble. A nonzero error
 * field makes its call fail with that errno; other settings cut reads and writes short, limit the
 * bytes written or refuse write access. Some calls first run the test's Meanwhile callback, which
 * can change the files between two steps of the code under test.
 */
#include "support/failingfilesystem.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace furwatch::test {

namespace {

int Fail(int error) {
    errno = error;
    return -1;
}

} // namespace

// Callers run this before looking at their error field, so the callback also sees calls that are
// about to fail.
void TFailingFileSystem::Happen(std::string_view call) const {
    if (Meanwhile)
        Meanwhile(call);
}

// Fails every second call, beginning with the first if Interrupted starts false. Read and Write
// share the flag, so an interrupted read lets the next write through.
bool TFailingFileSystem::Interrupt() {
    Interrupted = !Interrupted;
    if (Interrupted)
        errno = EINTR;
    return Interrupted;
}

int TFailingFileSystem::Open(const char* path, int flags, unsigned mode) {
    // O_TMPFILE contains the bit of O_DIRECTORY, so all its bits must be compared; a plain nonzero
    // test would also match the opening of a folder.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (CreateError != 0 && ((flags & O_CREAT) != 0 || unnamed))
        return Fail(CreateError);
    if (TmpfileError != 0 && unnamed)
        return Fail(TmpfileError);
    if ((flags & O_CREAT) != 0)
        ++NamedCreates;
    if (ReadOnlyTarget && (flags & O_ACCMODE) == O_WRONLY && (flags & O_CREAT) == 0)
        return Fail(EACCES);
    return TFileSystem::Open(path, flags, mode);
}

long TFailingFileSystem::Read(int fd, void* buffer, std::size_t count) {
    // Counts bytes asked for, not received: a 100-byte read that is interrupted once and then
    // retried adds 200.
    AskedToRead += static_cast<long>(count);
    if (ReadError != 0)
        return Fail(ReadError);
    if (Dribble) {
        if (Interrupt())
            return -1;
        count = std::min<std::size_t>(count, 7);
    }
    return TFileSystem::Read(fd, buffer, count);
}

long TFailingFileSystem::Write(int fd, const void* buffer, std::size_t count) {
    if (Dribble) {
        if (Interrupt())
            return -1;
        count = std::min<std::size_t>(count, 7);
    }
    // With a budget of 10, writes of 8 and 8 store 8 and 2 bytes; the next one fails with
    // WriteError, or returns 0 if none is set.
    if (WriteBudget) {
        if (*WriteBudget == 0)
            return WriteError == 0 ? 0 : Fail(WriteError);
        count = std::min<std::size_t>(count, static_cast<std::size_t>(*WriteBudget));
    }
    const long n = TFileSystem::Write(fd, buffer, count);
    // Charges what was really written, so a failed call costs nothing and the budget cannot fall
    // below zero.
    if (WriteBudget && n > 0)
        *WriteBudget -= n;
    return n;
}

int TFailingFileSystem::Fsync(int fd) {
    return FsyncError != 0 ? Fail(FsyncError) : TFileSystem::Fsync(fd);
}

int TFailingFileSystem::Close(int fd) {
    // Closes first and reports the error afterwards, so a simulated failure does not leak the
    // descriptor.
    const int result = TFileSystem::Close(fd);
    return CloseError != 0 ? Fail(CloseError) : result;
}

int TFailingFileSystem::Rename(const char* from, const char* to) {
    Happen("rename");
    return RenameError != 0 ? Fail(RenameError) : TFileSystem::Rename(from, to);
}

int TFailingFileSystem::Renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                                  unsigned flags) {
    Happen("renameat2");
    return Renameat2Error != 0 ? Fail(Renameat2Error)
                               : TFileSystem::Renameat2(fromFolder, from, toFolder, to, flags);
}

int TFailingFileSystem::Fchmod(int fd, unsigned mode) {
    return FchmodError != 0 ? Fail(FchmodError) : TFileSystem::Fchmod(fd, mode);
}

int TFailingFileSystem::Fallocate(int fd, int mode, long long offset, long long length) {
    return FallocateError != 0 ? Fail(FallocateError)
                               : TFileSystem::Fallocate(fd, mode, offset, length);
}

int TFailingFileSystem::Ftruncate(int fd, long long length) {
    return FtruncateError != 0 ? Fail(FtruncateError) : TFileSystem::Ftruncate(fd, length);
}

int TFailingFileSystem::Unlink(const char* path) {
    return UnlinkError != 0 ? Fail(UnlinkError) : TFileSystem::Unlink(path);
}

int TFailingFileSystem::Mkdir(const char* path, unsigned mode) {
    return MkdirError != 0 ? Fail(MkdirError) : TFileSystem::Mkdir(path, mode);
}

int TFailingFileSystem::Linkat(int fromFolder, const char* from, int toFolder, const char* to,
                               int flags) {
    Happen("linkat");
    // Each queued error spoils one call: with a single EEXIST the first linkat fails and the
    // second goes through.
    if (!LinkErrors.empty()) {
        const int error = LinkErrors.front();
        LinkErrors.pop_front();
        return Fail(error);
    }
    return TFileSystem::Linkat(fromFolder, from, toFolder, to, flags);
}

int TFailingFileSystem::Faccessat(int folder, const char* path, int mode, int flags) {
    if (ReadOnlyTarget && (mode & W_OK) != 0)
        return Fail(EACCES);
    return TFileSystem::Faccessat(folder, path, mode, flags);
}

int TFailingFileSystem::Flock(int fd, int operation) {
    Happen("flock");
    return FlockError != 0 ? Fail(FlockError) : TFileSystem::Flock(fd, operation);
}

int TFailingFileSystem::Fstatat(int folder, const char* path, struct stat* status, int flags) {
    Happen("fstatat");
    return FstatatError != 0 ? Fail(FstatatError)
                             : TFileSystem::Fstatat(folder, path, status, flags);
}

} // namespace furwatch::test
