#include "cli/moduleloader.h"

#include "core/error.h"

#include <cstring>
#include <dlfcn.h>

namespace furwatch::cli {

namespace {

[[noreturn]] void Fail(const std::string& path, std::string_view what, std::string_view reason) {
    // dlerror() leads with the file it read; the message names the module already.
    if (reason.starts_with(path + ": "))
        reason.remove_prefix(path.size() + 2);
    throw Exception("cannot load " + path + ", which " + std::string(what) + ": " +
                    std::string(reason));
}

std::string_view LoaderError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

} // namespace

void* ModuleEntry(const std::string& path, const char* entry, std::string_view what) {
    // Never closed: its code may still run in an exception's what() or a static's end.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        Fail(path, what, LoaderError());
    dlerror();
    void* function = dlsym(handle, entry);
    if (!function)
        Fail(path, what, LoaderError());
    return function;
}

void CheckModuleRelease(const char* release, const std::string& path, std::string_view what) {
    if (std::strcmp(release, FURWATCH_VERSION) != 0)
        Fail(path, what,
             "it is of release " + std::string(release) + ", this program of " FURWATCH_VERSION);
}

} // namespace furwatch::cli
