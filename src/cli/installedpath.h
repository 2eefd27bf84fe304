#pragma once
// Where furwatch-cli finds the files installed with it: as seen from its own folder, so that
// a tree installed elsewhere (a package's prefix, the build tree) uses its own.

#include <string>

namespace furwatch::cli {

/// The folder of furwatch-cli's helper and modules: where the libexec folder's furwatch
/// folder lies from the bin folder, both as installed and in the build tree.
std::string PrivateFolder();

} // namespace furwatch::cli
