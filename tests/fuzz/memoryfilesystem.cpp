/*
 * Answers Linux file calls from maps in memory, reporting failure as the system does, by -1 and
 * errno. A path leads to a folder, which is just an inode number, or to a shared node with a
 * file's bytes and metadata. A descriptor leads to an open file with its own offset, rights and
 * lock, which shares the node or, for a folder, has none. A node therefore lives as long as a name
 * or a descriptor holds it. The calls that take a folder descriptor mostly build one full name
 * with At and pass it to the plain calls.
 */
#include "memoryfilesystem.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furwatch::fuzz {

namespace {

constexpr int FirstDescriptor = 1000; // far from the host's, so a stray host call fails
// Taken off the mode of files made by Open: 0666 becomes 0644. Put and Fchmod set a mode without
// it.
constexpr unsigned Umask = 022;
// Shared by files and folders, so the inode number alone tells two of them apart.
constexpr dev_t Device = 0x6d656d;
constexpr std::string_view ProcSelfFd = "/proc/self/fd/";

int Fail(int error) {
    errno = error;
    return -1;
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/" and "a" gives ".". Parts such as ".."
// are not resolved. The result may point into `path` and must not outlive it.
std::string_view Parent(std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

// A folder's name without the slashes that may end it ("/" stays).
std::string_view FolderName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

namespace {

// Asked once: a fuzz run makes a file system for every input.
unsigned User() {
    static const unsigned user = ::geteuid();
    return user;
}

unsigned UserGroup() {
    static const unsigned group = ::getegid();
    return group;
}

} // namespace

TMemoryFileSystem::TMemoryFileSystem() : Owner(User()), Group(UserGroup()) {}

// Does not ask for a parent folder, as Mkdir does. A folder already there keeps its inode.
void TMemoryFileSystem::AddFolder(const std::string& path) {
    Folders.try_emplace(std::string(FolderName(path)), NextInode++);
}

void TMemoryFileSystem::Put(const std::string& path, std::span<const std::uint8_t> bytes,
                            unsigned mode) {
    // A new name starts with a null pointer, which tells it from an existing file. An existing
    // node is filled again in place, so its inode stays and open descriptors see the new bytes.
    auto& node = Files[path];
    if (!node) {
        node = NewNode(0);
        node->Links = 1;
    }
    // Set after NewNode, so that the umask does not touch it: 0604 stays 0604.
    node->Mode = mode & 07777;
    node->Bytes.assign(bytes.begin(), bytes.end());
    Touch(*node);
}

// The pointer shows the node's live bytes, so later writes change what it shows; it must not be
// used once the node is gone.
const std::vector<std::uint8_t>* TMemoryFileSystem::Content(const std::string& path) const {
    const auto at = Files.find(path);
    return at == Files.end() ? nullptr : &at->second->Bytes;
}

// The node has no name yet; a caller that enters it in Files sets Links to 1.
std::shared_ptr<TMemoryFileSystem::TNode> TMemoryFileSystem::NewNode(unsigned mode) {
    auto node = std::make_shared<TNode>();
    node->Inode = NextInode++;
    node->Mode = mode & 07777 & ~Umask;
    node->Owner = Owner;
    node->Group = Group;
    Touch(*node);
    return node;
}

TMemoryFileSystem::TOpenFile* TMemoryFileSystem::Find(int fd) {
    const auto at = Open_.find(fd);
    return at == Open_.end() ? nullptr : &at->second;
}

bool TMemoryFileSystem::HasParent(const std::string& path) const {
    return Folders.contains(Parent(path));
}

// Gives the lowest free number, as open(2) does. This relies on Open_ being walked in ascending
// order: with 1000, 1001 and 1003 taken, the loop stops at 1003 and gives 1002.
int TMemoryFileSystem::Remember(TOpenFile file) {
    int fd = FirstDescriptor;
    for (const auto& [taken, open] : Open_) {
        if (taken != fd)
            break;
        ++fd;
    }
    Open_.emplace(fd, std::move(file));
    return fd;
}

int TMemoryFileSystem::Open(const char* path, int flags, unsigned mode) {
    const std::string name = path;
    const int access = flags & O_ACCMODE;
    const bool writable = access == O_WRONLY || access == O_RDWR;
    const auto folder = Folders.find(FolderName(name));
    // O_TMPFILE contains the bit of O_DIRECTORY, so the whole pattern is compared; testing for any
    // bit would mistake a plain folder open for it.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        if (!writable)
            return Fail(EINVAL);
        if (folder == Folders.end())
            return Fail(Files.contains(name) ? ENOTDIR : ENOENT);
        // Only the descriptor holds this node: closing it drops the bytes unless Linkat has given
        // them a name first.
        return Remember({NewNode(mode), 0, 0, access != O_WRONLY, true});
    }
    if (folder != Folders.end()) {
        if (writable || (flags & O_CREAT) != 0)
            return Fail(EISDIR);
        // The null node marks a folder for the other calls, which then go by the inode number.
        return Remember({nullptr, folder->second, 0, true, false});
    }
    if (name.empty())
        return Fail(ENOENT);
    // Folders were dealt with above, so a path that demands one can only fail from here on.
    if (name.back() == '/' || (flags & O_DIRECTORY) != 0) {
        if (Files.contains(FolderName(name)))
            return Fail(ENOTDIR);
        return Fail(name.back() == '/' && (flags & O_CREAT) != 0 ? EISDIR : ENOENT);
    }
    auto file = Files.find(name);
    if (file == Files.end()) {
        if ((flags & O_CREAT) == 0 || !HasParent(name))
            return Fail(ENOENT);
        auto node = NewNode(mode);
        node->Links = 1;
        file = Files.emplace(name, std::move(node)).first;
    } else if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        // O_EXCL counts only together with O_CREAT.
        return Fail(EEXIST);
    } else if ((flags & O_TRUNC) != 0 && writable) {
        // Emptied in place, so other names and descriptors of the file see the change. Their
        // offsets stay where they were.
        file->second->Bytes.clear();
        Touch(*file->second);
    }
    return Remember({file->second, 0, 0, access != O_WRONLY, writable});
}

long TMemoryFileSystem::Read(int fd, void* buffer, std::size_t count) {
    TOpenFile* file = Find(fd);
    if (!file || !file->Readable)
        return Fail(EBADF);
    if (!file->Node)
        return Fail(EISDIR);
    // An offset at or past the end reads 0 bytes, the sign of end of file. Testing it first keeps
    // the unsigned subtraction from wrapping, as 10 - 12 would.
    const auto& bytes = file->Node->Bytes;
    const std::size_t n =
        file->Offset < bytes.size() ? std::min(count, bytes.size() - file->Offset) : 0;
    if (n > 0) // an empty file's data() may be null, which memcpy must not see
        std::memcpy(buffer, bytes.data() + file->Offset, n);
    file->Offset += n;
    return static_cast<long>(n);
}

long TMemoryFileSystem::Write(int fd, const void* buffer, std::size_t count) {
    TOpenFile* file = Find(fd);
    if (!file || !file->Writable || !file->Node)
        return Fail(EBADF);
    // Returns before Touch, so an empty write leaves the file unmodified.
    if (count == 0)
        return 0;
    auto& bytes = file->Node->Bytes;
    const auto* from = static_cast<const std::uint8_t*>(buffer);
    // The part that lands on bytes already there: with 10 bytes, offset 8 and count 5 it is 2, and
    // the other 3 are appended. At or past the end it is 0.
    const std::size_t over = std::min(count, bytes.size() - std::min(bytes.size(), file->Offset));
    if (over > 0) // over the old bytes
        std::memcpy(bytes.data() + file->Offset, from, over);
    if (bytes.size() < file->Offset)
        bytes.resize(file->Offset); // a hole reads as zeros
    // If anything is left to append, the overwrite or the hole has brought the writing position
    // exactly to the end of the bytes.
    bytes.insert(bytes.end(), from + over, from + count);
    file->Offset += count;
    Touch(*file->Node);
    return static_cast<long>(count);
}

// Memory has nothing to flush, so only the descriptor is checked.
int TMemoryFileSystem::Fsync(int fd) {
    return Find(fd) ? 0 : Fail(EBADF);
}

// Erasing the entry also gives up its lock and its hold on the node.
int TMemoryFileSystem::Close(int fd) {
    return Open_.erase(fd) == 1 ? 0 : Fail(EBADF);
}

// Moves the name only; the node keeps its inode, mode and open descriptors. Folders are not moved
// and give EXDEV.
int TMemoryFileSystem::Rename(const char* from, const char* to) {
    const auto source = Files.find(std::string_view(from));
    if (source == Files.end())
        return Fail(Folders.contains(FolderName(from)) ? EXDEV : ENOENT);
    const std::string target = to;
    if (Folders.contains(FolderName(target)))
        return Fail(EISDIR);
    if (!HasParent(target))
        return Fail(ENOENT);
    auto node = source->second;
    if (const auto old = Files.find(target); old != Files.end()) {
        if (old->second == node)
            return 0; // two names of one file: rename does nothing
        // The replaced file loses this name, but its node lives on while a descriptor or another
        // name holds it.
        --old->second->Links;
        old->second = std::move(node);
    } else {
        Files.emplace(target, std::move(node));
    }
    Files.erase(source); // map iterators outlive the insertion
    return 0;
}

void TMemoryFileSystem::Fill(const TNode& node, struct stat* status) const {
    *status = {};
    status->st_dev = Device;
    status->st_ino = node.Inode;
    status->st_mode = S_IFREG | node.Mode;
    status->st_nlink = static_cast<nlink_t>(node.Links);
    status->st_uid = node.Owner;
    status->st_gid = node.Group;
    status->st_size = static_cast<off_t>(node.Bytes.size());
    status->st_blksize = 4096;
    // Counted in units of 512 bytes, rounded up: 513 bytes take 2.
    status->st_blocks = static_cast<blkcnt_t>((node.Bytes.size() + 511) / 512);
    // Modified counts as nanoseconds from a fixed start, not from the host's clock: 1,500,000,000
    // adds 1 second here and 500,000,000 nanoseconds below.
    status->st_mtim.tv_sec = 1'700'000'000 + node.Modified / 1'000'000'000;
    status->st_mtim.tv_nsec = node.Modified % 1'000'000'000;
    status->st_ctim = status->st_atim = status->st_mtim;
}

// Folders report mode 0755 and times of zero, as nothing is kept for them but the inode.
void TMemoryFileSystem::FillFolder(std::uint64_t inode, struct stat* status) const {
    *status = {};
    status->st_dev = Device;
    status->st_ino = inode;
    status->st_mode = S_IFDIR | (0777 & ~Umask);
    status->st_nlink = 2;
    status->st_uid = Owner;
    status->st_gid = Group;
    status->st_blksize = 4096;
}

int TMemoryFileSystem::Renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                                 unsigned flags) {
    if (fromFolder != AT_FDCWD || toFolder != AT_FDCWD)
        return Fail(EBADF); // no folder descriptors are handed out for this
    if (flags != RENAME_NOREPLACE)
        return Fail(EINVAL);
    // Checked before the source is looked up, so an existing target gives EEXIST even when the
    // source is missing. Past this point Rename finds nothing to replace.
    if (Files.contains(to) || Folders.contains(FolderName(to)))
        return Fail(EEXIST);
    return Rename(from, to);
}

