#pragma once
// What a file was when the program last read or wrote it, to tell whether another program
// has changed it since.

#include "core/filesystem.h"

#include <cstdint>
#include <string>

struct stat;

namespace furwatch {

/// A file name with the identity of the file it named at one moment: device, inode, size,
/// modification and change time, owner and mode, taken from fstat of the descriptor that read
/// or wrote it.
class TFileStamp {
public:
    TFileStamp(std::string path, const struct stat& status);

    const std::string& Path() const { return Path_; }

    /// True when the name now leads to another file, or to one whose size or modification
    /// time differ, or whose change time differs while its owner and mode do not (a program
    /// may write a file and set its modification time back; a new owner or mode alone loses
    /// nothing). A name that leads nowhere (the file is gone) or cannot be looked at is no
    /// change: writing it loses nothing, and the write reports what is wrong.
    bool ChangedOnDisk(TFileSystem& fs) const;

    bool operator==(const TFileStamp&) const = default;

private:
    std::string Path_;
    std::uint64_t Device;
    std::uint64_t Inode;
    std::int64_t Size;
    std::int64_t ModifiedSeconds;
    std::int64_t ModifiedNanoseconds;
    std::int64_t ChangedSeconds;
    std::int64_t ChangedNanoseconds;
    std::uint32_t Owner;
    std::uint32_t Group;
    std::uint32_t Mode;
};

} // namespace furwatch
