/*
 * Passes each file operation straight to the matching Linux call, converting only argument types
 * such as mode_t and off_t. Nothing is retried, looped or translated here, so short counts, EINTR
 * and errno reach the caller as the kernel gave them. HostFileSystem hands out one shared object
 * for callers that need no substitute.
 */
#include "core/filesystem.h"

#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furwatch {

// The kernel reads `mode` only when `flags` holds O_CREAT or O_TMPFILE, and then takes the umask
// off it; for other opens its value does not matter.
int TFileSystem::Open(const char* path, int flags, unsigned mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}

long TFileSystem::Read(int fd, void* buffer, std::size_t count) {
    return ::read(fd, buffer, count);
}

// May take fewer bytes than `count` without failing, so a caller has to go on from the count
// returned.
long TFileSystem::Write(int fd, const void* buffer, std::size_t count) {
    return ::write(fd, buffer, count);
}

int TFileSystem::Fsync(int fd) {
    return ::fsync(fd);
}

// On Linux the descriptor is gone even when this fails with EINTR; a retry could close one that
// another thread has just opened.
int TFileSystem::Close(int fd) {
    return ::close(fd);
}

int TFileSystem::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int TFileSystem::Renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                           unsigned flags) {
    return ::renameat2(fromFolder, from, toFolder, to, flags);
}

int TFileSystem::Fstat(int fd, struct stat* status) {
    return ::fstat(fd, status);
}

int TFileSystem::Stat(const char* path, struct stat* status) {
    return ::stat(path, status);
}

int TFileSystem::Lstat(const char* path, struct stat* status) {
    return ::lstat(path, status);
}

// Adds no terminating null, and a result equal to `size` may mean a target cut short.
long TFileSystem::Readlink(const char* path, char* buffer, std::size_t size) {
    return ::readlink(path, buffer, size);
}

int TFileSystem::Fchmod(int fd, unsigned mode) {
    return ::fchmod(fd, static_cast<mode_t>(mode));
}

int TFileSystem::Fchown(int fd, unsigned owner, unsigned group) {
    return ::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}

int TFileSystem::Unlink(const char* path) {
    return ::unlink(path);
}

int TFileSystem::Mkdir(const char* path, unsigned mode) {
    return ::mkdir(path, static_cast<mode_t>(mode));
}

int TFileSystem::Fallocate(int fd, int mode, long long offset, long long length) {
    return ::fallocate(fd, mode, static_cast<off_t>(offset), static_cast<off_t>(length));
}

int TFileSystem::Ftruncate(int fd, long long length) {
    return ::ftruncate(fd, static_cast<off_t>(length));
}

int TFileSystem::Linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return ::linkat(fromFolder, from, toFolder, to, flags);
}

int TFileSystem::Faccessat(int folder, const char* path, int mode, int flags) {
    return ::faccessat(folder, path, mode, flags);
}

int TFileSystem::Flock(int fd, int operation) {
    return ::flock(fd, operation);
}

int TFileSystem::Openat(int folder, const char* path, int flags, unsigned mode) {
    return ::openat(folder, path, flags, static_cast<mode_t>(mode));
}

int TFileSystem::Fstatat(int folder, const char* path, struct stat* status, int flags) {
    return ::fstatat(folder, path, status, flags);
}

int TFileSystem::Unlinkat(int folder, const char* path, int flags) {
    return ::unlinkat(folder, path, flags);
}

// One call gives as many whole records as fit, and 0 at the end of the folder; each record's
// d_reclen leads to the next.
long TFileSystem::Getdents(int fd, void* buffer, std::size_t size) {
    return ::getdents64(fd, buffer, size);
}

TFileSystem& HostFileSystem() {
    // Stateless: every member is the system call itself.
    static TFileSystem host;
    return host;
}

} // namespace furwatch
