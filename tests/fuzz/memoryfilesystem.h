#pragma once
// A file system held in memory, so that a fuzz run reads and saves its files without one
// system call: the loaders and savers see the host's semantics for the calls they make.

#include "core/filesystem.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace furwatch::fuzz {

/// Folders and regular files by their full path (no links, no "." or ".." resolved): every
/// file is one the test put there or a saver wrote. Descriptors are private numbers, never
/// the host's. O_TMPFILE and linkat through /proc/self/fd/N work as on Linux, so a save
/// takes the path it takes on the host; O_EXCL, O_TRUNC, rename over a file (and
/// renameat2's RENAME_NOREPLACE, which refuses to), fstat's inode,
/// size, link count and modification time, fchmod, ftruncate and unlink keep their meaning,
/// and so do flock between descriptors, the *at calls relative to an open folder and a
/// folder's entries read with getdents64 ("." and ".." left out). A lock that would have to
/// wait fails as with LOCK_NB: nothing else runs to give it up. Access rights are not
/// checked.
class TMemoryFileSystem final : public TFileSystem {
public:
    /// Every file and folder belongs to the process's user, as one it made itself.
    TMemoryFileSystem();

    /// Makes `path` a folder (its parents need not exist).
    void AddFolder(const std::string& path);
    /// Makes `path` a regular file with permission bits `mode` holding exactly `bytes`.
    void Put(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode = 0644);
    /// The content of the regular file `path`, or nullptr when there is none.
    const std::vector<std::uint8_t>* Content(const std::string& path) const;
    /// The permission bits of the regular file `path`; it must exist.
    unsigned Mode(const std::string& path) const { return Files.at(path)->Mode; }
    /// Regular files with a name; a stray temporary file shows here.
    std::size_t FileCount() const { return Files.size(); }
    /// Descriptors still open; a caller that leaks one shows here.
    std::size_t OpenCount() const { return Open_.size(); }

    int Open(const char* path, int flags, unsigned mode) override;
    long Read(int fd, void* buffer, std::size_t count) override;
    long Write(int fd, const void* buffer, std::size_t count) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                  unsigned flags) override;
    int Fstat(int fd, struct stat* status) override;
    int Stat(const char* path, struct stat* status) override;
    int Lstat(const char* path, struct stat* status) override;
    long Readlink(const char* path, char* buffer, std::size_t size) override;
    int Fchmod(int fd, unsigned mode) override;
    int Fchown(int fd, unsigned owner, unsigned group) override;
    int Unlink(const char* path) override;
    int Mkdir(const char* path, unsigned mode) override;
    int Fallocate(int fd, int mode, long long offset, long long length) override;
    int Ftruncate(int fd, long long length) override;
    int Linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override;
    int Faccessat(int folder, const char* path, int mode, int flags) override;
    int Flock(int fd, int operation) override;
    int Openat(int folder, const char* path, int flags, unsigned mode) override;
    int Fstatat(int folder, const char* path, struct stat* status, int flags) override;
    int Unlinkat(int folder, const char* path, int flags) override;
    long Getdents(int fd, void* buffer, std::size_t size) override;

private:
    struct TNode {
        std::vector<std::uint8_t> Bytes;
        std::uint64_t Inode = 0;
        unsigned Mode = 0;
        unsigned Owner = 0;
        unsigned Group = 0;
        std::int64_t Modified = 0; ///< a tick of this file system's own clock
        int Links = 0;
    };
    struct TOpenFile {
        std::shared_ptr<TNode> Node; ///< none for a folder
        std::uint64_t FolderInode = 0;
        std::size_t Offset = 0; ///< in a folder, the entries read so far
        bool Readable = false;
        bool Writable = false;
        int Lock = 0; ///< LOCK_SH or LOCK_EX while it holds one
    };

    std::shared_ptr<TNode> NewNode(unsigned mode);
    TOpenFile* Find(int fd);
    bool HasParent(const std::string& path) const;
    void Touch(TNode& node) { node.Modified = ++Clock; }
    void Fill(const TNode& node, struct stat* status) const;
    void FillFolder(std::uint64_t inode, struct stat* status) const;
    int Lookup(const char* path, struct stat* status) const;
    int Remember(TOpenFile file);
    std::optional<std::string> FolderPath(std::uint64_t inode) const;
    std::optional<std::string> At(int folder, const char* path);

    std::map<std::string, std::uint64_t, std::less<>> Folders;
    std::map<std::string, std::shared_ptr<TNode>, std::less<>> Files;
    std::map<int, TOpenFile> Open_;
    std::uint64_t NextInode = 1;
    std::int64_t Clock = 0;
    unsigned Owner;
    unsigned Group;
};

} // namespace furwatch::fuzz
