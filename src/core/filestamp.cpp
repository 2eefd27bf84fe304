#include "core/filestamp.h"

#include <utility>

#include <sys/stat.h>

namespace furwatch {

TFileStamp::TFileStamp(std::string path, const struct stat& status)
    : Path_(std::move(path)), Device(status.st_dev), Inode(status.st_ino), Size(status.st_size),
      ModifiedSeconds(status.st_mtim.tv_sec), ModifiedNanoseconds(status.st_mtim.tv_nsec),
      ChangedSeconds(status.st_ctim.tv_sec), ChangedNanoseconds(status.st_ctim.tv_nsec),
      Owner(status.st_uid), Group(status.st_gid), Mode(status.st_mode & 07777) {}

bool TFileStamp::ChangedOnDisk(TFileSystem& fs) const {
    struct stat status {};
    if (fs.Stat(Path_.c_str(), &status) != 0)
        return false;
    const TFileStamp now(Path_, status);
    if (now.Device != Device || now.Inode != Inode || now.Size != Size ||
        now.ModifiedSeconds != ModifiedSeconds || now.ModifiedNanoseconds != ModifiedNanoseconds)
        return true;
    // Only the system sets the change time, so a program that sets the modification time
    // back after writing still moves it. A new owner or mode moves it too, and loses nothing.
    return (now.ChangedSeconds != ChangedSeconds || now.ChangedNanoseconds != ChangedNanoseconds) &&
           now.Owner == Owner && now.Group == Group && now.Mode == Mode;
}

} // namespace furwatch
