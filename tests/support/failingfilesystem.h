#pragma once
// A file system that fails where a test asks it to, and otherwise is the host's.

#include "core/filesystem.h"

#include <deque>
#include <functional>
#include <optional>
#include <string_view>

namespace furwatch::test {

/// Each field set makes one kind of call fail with that errno; the object keeps its own
/// state, so tests share nothing.
class TFailingFileSystem final : public TFileSystem {
public:
    /// Writes succeed for this many bytes in all; then each fails with WriteError, or makes no
    /// progress (returns 0) when WriteError is 0.
    std::optional<long> WriteBudget;
    int WriteError = 0;
    int ReadError = 0;
    int FsyncError = 0;
    int CloseError = 0; ///< the descriptor is closed all the same, as Linux does
    int RenameError = 0;
    /// renameat2 fails with this; EINVAL as on a file system without RENAME_NOREPLACE.
    int Renameat2Error = 0;
    int FchmodError = 0;
    /// Opening with O_CREAT or O_TMPFILE fails, as in a folder that may not be written.
    int CreateError = 0;
    /// Opening with O_TMPFILE fails, as on a file system without unnamed files (EOPNOTSUPP).
    int TmpfileError = 0;
    /// Each link fails with the next of these errors while any are left.
    std::deque<int> LinkErrors;
    int FallocateError = 0;
    int FtruncateError = 0;
    /// Locks fail with this, as on a file system without them.
    int FlockError = 0;
    int FstatatError = 0;
    int UnlinkError = 0;
    int MkdirError = 0;
    /// Runs before each flock, rename, renameat2, linkat and fstatat, given that call's name,
    /// so that a test can change the folder at that moment as another process might.
    std::function<void(std::string_view call)> Meanwhile;
    /// The files made with a name (O_CREAT) so far.
    int NamedCreates = 0;
    /// Opening an existing file for writing, or asking whether it may be written, fails with
    /// EACCES, as for a read-only file.
    bool ReadOnlyTarget = false;
    /// At most 7 bytes a read or write, and every other call interrupted: callers must loop.
    bool Dribble = false;
    /// The bytes asked for by all reads so far.
    long AskedToRead = 0;

    int Open(const char* path, int flags, unsigned mode) override;
    long Read(int fd, void* buffer, std::size_t count) override;
    long Write(int fd, const void* buffer, std::size_t count) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                  unsigned flags) override;
    int Fchmod(int fd, unsigned mode) override;
    int Fallocate(int fd, int mode, long long offset, long long length) override;
    int Ftruncate(int fd, long long length) override;
    int Unlink(const char* path) override;
    int Mkdir(const char* path, unsigned mode) override;
    int Linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override;
    int Faccessat(int folder, const char* path, int mode, int flags) override;
    int Flock(int fd, int operation) override;
    int Fstatat(int folder, const char* path, struct stat* status, int flags) override;

private:
    bool Interrupt();
    void Happen(std::string_view call) const;
    bool Interrupted = false;
};

} // namespace furwatch::test
