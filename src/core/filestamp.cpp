#include "core/filestamp.h"

#include <utility>

#include <sys/stat.h>

namespace furwatch {

TFileStamp::TFileStamp(std::string path, const struct stat& status)
    : Path_(std::move(path)), Device(status.st_dev), Inode(status.st_ino), Size(status.st_size),
      ModifiedSeconds(status.st_mtim.tv_sec), ModifiedNanoseconds(status.st_mtim.tv_nsec) {}

bool TFileStamp::ChangedOnDisk(TFileSystem& fs) const {
    struct stat status {};
    if (fs.Stat(Path_.c_str(), &status) != 0)
        return false;
    return TFileStamp(Path_, status) != *this;
}

} // namespace furwatch
