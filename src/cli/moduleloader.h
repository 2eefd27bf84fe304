#pragma once
// Opens a module of furwatch-cli and checks that it is of this build.

#include <string>
#include <string_view>

namespace furwatch::cli {

/// Opens the module `path` and keeps it for the rest of the run; returns its function
/// `entry`. Every symbol is bound at once, so that a library the module lacks fails here and
/// not at a call. Throws Exception "cannot load PATH, which WHAT: REASON".
void* ModuleEntry(const std::string& path, const char* entry, std::string_view what);

/// Throws as ModuleEntry does unless `release` is this program's.
void CheckModuleRelease(const char* release, const std::string& path, std::string_view what);

/// The table of the module `path`, which its function `entry` gives (see cli/moduleentry.h).
template <typename TModule>
const TModule& LoadModule(const std::string& path, const char* entry, std::string_view what) {
    using TEntry = const TModule* (*)();
    // POSIX: the address dlsym gives is the function's.
    const TModule* module = reinterpret_cast<TEntry>(ModuleEntry(path, entry, what))();
    CheckModuleRelease(module->Release, path, what);
    return *module;
}

} // namespace furwatch::cli
