#pragma once
// The user's own settings file, the same wherever a program is started.

#include <string>

namespace furwatch::cli {

/// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config. Throws TUsageError when
/// neither can be had.
std::string ConfigHome();

/// ConfigHome()/furwatch/pet.dat.
std::string UserSettingsPath();

} // namespace furwatch::cli
