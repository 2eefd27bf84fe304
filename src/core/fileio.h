#pragma once
// Reading and saving whole files. Errors map to the user's messages in one place, and every
// system call goes through the TFileSystem given, so that tests can make any of them fail.

#include "core/filestamp.h"
#include "core/filesystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace furwatch {

/// Failures that have no errno of their own, given to FileErrorMessage in its place.
inline constexpr int ReadBeyondEndError = -1;  ///< the file ends inside a record
inline constexpr int ShortWriteError = -2;     ///< a write stopped short without an errno
inline constexpr int NotRegularFileError = -3; ///< a directory, FIFO, device or socket

/// The message for a failed file operation on `path` with errno `error`:
/// "File not found", "Invalid filename", "Too many open files", "File access denied",
/// "Invalid drive", "Disk full", "Out of memory", or "I/O error %d". A missing file is told
/// from a missing folder by asking `fs`.
std::string FileErrorMessage(int error, const std::string& path, TFileSystem& fs);

/// Throws EInOutError with FileErrorMessage(error, path, fs) and `path`; its ErrorCode is
/// `error`, or 0 for the conditions above.
[[noreturn]] void ThrowFileError(int error, const std::string& path, TFileSystem& fs);

/// True when `path` names a regular file (following links). Start-up treats anything else
/// as missing.
bool IsRegularFile(const std::string& path, TFileSystem& fs);

/// Opens `path` without blocking (a FIFO or device never hangs), checks that it is a regular
/// file ("File access denied" otherwise) and reads at most `limit` bytes, looping over short
/// reads. Throws EInOutError.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t limit,
                                        TFileSystem& fs);
/// ReadFileBytes that also gives the stamp of the file it read; `stamp` changes only when
/// the read succeeds.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t limit,
                                        std::optional<TFileStamp>& stamp, TFileSystem& fs);

/// What ReadFilePieces hands on: the bytes read since the last piece.
using TPieceSink = std::function<void(std::span<const std::uint8_t> piece)>;

/// ReadFileBytes in pieces, for a file too large to hold whole where a short run is to touch
/// little memory: each piece fills `buffer` but the last, which may be shorter; none is
/// empty. `stamp` is set as by ReadFileBytes. Throws EInOutError, and what `take` throws.
void ReadFilePieces(const std::string& path, std::size_t limit, std::span<std::uint8_t> buffer,
                    const TPieceSink& take, std::optional<TFileStamp>& stamp, TFileSystem& fs);

/// What a save does with a file that already has the target's name.
enum class TExisting {
    Replace, ///< the save replaces it: the normal save
    Keep,    ///< the save fails and leaves it alone
};

/// Replaces the content of `path` with `bytes` so that a failure never leaves a half-written
/// file: writes a temporary file beside the target, syncs it and renames it over the target.
/// The temporary file is written unnamed (O_TMPFILE) and named just before the rename where
/// the file system allows, so that a killed save leaves no stray file; elsewhere it is named
/// from the start. It is locked (flock) until it has replaced the target, and each save
/// removes the temporary files in the folder that no save holds: a killed save's. A link is
/// followed and the file it names replaced; permission bits (and owner where allowed) are
/// kept; a new file gets 0666 less the umask, as the kernel applies it; a read-only target
/// (one without any write bit, also for root) fails with "File access denied". Where only the
/// folder is read-only, the target is written over in place without emptying it first: a
/// failure or kill there can mix old and new records. Returns the stamp of the file written,
/// under `path`, taken after the rename. Throws EInOutError.
///
/// With TExisting::Keep the save only ever makes a new file: a name that is taken, also by
/// a file made while the save writes (or by a link), fails with EEXIST and is left as it is.
/// The name is given with renameat2(RENAME_NOREPLACE), or where the file system lacks that,
/// with a hard link, which fails on a taken name as well.
TFileStamp WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                           TFileSystem& fs, TExisting existing = TExisting::Replace);

/// Makes a file-size limit an error (EFBIG, "Disk full") instead of the end of the process:
/// ignores SIGXFSZ unless the host installed a handler of its own. Saving does it anyway;
/// programs call it first thing so that no other write of theirs can be killed either.
void IgnoreFileSizeSignal();

} // namespace furwatch