int TMemoryFileSystem::Fstat(int fd, struct stat* status) {
    const TOpenFile* file = Find(fd);
    if (!file)
        return Fail(EBADF);
    if (file->Node)
        Fill(*file->Node, status);
    else
        FillFolder(file->FolderInode, status);
    return 0;
}

// Folders come first and may end in slashes. A file must match exactly, so "/a/f/" does not find
// the file "/a/f".
int TMemoryFileSystem::Lookup(const char* path, struct stat* status) const {
    const std::string_view name = path;
    if (const auto folder = Folders.find(FolderName(name)); folder != Folders.end()) {
        FillFolder(folder->second, status);
        return 0;
    }
    const auto file = Files.find(name);
    if (file == Files.end())
        return Fail(ENOENT);
    Fill(*file->second, status);
    return 0;
}

int TMemoryFileSystem::Stat(const char* path, struct stat* status) {
    return Lookup(path, status);
}

int TMemoryFileSystem::Lstat(const char* path, struct stat* status) {
    return Lookup(path, status); // there are no links to tell apart
}

long TMemoryFileSystem::Readlink(const char* path, char*, std::size_t) {
    const std::string_view name = path;
    const bool exists = Files.contains(name) || Folders.contains(FolderName(name));
    // EINVAL is what readlink(2) gives for a path that exists but is no link.
    return Fail(exists ? EINVAL : ENOENT);
}

