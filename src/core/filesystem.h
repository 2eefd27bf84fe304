#pragma once
// The seam between the program and the host's files: every system call on a file goes
// through a TFileSystem, so that a test can pass one that fails where it likes.

#include <cstddef>

struct stat;

namespace furwatch {

/// The file calls of the loaders and savers, with the host's system calls as they are (a
/// result of -1 with errno set on failure, no retry). A test derives from it and overrides
/// the calls it makes fail; the object carries its own state, nothing is global.
class TFileSystem {
public:
    TFileSystem() = default;
    TFileSystem(const TFileSystem&) = delete;
    TFileSystem& operator=(const TFileSystem&) = delete;
    virtual ~TFileSystem() = default;

    virtual int Open(const char* path, int flags, unsigned mode);
    virtual long Read(int fd, void* buffer, std::size_t count);
    virtual long Write(int fd, const void* buffer, std::size_t count);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                          unsigned flags);
    virtual int Fstat(int fd, struct stat* status);
    virtual int Stat(const char* path, struct stat* status);
    virtual int Lstat(const char* path, struct stat* status);
    virtual long Readlink(const char* path, char* buffer, std::size_t size);
    virtual int Fchmod(int fd, unsigned mode);
    virtual int Fchown(int fd, unsigned owner, unsigned group);
    virtual int Unlink(const char* path);
    virtual int Mkdir(const char* path, unsigned mode);
    virtual int Fallocate(int fd, int mode, long long offset, long long length);
    virtual int Ftruncate(int fd, long long length);
    virtual int Linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    virtual int Faccessat(int folder, const char* path, int mode, int flags);
    virtual int Flock(int fd, int operation);
    virtual int Openat(int folder, const char* path, int flags, unsigned mode);
    virtual int Fstatat(int folder, const char* path, struct stat* status, int flags);
    virtual int Unlinkat(int folder, const char* path, int flags);
    /// getdents64: the entries of the open folder `fd` as struct dirent64 records.
    virtual long Getdents(int fd, void* buffer, std::size_t size);
};

/// The host's own calls; the default wherever a file is read or written.
TFileSystem& HostFileSystem();

} // namespace furwatch
