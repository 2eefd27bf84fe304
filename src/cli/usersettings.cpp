#include "cli/usersettings.h"

#include "cli/options.h"
#include "core/error.h"
#include "core/settingsplace.h"

namespace furwatch::cli {

std::string ConfigHome() {
    if (const std::optional<std::string> config = furwatch::ConfigHome())
        return *config;
    throw TUsageError(NoConfigHomeMessage);
}

std::string UserSettingsPath() {
    try {
        return TSettingsPlace::ForUser().Path();
    } catch (const Exception& e) {
        throw TUsageError(e.Message());
    }
}

} // namespace furwatch::cli