int TMemoryFileSystem::Fchmod(int fd, unsigned mode) {
    TOpenFile* file = Find(fd);
    if (!file)
        return Fail(EBADF);
    // On a folder the call succeeds and changes nothing.
    if (file->Node)
        file->Node->Mode = mode & 07777;
    return 0;
}

int TMemoryFileSystem::Fchown(int fd, unsigned owner, unsigned group) {
    TOpenFile* file = Find(fd);
    if (!file)
        return Fail(EBADF);
    if (file->Node) {
        // As chown(2): -1 keeps the field.
        if (owner != static_cast<unsigned>(-1))
            file->Node->Owner = owner;
        if (group != static_cast<unsigned>(-1))
            file->Node->Group = group;
    }
    return 0;
}

int TMemoryFileSystem::Unlink(const char* path) {
    const auto file = Files.find(std::string_view(path));
    if (file == Files.end())
        return Fail(Folders.contains(FolderName(path)) ? EISDIR : ENOENT);
    // The count is lowered while the entry still reaches the node. Open descriptors go on reading
    // and writing the bytes.
    --file->second->Links;
    Files.erase(file);
    return 0;
}

// The mode is ignored, since FillFolder reports the same one for all folders.
int TMemoryFileSystem::Mkdir(const char* path, unsigned) {
    const std::string name(FolderName(path));
    if (Files.contains(name) || Folders.contains(name))
        return Fail(EEXIST);
    if (!HasParent(name))
        return Fail(ENOENT);
    Folders.try_emplace(name, NextInode++);
    return 0;
}

