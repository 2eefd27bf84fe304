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
    place.MakesFolders_ = true;
    return place;
}

void TSettingsPlace::PrepareWrite(TFileSystem& fs) const {
    if (!MakesFolders_)
        return;
    // Every missing folder above the file, outermost first, private to the user as the XDG
    // rules for these folders ask.
    for (std::size_t slash = Path_.find('/', 1); slash != std::string::npos;
         slash = Path_.find('/', slash + 1)) {
        const std::string folder = Path_.substr(0, slash);
        if (fs.Mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            ThrowFileError(errno, folder, fs);
    }
}

} // namespace furwatch
