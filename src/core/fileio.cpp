#include "core/fileio.h"

#include "core/error.h"
#include "core/file.h"
#include "core/interrupted.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <new>
#include <random>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furwatch {

namespace {

bool IsValidName(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

void CheckName(const std::string& path, TFileSystem& fs) {
    if (!IsValidName(path))
        ThrowFileError(path.empty() ? ENOENT : EINVAL, path, fs);
}

std::string DirName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool IsDirectory(const std::string& path, TFileSystem& fs) {
    struct stat status {};
    return fs.Stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

struct stat CheckRegular(TFile& file, TFileSystem& fs) {
    const struct stat status = file.Status();
    if (!S_ISREG(status.st_mode))
        ThrowFileError(NotRegularFileError, file.Path(), fs);
    return status;
}

/// Removes a temporary file unless the save that made it went through.
class TRemoveOnFailure {
public:
    TRemoveOnFailure(TFileSystem& fs, std::string path) : Fs(fs), Path(std::move(path)) {}
    ~TRemoveOnFailure() {
        if (Path.empty())
            return;
        const int saved = errno;
        Fs.Unlink(Path.c_str());
        errno = saved;
    }
    TRemoveOnFailure(const TRemoveOnFailure&) = delete;
    TRemoveOnFailure& operator=(const TRemoveOnFailure&) = delete;
    void Keep() { Path.clear(); }

private:
    TFileSystem& Fs;
    std::string Path;
};

struct TTarget {
    std::string Path; ///< the file itself, after following links
    bool Exists = false;
    struct stat Status {};
};

// Follows a chain of links to the file that is to be replaced, so that the links stay.
TTarget ResolveTarget(const std::string& path, TFileSystem& fs) {
    TTarget target{path};
    for (int hops = 0;; ++hops) {
        if (fs.Lstat(target.Path.c_str(), &target.Status) != 0) {
            if (errno != ENOENT)
                ThrowFileError(errno, target.Path, fs);
            return target;
        }
        if (!S_ISLNK(target.Status.st_mode)) {
            target.Exists = true;
            return target;
        }
        if (hops == 40)
            ThrowFileError(ELOOP, path, fs);
        std::string link(256, '\0');
        for (;;) {
            const long n = fs.Readlink(target.Path.c_str(), link.data(), link.size());
            if (n < 0)
                ThrowFileError(errno, target.Path, fs);
            if (static_cast<std::size_t>(n) < link.size()) {
                link.resize(static_cast<std::size_t>(n));
                break;
            }
            link.resize(link.size() * 2);
        }
        target.Path = !link.empty() && link[0] == '/' ? link : DirName(target.Path) + "/" + link;
    }
}

// The target of a save that makes only a new file: the name itself, which must be free (a
// link, even one that leads nowhere, takes it).
TTarget FreeTarget(const std::string& path, TFileSystem& fs) {
    TTarget target{path};
    if (fs.Lstat(path.c_str(), &target.Status) == 0)
        ThrowFileError(EEXIST, path, fs);
    if (errno != ENOENT)
        ThrowFileError(errno, path, fs);
    return target;
}

// A temporary file's name: the prefix, this many of the letters, the suffix.
constexpr std::string_view TemporaryPrefix = ".furwatch-";
constexpr std::string_view TemporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TemporaryLength = 8;
constexpr std::string_view TemporarySuffix = ".tmp";

// A fresh name for a temporary file in `folder`.
std::string TemporaryName(const std::string& folder) {
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(::getpid()));
    std::string middle(TemporaryLength, 'x');
    for (char& c : middle)
        c = TemporaryLetters[random() % TemporaryLetters.size()];
    return folder + "/" + std::string(TemporaryPrefix) + middle + std::string(TemporarySuffix);
}

// True for a name that TemporaryName gives, and for no other.
bool IsTemporaryName(std::string_view name) {
    if (name.size() != TemporaryPrefix.size() + TemporaryLength + TemporarySuffix.size() ||
        !name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
        return false;
    const std::string_view middle = name.substr(TemporaryPrefix.size(), TemporaryLength);
    return middle.find_first_not_of(TemporaryLetters) == std::string_view::npos;
}

constexpr int NameAttempts = 100;

// Takes the save's lock on its temporary file: shared, so that a second descriptor of the
// save can hold it too, and never waiting. False when a save clearing away leftovers holds
// the file. Where the file system has no locks the save goes on without one: no later save
// can lock the file either, and so none takes it for a leftover.
bool LockTemporary(TFileSystem& fs, int fd) {
    return fs.Flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// Like mkstemp, but through the file system given, with the mode of a new file (0666 less
// the umask, applied by the kernel) and locked. Until the lock, a later save may take the
// file for a leftover and remove it; a file it holds, or one left without a link, is given
// up for a new name. Returns -1 with errno set on failure.
int CreateTemporary(TFileSystem& fs, const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        name = TemporaryName(folder);
        const int fd = RetryInterrupted([&] {
            return fs.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        });
        if (fd < 0) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        struct stat status {};
        if (LockTemporary(fs, fd) && (fs.Fstat(fd, &status) != 0 || status.st_nlink > 0))
            return fd;
        fs.Close(fd);
    }
    errno = EEXIST;
    return -1;
}

// An unnamed file in `folder` with the mode of a new file, locked before it can have a name;
// or -1 with errno set.
int CreateUnnamed(TFileSystem& fs, const std::string& folder) {
    const int fd = RetryInterrupted(
        [&] { return fs.Open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (fd >= 0)
        LockTemporary(fs, fd); // nothing else can reach the file yet
    return fd;
}

// The file system, or a kernel before 3.11, has no unnamed files.
bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR;
}

// Gives the unnamed file `fd` a temporary name in `folder`. linkat through /proc needs no
// privilege (unlike AT_EMPTY_PATH); it never replaces a name, so a taken one is tried again.
// Returns -1 with errno set on failure.
int NameUnnamed(TFileSystem& fs, int fd, const std::string& folder, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        name = TemporaryName(folder);
        const int result = RetryInterrupted([&] {
            return fs.Linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        });
        if (result == 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

// No /proc to link through, or a file system without links.
bool CannotName(int error) {
    return error == ENOENT || error == EPERM || error == EOPNOTSUPP;
}

// Where the folder takes no temporary file, the file itself is written over. It is never
// emptied first: the new length is reserved without changing the size (a full disk fails
// there, before any byte changes; a file system that cannot reserve goes on without it), the
// old bytes are written over, synced, and only then is the file cut to the new length. A
// kill or a failure in the middle can still leave old and new records mixed (never zeros,
// and never shorter than the old file before every new byte is in); the temporary file is
// the normal way.
TFileStamp WriteInPlace(TFileSystem& fs, const TTarget& target, std::span<const std::uint8_t> bytes,
                        const std::string& path) {
    TFile file(fs, target.Path, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    CheckRegular(file, fs);
    file.Reserve(bytes.size());
    file.WriteAll(bytes);
    file.Sync();
    file.Truncate(bytes.size());
    file.Sync(); // the cut too
    TFileStamp stamp(path, file.Status());
    file.Close();
    return stamp;
}

// Gives a replacement the owner and mode of the file it replaces.
void KeepOwnerAndMode(TFileSystem& fs, int fd, const TTarget& target) {
    if (!target.Exists)
        return;
    // Only a privileged process may give the file away; others keep their own.
    if ((target.Status.st_uid != ::geteuid() || target.Status.st_gid != ::getegid()) &&
        fs.Fchown(fd, target.Status.st_uid, target.Status.st_gid) != 0 && errno != EPERM &&
        errno != EINVAL)
        ThrowFileError(errno, target.Path, fs);
    if (fs.Fchmod(fd, target.Status.st_mode & 07777) != 0 && errno != EPERM)
        ThrowFileError(errno, target.Path, fs);
}

// The names of leftovers in the open folder `folder`, as far as it can be read.
std::vector<std::string> TemporaryNamesIn(TFileSystem& fs, int folder) {
    std::vector<std::string> names;
    alignas(dirent64) std::array<char, 16384> buffer;
    for (;;) {
        const long n =
            RetryInterrupted([&] { return fs.Getdents(folder, buffer.data(), buffer.size()); });
        if (n <= 0)
            return names;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
            if (entry->d_reclen == 0)
                return names;
            at += entry->d_reclen;
            if (IsTemporaryName(entry->d_name))
                names.emplace_back(entry->d_name);
        }
    }
}

// Removes `name` in the open folder `folder` when it is a save's temporary file that no save
// holds: a killed save's. It is locked first, so that no save can take it meanwhile (opened
// without following a link, and without waiting, so that a FIFO cannot hang the save), and
// removed only while the name still leads to it. Any failure leaves it where it is.
void RemoveIfLeftOver(TFileSystem& fs, int folder, const std::string& name) {
    const int fd = RetryInterrupted([&] {
        return fs.Openat(folder, name.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    });
    if (fd < 0)
        return;
    TFile file(fs, fd, name); // closing it gives the lock up
    struct stat held {};
    struct stat named {};
    if (fs.Flock(fd, LOCK_EX | LOCK_NB) == 0 && fs.Fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        fs.Fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        fs.Unlinkat(folder, name.c_str(), 0);
}

// After the rename: makes it durable (a folder that cannot be synced costs nothing but that)
// and removes what killed saves left in the folder. Nothing here can fail the save.
void FinishFolder(TFileSystem& fs, const std::string& folder) {
    const int fd = RetryInterrupted(
        [&] { return fs.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    if (fd < 0)
        return;
    TFile open(fs, fd, folder);
    RetryInterrupted([&] { return fs.Fsync(fd); });
    try {
        for (const std::string& name : TemporaryNamesIn(fs, fd))
            RemoveIfLeftOver(fs, fd, name);
    } catch (const std::bad_alloc&) {
        // The leftovers wait for the next save.
    }
}

// Writes the replacement whole, with the owner and mode of the file it replaces, and syncs
// it.
void FillReplacement(TFileSystem& fs, TFile& file, const TTarget& target,
                     std::span<const std::uint8_t> bytes) {
    KeepOwnerAndMode(fs, file.Fd(), target);
    file.WriteAll(bytes);
    file.Sync();
}

// A second descriptor of the temporary file `name`, the one `written` was written through,
// never open for writing and holding the save's lock too; or -1 where none can be had. With
// it the written one can close before the rename: the kernel tells a folder's watchers of a
// file closed after writing under the name that file has then, which after the rename is
// the target's, a second notice for one save.
int ReadOnlyHolder(TFileSystem& fs, int written, const std::string& name) {
    const int fd = RetryInterrupted([&] {
        return fs.Open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    });
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat status {};
    if (fs.Fstat(fd, &held) == 0 && fs.Fstat(written, &status) == 0 &&
        held.st_dev == status.st_dev && held.st_ino == status.st_ino &&
        fs.Flock(fd, LOCK_SH | LOCK_NB) == 0)
        return fd;
    fs.Close(fd);
    return -1;
}

// Closes a descriptor of the file the save has put in place, synced: nothing can be lost any
// more, so a failure is not the save's.
void CloseAfterRename(TFile& file) {
    try {
        file.Close();
    } catch (const EInOutError&) {
        // Linux has released the descriptor all the same.
    }
}

// The file system cannot rename without replacing (RENAME_NOREPLACE), or the kernel has no
// renameat2.
bool CannotKeep(int error) {
    return error == EINVAL || error == ENOSYS;
}

// Moves the temporary file to the target's name. With TExisting::Keep a taken name fails with
// EEXIST and stays as it is: renameat2 refuses it, or where it cannot, a hard link does,
// after which the temporary name goes.
void GiveTargetName(TFileSystem& fs, const std::string& temporary, TRemoveOnFailure& removal,
                    const std::string& target, TExisting existing) {
    if (existing == TExisting::Replace) {
        if (fs.Rename(temporary.c_str(), target.c_str()) != 0)
            ThrowFileError(errno, target, fs);
    } else if (fs.Renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(),
                            RENAME_NOREPLACE) != 0) {
        if (!CannotKeep(errno))
            ThrowFileError(errno, target, fs);
        if (RetryInterrupted([&] {
                return fs.Linkat(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), 0);
            }) != 0)
            ThrowFileError(errno, target, fs);
        // Left behind, the name is a leftover like any other, which this save's end removes.
        fs.Unlink(temporary.c_str());
    }
    removal.Keep();
}

// Ends a save through a temporary file, whole and synced under the name `temporary`, in one
// order: lock (taken before the name), name, rename (or link), stamp, close. The lock is
// held until after the rename, so that no other save takes the file for a leftover; the
// stamp is taken after the rename, which changes the file's change time. Returns the stamp
// under `path`.
TFileStamp Replace(TFileSystem& fs, TFile& file, const std::string& temporary,
                   TRemoveOnFailure& removal, const TTarget& target, const std::string& path,
                   TExisting existing) {
    TFile reader(fs, ReadOnlyHolder(fs, file.Fd(), temporary), target.Path);
    if (reader.Fd() >= 0)
        file.Close(); // a late write error still keeps the old file
    TFile& holder = reader.Fd() >= 0 ? reader : file;
    GiveTargetName(fs, temporary, removal, target.Path, existing);
    TFileStamp stamp(path, holder.Status());
    CloseAfterRename(holder);
    FinishFolder(fs, DirName(target.Path));
    return stamp;
}

} // namespace

void IgnoreFileSizeSignal() {
    static const bool done = [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

std::string FileErrorMessage(int error, const std::string& path, TFileSystem& fs) {
    if (!IsValidName(path))
        return "Invalid filename";
    switch (error) {
    case ReadBeyondEndError:
        return "Read beyond end of file";
    case ShortWriteError:
        return "Disk full";
    case NotRegularFileError:
        return "File access denied";
    case ENOENT:
        // A missing folder makes the whole name wrong, not just the file absent.
        return IsDirectory(DirName(path), fs) ? "File not found" : "Invalid filename";
    case ENOTDIR:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return "File access denied";
    case ENXIO:
    case ENODEV:
        return "Invalid drive";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Disk full";
    case ENOMEM:
        return OutOfMemoryMessage;
    default:
        return "I/O error " + std::to_string(error);
    }
}

void ThrowFileError(int error, const std::string& path, TFileSystem& fs) {
    throw EInOutError(FileErrorMessage(error, path, fs), error > 0 ? error : 0, path);
}

bool IsRegularFile(const std::string& path, TFileSystem& fs) {
    struct stat status {};
    return IsValidName(path) && fs.Stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// Opens `path` for reading without blocking; throws EInOutError.
int OpenForReading(const std::string& path, TFileSystem& fs) {
    CheckName(path, fs);
    const int fd = RetryInterrupted(
        [&] { return fs.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0); });
    if (fd < 0) {
        const int error = errno;
        // A socket, or a device without its driver, refuses to open; it is no file either.
        struct stat status {};
        if ((error == ENXIO || error == ENODEV) && fs.Stat(path.c_str(), &status) == 0 &&
            !S_ISREG(status.st_mode))
            ThrowFileError(NotRegularFileError, path, fs);
        ThrowFileError(error, path, fs);
    }
    return fd;
}

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t limit,
                                        std::optional<TFileStamp>& stamp, TFileSystem& fs) {
    TFile file(fs, OpenForReading(path, fs), path);
    const struct stat status = CheckRegular(file, fs);
    // One buffer of the size the file has, and a byte more to see it end there: reading in
    // chunks zeroes and copies far more than a list file holds. A file that grows meanwhile,
    // or reports no size (as in /proc), is read on in chunks.
    const std::size_t expected =
        std::min(limit, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
    std::vector<std::uint8_t> bytes;
    try {
        constexpr std::size_t Chunk = 64 * 1024;
        bytes.reserve(expected);
        while (bytes.size() < limit) {
            const std::size_t had = bytes.size();
            bytes.resize(had + (had < expected ? expected - had : std::min(limit - had, Chunk)));
            const std::size_t n = file.Read(std::span(bytes).subspan(had));
            bytes.resize(had + n);
            if (n == 0)
                break;
        }
    } catch (const std::bad_alloc&) {
        ThrowFileError(ENOMEM, path, fs);
    }
    stamp.emplace(path, file.Status());
    file.Close();
    return bytes;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t limit,
                                        TFileSystem& fs) {
    std::optional<TFileStamp> ignored;
    return ReadFileBytes(path, limit, ignored, fs);
}

void ReadFilePieces(const std::string& path, std::size_t limit, std::span<std::uint8_t> buffer,
                    const TPieceSink& take, std::optional<TFileStamp>& stamp, TFileSystem& fs) {
    TFile file(fs, OpenForReading(path, fs), path);
    CheckRegular(file, fs);
    std::size_t total = 0;
    std::size_t filled = 0;
    while (total < limit) {
        const std::size_t n =
            file.Read(buffer.subspan(filled, std::min(buffer.size() - filled, limit - total)));
        if (n == 0)
            break;
        total += n;
        filled += n;
        if (filled == buffer.size()) {
            take(buffer);
            filled = 0;
        }
    }
    if (filled > 0)
        take(buffer.first(filled));
    stamp.emplace(path, file.Status());
    file.Close();
}

TFileStamp WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                           TFileSystem& fs, TExisting existing) {
    CheckName(path, fs);
    IgnoreFileSizeSignal();
    if (path.back() == '/')
        ThrowFileError(EISDIR, path, fs);
    const TTarget target =
        existing == TExisting::Replace ? ResolveTarget(path, fs) : FreeTarget(path, fs);
    if (target.Exists) {
        if (!S_ISREG(target.Status.st_mode))
            ThrowFileError(NotRegularFileError, path, fs);
        // No write bit for anyone marks a file read-only for every user: root, whom the
        // system lets write it all the same, must not replace it either.
        if ((target.Status.st_mode & 0222) == 0)
            ThrowFileError(EACCES, path, fs);
        // Replacing the file would bypass its read-only mode; ask the system first. Only
        // asked, not opened: closing a file opened for writing tells a watcher that it
        // changed, and the rename tells it once more.
        if (fs.Faccessat(AT_FDCWD, target.Path.c_str(), W_OK, AT_EACCESS) != 0)
            ThrowFileError(errno, target.Path, fs);
    }

    const std::string folder = DirName(target.Path);
    const auto refused = [&](int error) {
        // A folder we may not write can still hold a file we may: save it the plain way.
        if (target.Exists && (error == EACCES || error == EPERM || error == EROFS))
            return WriteInPlace(fs, target, bytes, path);
        ThrowFileError(error, target.Path, fs);
    };

    // The file is written unnamed and named only when it is whole, so that a save killed
    // on the way leaves nothing behind but in the moment between naming and renaming; the
    // next save into the folder removes what that leaves.
    if (const int unnamed = CreateUnnamed(fs, folder); unnamed >= 0) {
        TFile file(fs, unnamed, target.Path);
        FillReplacement(fs, file, target, bytes);
        std::string temporary;
        if (NameUnnamed(fs, unnamed, folder, temporary) == 0) {
            TRemoveOnFailure removal(fs, temporary);
            return Replace(fs, file, temporary, removal, target, path, existing);
        }
        if (!CannotName(errno))
            ThrowFileError(errno, target.Path, fs);
        // Written for nothing: the named temporary file below does it all again.
    } else if (!NoUnnamedFiles(errno)) {
        return refused(errno);
    }

    std::string temporary;
    const int fd = CreateTemporary(fs, folder, temporary);
    if (fd < 0)
        return refused(errno);
    TRemoveOnFailure removal(fs, temporary);
    TFile file(fs, fd, target.Path);
    FillReplacement(fs, file, target, bytes);
    return Replace(fs, file, temporary, removal, target, path, existing);
}

} // namespace furwatch