int TMemoryFileSystem::Fallocate(int fd, int mode, long long offset, long long length) {
    TOpenFile* file = Find(fd);
    if (!file || !file->Writable || !file->Node)
        return Fail(EBADF);
    // Must come before the cast below, which would turn a negative sum into a huge size.
    if (offset < 0 || length <= 0)
        return Fail(EINVAL);
    if ((mode & ~FALLOC_FL_KEEP_SIZE) != 0)
        return Fail(EOPNOTSUPP);
    const auto end = static_cast<std::size_t>(offset + length);
    // Only grows a file, with zeros: 10 bytes with offset 8 and length 8 become 16, while 20 bytes
    // stay 20. With FALLOC_FL_KEEP_SIZE nothing changes.
    if ((mode & FALLOC_FL_KEEP_SIZE) == 0 && file->Node->Bytes.size() < end) {
        file->Node->Bytes.resize(end);
        Touch(*file->Node);
    }
    return 0;
}

int TMemoryFileSystem::Ftruncate(int fd, long long length) {
    TOpenFile* file = Find(fd);
    if (!file || !file->Node)
        return Fail(EBADF);
    if (!file->Writable || length < 0)
        return Fail(EINVAL);
    // Cuts the bytes or adds zeros. Offsets stay, so a write after a cut may start past the end
    // and leave a hole.
    file->Node->Bytes.resize(static_cast<std::size_t>(length));
    Touch(*file->Node);
    return 0;
}

