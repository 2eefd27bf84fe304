#include "cli/usersettings.h"

#include "cli/options.h"

#include <cstdlib>

namespace furwatch::cli {

std::string ConfigHome() {
    // The base directory specification ignores a relative XDG_CONFIG_HOME.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return config;
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.config";
    throw TUsageError("neither XDG_CONFIG_HOME nor HOME names the user's folders");
}

std::string UserSettingsPath() {
    return ConfigHome() + "/furwatch/pet.dat";
}

} // namespace furwatch::cli
