#include "fuzzfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace furwatch::fuzz {

namespace {

std::string MakeFolder() {
    // /dev/shm is memory; elsewhere the system's temporary folder still works, only slower.
    std::string folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    folder += "/furwatch-fuzz-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return folder;
}

const std::string& Folder() {
    static const std::string folder = [] {
        std::string made = MakeFolder();
        static const std::string removeAtExit = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return made;
    }();
    return folder;
}

} // namespace

std::string FuzzPath(const std::string& name) {
    return Folder() + "/" + name;
}

std::string PutFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::string path = FuzzPath(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0, "the fuzz folder takes a file");
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        Require(n > 0 || errno == EINTR, "the fuzz folder takes the input's bytes");
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return path;
}

std::vector<std::uint8_t> GetFile(const std::string& name) {
    const std::string path = FuzzPath(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Require(fd >= 0, "a saved file can be opened");
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        Require(n >= 0, "a saved file can be read");
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

void Require(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

} // namespace furwatch::fuzz