// Gives a node one more name. Through a path in /proc/self/fd it can name a file opened with
// O_TMPFILE, which has no name to link from.
int TMemoryFileSystem::Linkat(int fromFolder, const char* from, int toFolder, const char* to,
                              int flags) {
    if (fromFolder != AT_FDCWD || toFolder != AT_FDCWD)
        return Fail(EBADF); // no folder descriptors are handed out for this
    std::shared_ptr<TNode> node;
    const std::string_view source = from;
    if (source.starts_with(ProcSelfFd)) {
        // The link in /proc names the open file; only following it reaches the file.
        if ((flags & AT_SYMLINK_FOLLOW) == 0)
            return Fail(EXDEV);
        const std::string_view number = source.substr(ProcSelfFd.size());
        int fd = -1;
        const auto [end, error] = std::from_chars(number.begin(), number.end(), fd);
        // The number must fill the rest of the path: "1000x" or nothing at all gives ENOENT, as
        // does a descriptor that is not open.
        const TOpenFile* file = error == std::errc() && end == number.end() ? Find(fd) : nullptr;
        if (!file)
            return Fail(ENOENT);
        if (!file->Node)
            return Fail(EPERM); // a folder
        node = file->Node;
    } else if (const auto file = Files.find(source); file != Files.end()) {
        node = file->second;
    } else {
        return Fail(Folders.contains(FolderName(source)) ? EPERM : ENOENT);
    }
    const std::string target = to;
    if (Files.contains(target) || Folders.contains(FolderName(target)))
        return Fail(EEXIST);
    if (!HasParent(target))
        return Fail(ENOENT);
    // Counted only once nothing can refuse the call, and before the move leaves `node` null.
    ++node->Links;
    Files.emplace(target, std::move(node));
    return 0;
}

// Searches by number because an open folder keeps its inode, not its name.
std::optional<std::string> TMemoryFileSystem::FolderPath(std::uint64_t inode) const {
    for (const auto& [name, number] : Folders)
        if (number == inode)
            return name;
    return std::nullopt;
}

// The full name of `path` taken in the open folder `folder`, or nothing with errno set.
std::optional<std::string> TMemoryFileSystem::At(int folder, const char* path) {
    // An absolute path ignores `folder`, even one that is not open.
    if (folder == AT_FDCWD || path[0] == '/')
        return std::string(path);
    const TOpenFile* file = Find(folder);
    if (!file) {
        errno = EBADF;
        return std::nullopt;
    }
    const auto name = file->Node ? std::nullopt : FolderPath(file->FolderInode);
    if (!name) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    // The root adds no name of its own, so "a" in "/" gives "/a" and not "//a", which no lookup
    // would match.
    return (*name == "/" ? "" : *name) + "/" + path;
}

int TMemoryFileSystem::Faccessat(int folder, const char* path, int, int) {
    const auto name = At(folder, path);
    struct stat status {};
    // When there is no name, At has already set errno.
    return name ? Lookup(name->c_str(), &status) : -1; // every right is granted
}

