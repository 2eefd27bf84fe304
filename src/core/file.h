#pragma once
// An open file that closes itself: the one place that reads, writes and syncs a descriptor.

#include "core/filesystem.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <sys/stat.h>

namespace furwatch {

/// Owns one descriptor opened through a TFileSystem and closes it when it goes. Every call
/// goes through that file system and is retried when a signal interrupts it; a failure
/// throws EInOutError with the message for `path` (see ThrowFileError).
class TFile {
public:
    /// Opens `path`; throws EInOutError when it cannot be opened.
    TFile(TFileSystem& fs, const std::string& path, int flags, unsigned mode = 0);
    /// Takes over `fd`, already open on `path`.
    TFile(TFileSystem& fs, int fd, std::string path);
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    int Fd() const { return Fd_; }
    const std::string& Path() const { return Path_; }

    /// One read of at most buffer.size() bytes; 0 at the end of the file.
    std::size_t Read(std::span<std::uint8_t> buffer);
    /// Writes every byte, looping over short writes; a write that makes no progress is
    /// "Disk full".
    void WriteAll(std::span<const std::uint8_t> bytes);
    /// Makes the content durable (fsync).
    void Sync();
    /// Reserves room for `length` bytes from the start without changing the file's size
    /// (fallocate, FALLOC_FL_KEEP_SIZE), so that writing them cannot run out of space; false
    /// where the file system cannot reserve. A full disk throws "Disk full".
    bool Reserve(std::size_t length);
    /// Cuts or extends the file to `length` bytes (ftruncate).
    void Truncate(std::size_t length);
    /// The file's status (fstat).
    struct stat Status();
    /// Closes now and reports a failure; the object then owns nothing.
    void Close();

private:
    TFileSystem& Fs;
    int Fd_;
    std::string Path_;
};

} // namespace furwatch
