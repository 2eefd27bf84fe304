/*
 * Works out the private folder from the running program's own path, or falls back to the built-in
 * path when that cannot be read.
 */
#include "cli/installedpath.h"

#include <algorithm>
#include <string_view>
#include <unistd.h>

namespace furwatch::cli {

std::string PrivateFolder() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    // A full buffer may hold a cut path, since readlink does not report truncation.
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof self)
        return FURWATCH_PRIVATE_PATH;
    // The program's folder, then the relative way to the private one with each ".." taken back.
    std::string path(self, static_cast<std::size_t>(length));
    path.erase(path.rfind('/'));
    std::string_view way = FURWATCH_PRIVATE_FOLDER;
    while (!way.empty()) {
        const std::string_view step = way.substr(0, way.find('/'));
        way.remove_prefix(std::min(way.size(), step.size() + 1));
        // From /usr/bin, "../lib/x" gives /usr, /usr/lib, then /usr/lib/x.
        if (step == "..")
            path.erase(std::min(path.size(), path.rfind('/')));
        else if (!step.empty() && step != ".")
            path += "/" + std::string(step);
    }
    return path;
}

} // namespace furwatch::cli