int TMemoryFileSystem::Flock(int fd, int operation) {
    TOpenFile* file = Find(fd);
    if (!file)
        return Fail(EBADF);
    // LOCK_NB is dropped because no call waits here: a conflict fails at once with or without it.
    const int kind = operation & ~LOCK_NB;
    if (kind == LOCK_UN) {
        file->Lock = 0;
        return 0;
    }
    if (kind != LOCK_SH && kind != LOCK_EX)
        return Fail(EINVAL);
    for (const auto& [other, open] : Open_) {
        // Files are the same if they share the node, whatever names they were opened by; folders
        // if the inode numbers agree.
        const bool same = file->Node ? open.Node == file->Node
                                     : !open.Node && open.FolderInode == file->FolderInode;
        // Two shared locks get along; any pair with an exclusive one does not. The descriptor's
        // own lock is passed over, so it can change from shared to exclusive.
        if (other != fd && same && open.Lock != 0 && (kind == LOCK_EX || open.Lock == LOCK_EX))
            return Fail(EWOULDBLOCK);
    }
    file->Lock = kind;
    return 0;
}

int TMemoryFileSystem::Openat(int folder, const char* path, int flags, unsigned mode) {
    const auto name = At(folder, path);
    return name ? Open(name->c_str(), flags, mode) : -1;
}

int TMemoryFileSystem::Fstatat(int folder, const char* path, struct stat* status, int) {
    const auto name = At(folder, path);
    return name ? Lookup(name->c_str(), status) : -1; // there are no links to follow
}

int TMemoryFileSystem::Unlinkat(int folder, const char* path, int flags) {
    if (flags != 0)
        return Fail(EINVAL); // folders are never removed
    const auto name = At(folder, path);
    return name ? Unlink(name->c_str()) : -1;
}

// Builds the sorted list anew on each call and goes on at the offset, so adding or removing
// entries between two calls can shift what comes next. Returns the bytes filled, and 0 once the
// list is used up.
long TMemoryFileSystem::Getdents(int fd, void* buffer, std::size_t size) {
    TOpenFile* file = Find(fd);
    if (!file)
        return Fail(EBADF);
    const auto folder = file->Node ? std::nullopt : FolderPath(file->FolderInode);
    if (!folder)
        return Fail(ENOTDIR);
    // The folder's entries in the order of their names; the offset counts those given.
    struct TEntry {
        std::string_view Name;
        std::uint64_t Inode;
        unsigned char Type;
    };
    std::vector<TEntry> entries;
    const auto leaf = [](std::string_view name) {
        // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
        return name.substr(name.find_last_of('/') + 1);
    };
    // The folder itself is left out because Parent("/") is "/", so the root would otherwise list
    // itself.
    for (const auto& [name, inode] : Folders)
        if (name != *folder && Parent(name) == *folder)
            entries.push_back({leaf(name), inode, DT_DIR});
    for (const auto& [name, node] : Files)
        if (Parent(name) == *folder)
            entries.push_back({leaf(name), node->Inode, DT_REG});
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
    auto* out = static_cast<char*>(buffer);
    std::size_t used = 0;
    for (; file->Offset < entries.size(); ++file->Offset) {
        const TEntry& entry = entries[file->Offset];
        // Header, name and closing zero, rounded up to 8 so that the next record is aligned: with
        // the name at byte 19, a name of 5 needs 25 and takes 32.
        const std::size_t length = (offsetof(dirent64, d_name) + entry.Name.size() + 1 + 7) / 8 * 8;
        if (used + length > size) {
            // Not even one record fits, which must be an error, as 0 would read as the end of the
            // list. Otherwise the entry waits for the next call.
            if (used == 0)
                return Fail(EINVAL);
            break;
        }
        dirent64 head{};
        head.d_ino = entry.Inode;
        head.d_off = static_cast<off64_t>(file->Offset + 1);
        head.d_reclen = static_cast<unsigned short>(length);
        head.d_type = entry.Type;
        // Supplies the zero that ends the name and clears the padding.
        std::memset(out + used, 0, length);
        // Copies only the part before the name; a whole dirent64 has room for a long name and
        // could run past the record.
        std::memcpy(out + used, &head, offsetof(dirent64, d_name));
        std::memcpy(out + used + offsetof(dirent64, d_name), entry.Name.data(), entry.Name.size());
        used += length;
    }
    return static_cast<long>(used);
}

} // namespace furwatch::fuzz
