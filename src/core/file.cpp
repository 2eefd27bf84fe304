/*
 * Runs each operation on an open descriptor through the given file system and turns a failure into
 * an EInOutError naming Path_. Fd_ ties the calls together: a constructor sets it, and Close or
 * the destructor gives it up. Only Close reports a failed close, so a writer calls it before the
 * object goes.
 */
#include "core/file.h"

#include "core/fileio.h"
#include "core/interrupted.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <linux/falloc.h>

namespace furwatch {

TFile::TFile(TFileSystem& fs, const std::string& path, int flags, unsigned mode)
    : Fs(fs), Fd_(RetryInterrupted([&] { return fs.Open(path.c_str(), flags, mode); })),
      Path_(path) {
    if (Fd_ < 0)
        ThrowFileError(errno, Path_, Fs);
}

// A negative fd is accepted and owns nothing; Replace relies on this when it gets no second
// descriptor.
TFile::TFile(TFileSystem& fs, int fd, std::string path) : Fs(fs), Fd_(fd), Path_(std::move(path)) {}

TFile::~TFile() {
    if (Fd_ < 0)
        return;
    // Closing may overwrite errno, which a caller may still read after this object has gone.
    const int saved = errno;
    Fs.Close(Fd_);
    errno = saved;
}

std::size_t TFile::Read(std::span<std::uint8_t> buffer) {
    const long n = RetryInterrupted([&] { return Fs.Read(Fd_, buffer.data(), buffer.size()); });
    if (n < 0)
        ThrowFileError(errno, Path_, Fs);
    return static_cast<std::size_t>(n);
}

void TFile::WriteAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const long n = RetryInterrupted([&] { return Fs.Write(Fd_, bytes.data(), bytes.size()); });
        if (n < 0)
            ThrowFileError(errno, Path_, Fs);
        if (n == 0)
            ThrowFileError(ShortWriteError, Path_, Fs);
        // If 4 of 10 bytes were written, the next round starts at the fifth with 6 left.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void TFile::Sync() {
    if (RetryInterrupted([&] { return Fs.Fsync(Fd_); }) != 0)
        ThrowFileError(errno, Path_, Fs);
}

bool TFile::Reserve(std::size_t length) {
    // fallocate refuses a zero length with EINVAL, which would throw below.
    if (length == 0)
        return true;
    if (RetryInterrupted([&] {
            return Fs.Fallocate(Fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<long long>(length));
        }) == 0)
        return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS)
        return false;
    ThrowFileError(errno, Path_, Fs);
}

void TFile::Truncate(std::size_t length) {
    if (RetryInterrupted([&] { return Fs.Ftruncate(Fd_, static_cast<long long>(length)); }) != 0)
        ThrowFileError(errno, Path_, Fs);
}

struct stat TFile::Status() {
    struct stat status {};
    if (Fs.Fstat(Fd_, &status) != 0)
        ThrowFileError(errno, Path_, Fs);
    return status;
}

void TFile::Close() {
    // Cleared before closing, so a throw cannot make the destructor close a number that may be
    // reused.
    const int fd = std::exchange(Fd_, -1);
    // Linux releases the descriptor even when close is interrupted: never retry it.
    if (Fs.Close(fd) != 0 && errno != EINTR)
        ThrowFileError(errno, Path_, Fs);
}

} // namespace furwatch
