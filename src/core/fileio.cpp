#include "core/fileio.h"

#include "core/error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <new>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furwatch {

namespace {

TFileSystemCalls SystemCalls() {
    TFileSystemCalls calls{};
    calls.Open = [](const char* path, int flags, unsigned mode) {
        return ::open(path, flags, static_cast<mode_t>(mode));
    };
    calls.Read = [](int fd, void* buffer, std::size_t count) -> long {
        return ::read(fd, buffer, count);
    };
    calls.Write = [](int fd, const void* buffer, std::size_t count) -> long {
        return ::write(fd, buffer, count);
    };
    calls.Fsync = [](int fd) {
        return ::fsync(fd);
    };
    calls.Close = [](int fd) {
        return ::close(fd);
    };
    calls.Rename = [](const char* from, const char* to) {
        return ::rename(from, to);
    };
    calls.Fstat = [](int fd, struct stat* status) {
        return ::fstat(fd, status);
    };
    calls.Stat = [](const char* path, struct stat* status) {
        return ::stat(path, status);
    };
    calls.Lstat = [](const char* path, struct stat* status) {
        return ::lstat(path, status);
    };
    calls.Readlink = [](const char* path, char* buffer, std::size_t size) -> long {
        return ::readlink(path, buffer, size);
    };
    calls.Fchmod = [](int fd, unsigned mode) {
        return ::fchmod(fd, static_cast<mode_t>(mode));
    };
    calls.Fchown = [](int fd, unsigned owner, unsigned group) {
        return ::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
    };
    calls.Unlink = [](const char* path) {
        return ::unlink(path);
    };
    return calls;
}

bool IsValidName(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

void CheckName(const std::string& path) {
    if (!IsValidName(path))
        ThrowFileError(path.empty() ? ENOENT : EINVAL, path);
}

std::string DirName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return FileSystemCalls().Stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// Closes a descriptor (and removes a file) on the way out of a failed operation.
class TFileGuard {
public:
    explicit TFileGuard(int fd, std::string removeOnFailure = {})
        : Fd(fd), Remove(std::move(removeOnFailure)) {}
    ~TFileGuard() {
        const int saved = errno;
        if (Fd >= 0)
            FileSystemCalls().Close(Fd);
        if (!Remove.empty())
            FileSystemCalls().Unlink(Remove.c_str());
        errno = saved;
    }
    TFileGuard(const TFileGuard&) = delete;
    TFileGuard& operator=(const TFileGuard&) = delete;

    int Fd;
    /// Closes now, reporting the result; the guard no longer owns the descriptor.
    int Close() {
        const int fd = Fd;
        Fd = -1;
        const int result = FileSystemCalls().Close(fd);
        // Linux releases the descriptor even when close is interrupted.
        return result != 0 && errno == EINTR ? 0 : result;
    }
    void Keep() { Remove.clear(); }

private:
    std::string Remove;
};

void CheckRegular(int fd, const std::string& path) {
    struct stat status {};
    if (FileSystemCalls().Fstat(fd, &status) != 0)
        ThrowFileError(errno, path);
    if (!S_ISREG(status.st_mode))
        ThrowFileError(NotRegularFileError, path);
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = FileSystemCalls().Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno, path);
        }
        if (n == 0)
            ThrowFileError(ShortWriteError, path);
        done += static_cast<std::size_t>(n);
    }
}

void SyncAndClose(TFileGuard& file, const std::string& path) {
    int result;
    do
        result = FileSystemCalls().Fsync(file.Fd);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        ThrowFileError(errno, path);
    if (file.Close() != 0)
        ThrowFileError(errno, path);
}

struct TTarget {
    std::string Path; ///< the file itself, after following links
    bool Exists = false;
    struct stat Status {};
};

// Follows a chain of links to the file that is to be replaced, so that the links stay.
TTarget ResolveTarget(const std::string& path) {
    TTarget target{path};
    for (int hops = 0;; ++hops) {
        if (FileSystemCalls().Lstat(target.Path.c_str(), &target.Status) != 0) {
            if (errno != ENOENT)
                ThrowFileError(errno, target.Path);
            return target;
        }
        if (!S_ISLNK(target.Status.st_mode)) {
            target.Exists = true;
            return target;
        }
        if (hops == 40)
            ThrowFileError(ELOOP, path);
        std::string link(256, '\0');
        for (;;) {
            const long n =
                FileSystemCalls().Readlink(target.Path.c_str(), link.data(), link.size());
            if (n < 0)
                ThrowFileError(errno, target.Path);
            if (static_cast<std::size_t>(n) < link.size()) {
                link.resize(static_cast<std::size_t>(n));
                break;
            }
            link.resize(link.size() * 2);
        }
        target.Path = !link.empty() && link[0] == '/' ? link : DirName(target.Path) + "/" + link;
    }
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Like mkstemp, but through the replaceable calls; returns -1 with errno set on failure.
int CreateTemporary(const std::string& folder, std::string& name) {
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(::getpid()));
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(8, 'x');
        for (char& c : suffix)
            c = Letters[random() % (sizeof Letters - 1)];
        name = folder + "/.furwatch-" + suffix + ".tmp";
        const int fd = FileSystemCalls().Open(
            name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void WriteInPlace(const TTarget& target, std::span<const std::uint8_t> bytes) {
    const int fd = FileSystemCalls().Open(
        target.Path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0)
        ThrowFileError(errno, target.Path);
    TFileGuard file(fd);
    CheckRegular(fd, target.Path);
    WriteAll(fd, bytes, target.Path);
    SyncAndClose(file, target.Path);
}

// Makes the rename itself durable; a folder that cannot be synced costs nothing but that.
void SyncFolder(const std::string& folder) {
    const int fd = FileSystemCalls().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        FileSystemCalls().Fsync(fd);
        FileSystemCalls().Close(fd);
    }
}

} // namespace

