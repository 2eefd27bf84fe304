#include "cli/usersettings.h"

#include "cli/options.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settingsplace.h"

#include <optional>

namespace furwatch::cli {

namespace {

// The user's pet.dat; nothing where there is no configuration folder to look in.
std::optional<std::string> UserSettingsFile() {
    if (!ConfigHome())
        return std::nullopt;
    return TSettingsPlace::ForUser().Path();
}

} // namespace

std::string UserSettingsPath() {
    try {
        return TSettingsPlace::ForUser().Path();
    } catch (const Exception& e) {
        throw TUsageError(e.Message());
    }
}

std::string DefaultSettingsPath(TFileSystem& fs) {
    if (IsRegularFile(SettingsFileName, fs))
        return SettingsFileName;
    const std::optional<std::string> user = UserSettingsFile();
    return user && IsRegularFile(*user, fs) ? *user : SettingsFileName;
}

std::vector<std::string> DefaultSettingsFiles() {
    std::vector<std::string> files = {SettingsFileName};
    // Also while its folder is not there: the watch then waits for the folder.
    if (const std::optional<std::string> user = UserSettingsFile())
        files.push_back(*user);
    return files;
}

} // namespace furwatch::cli
