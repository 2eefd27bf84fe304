#include "core/settingsplace.h"

#include "core/error.h"
#include "core/fileio.h"
#include "core/settings.h"

#include <cerrno>
#include <cstdlib>

namespace furwatch {

namespace {

const char* AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? value : nullptr;
}

} // namespace

std::optional<std::string> ConfigHome() {
    // A relative XDG_CONFIG_HOME counts as unset, as the XDG rules for these folders say.
    if (const char* config = AbsoluteVariable("XDG_CONFIG_HOME"))
        return config;
    if (const char* home = AbsoluteVariable("HOME"))
        return std::string(home) + "/.config";
    return std::nullopt;
}

TSettingsPlace::TSettingsPlace(std::string path) : Path_(std::move(path)) {}

TSettingsPlace TSettingsPlace::ForUser() {
    const std::optional<std::string> config = ConfigHome();
    if (!config)
        throw Exception(NoConfigHomeMessage);
    TSettingsPlace place(*config + "/furwatch/" + SettingsFileName);
    const char* home = AbsoluteVariable("HOME");
    place.DialogFolder_ = home ? home : "/";
    place.ConfigHome_ = *config;
    return place;
}

void TSettingsPlace::PrepareWrite(TFileSystem& fs) const {
    if (ConfigHome_.empty())
        return;
    // The configuration folder and ours in it, private to the user as the XDG rules for these
    // folders ask; never a folder above them, such as a missing home.
    for (const std::string& folder : {ConfigHome_, ConfigHome_ + "/furwatch"})
        if (fs.Mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            ThrowFileError(errno, folder, fs);
}

} // namespace furwatch