TFileSystemCalls& FileSystemCalls() {
    static TFileSystemCalls calls = SystemCalls();
    return calls;
}

void IgnoreFileSizeSignal() {
    static const bool done = [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

std::string FileErrorMessage(int error, const std::string& path) {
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
        return IsDirectory(DirName(path)) ? "File not found" : "Invalid filename";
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
        return "Out of memory";
    default:
        return "I/O error " + std::to_string(error);
    }
}

void ThrowFileError(int error, const std::string& path) {
    throw EInOutError(FileErrorMessage(error, path), error > 0 ? error : 0);
}

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return IsValidName(path) && FileSystemCalls().Stat(path.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t limit) {
    CheckName(path);
    const int fd =
        FileSystemCalls().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) {
        const int error = errno;
        // A socket, or a device without its driver, refuses to open; it is no file either.
        struct stat status {};
        if ((error == ENXIO || error == ENODEV) &&
            FileSystemCalls().Stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            ThrowFileError(NotRegularFileError, path);
        ThrowFileError(error, path);
    }
    TFileGuard file(fd);
    CheckRegular(fd, path);
    std::vector<std::uint8_t> bytes;
    try {
        constexpr std::size_t Chunk = 64 * 1024;
        while (bytes.size() < limit) {
            const std::size_t had = bytes.size();
            const std::size_t want = std::min(limit - had, Chunk);
            bytes.resize(had + want);
            const long n = FileSystemCalls().Read(fd, bytes.data() + had, want);
            if (n < 0) {
                bytes.resize(had);
                if (errno == EINTR)
                    continue;
                ThrowFileError(errno, path);
            }
            bytes.resize(had + static_cast<std::size_t>(n));
            if (n == 0)
                break;
        }
    } catch (const std::bad_alloc&) {
        ThrowFileError(ENOMEM, path);
    }
    if (file.Close() != 0)
        ThrowFileError(errno, path);
    return bytes;
}

void WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
    CheckName(path);
    IgnoreFileSizeSignal();
    if (path.back() == '/')
        ThrowFileError(EISDIR, path);
    const TTarget target = ResolveTarget(path);
    if (target.Exists) {
        if (!S_ISREG(target.Status.st_mode))
            ThrowFileError(NotRegularFileError, path);
        // Replacing the file would bypass its read-only mode; ask the system first.
        const int fd = FileSystemCalls().Open(target.Path.c_str(),
                                              O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
        if (fd < 0)
            ThrowFileError(errno, target.Path);
        TFileGuard probe(fd);
        CheckRegular(fd, target.Path);
    }

    const std::string folder = DirName(target.Path);
    std::string temporary;
    const int fd = CreateTemporary(folder, temporary);
    if (fd < 0) {
        const int error = errno;
        // A folder we may not write can still hold a file we may: save it the plain way.
        if (target.Exists && (error == EACCES || error == EPERM || error == EROFS))
            return WriteInPlace(target, bytes);
        ThrowFileError(error, target.Path);
    }
    TFileGuard file(fd, temporary);

    mode_t mode = NewFileMode();
    if (target.Exists) {
        mode = target.Status.st_mode & 07777;
        // Only a privileged process may give the file away; others keep their own.
        if ((target.Status.st_uid != ::geteuid() || target.Status.st_gid != ::getegid()) &&
            FileSystemCalls().Fchown(fd, target.Status.st_uid, target.Status.st_gid) != 0 &&
            errno != EPERM && errno != EINVAL)
            ThrowFileError(errno, target.Path);
    }
    if (FileSystemCalls().Fchmod(fd, mode) != 0 && errno != EPERM)
        ThrowFileError(errno, target.Path);

    WriteAll(fd, bytes, target.Path);
    SyncAndClose(file, target.Path);
    if (FileSystemCalls().Rename(temporary.c_str(), target.Path.c_str()) != 0)
        ThrowFileError(errno, target.Path);
    file.Keep();
    SyncFolder(folder);
}

} // namespace furwatch
