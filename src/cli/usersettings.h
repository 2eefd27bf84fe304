#pragma once
// The user's own settings file, the same wherever a program is started.

#include "core/filesystem.h"

#include <string>
#include <vector>

namespace furwatch::cli {

/// ConfigHome()/furwatch/pet.dat. Throws TUsageError when there is no configuration folder.
std::string UserSettingsPath();

/// The settings file of a command given neither --settings nor --user-settings: ./pet.dat
/// when it is a regular file, else the user's pet.dat when that is one, so that a command
/// run in any folder sees the settings of the menu entry's Furwatch; else ./pet.dat, which
/// then reads as the first run. Asks `fs`.
std::string DefaultSettingsPath(TFileSystem& fs);

/// The files whose change can change what DefaultSettingsPath() reads: ./pet.dat, and the
/// user's pet.dat when there is a configuration folder to look in, made or not.
std::vector<std::string> DefaultSettingsFiles();

} // namespace furwatch::cli
