#include "cli/autostart.h"

#include "cli/commands.h"
#include "core/fileio.h"
#include "core/settingsplace.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#ifndef FURWATCH_PROGRAM_PATH
#error "FURWATCH_PROGRAM_PATH must name the installed desktop program"
#endif

namespace furwatch::cli {

namespace {

// One argument of an Exec key: quoted when it holds a reserved character, with the
// escapes of the desktop entry format on top.
std::string ExecArgument(std::string_view argument) {
    std::string text;
    bool quote = argument.empty();
    for (const char c : argument) {
        if (std::string_view(" \t\n\"'\\><~|&;$*?#()`=%").find(c) != std::string_view::npos)
            quote = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            text += '\\';
        text += c == '%' ? "%%" : std::string(1, c);
    }
    if (quote)
        text = '"' + text + '"';
    // The value of a string key escapes its own backslashes once more.
    std::string value;
    for (const char c : text)
        value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

} // namespace

std::string AutostartPath() {
    const std::optional<std::string> config = ConfigHome();
    if (!config)
        throw TUsageError(NoConfigHomeMessage);
    return *config + "/autostart/org.furwatch.Furwatch.desktop";
}

std::string AutostartEntry(std::string_view program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Furwatch\n"
           "Comment=Birthday reminders of the pet shop's list, started minimised at login\n"
           "Icon=org.furwatch.Furwatch\n"
           "Exec=" +
           ExecArgument(program) +
           " --user-settings hide\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void RunAutostart(TAutostartAction action, std::ostream& out) {
    const std::string path = AutostartPath();
    switch (action) {
    case TAutostartAction::Status:
        out << (IsRegularFile(path) ? "on" : "off") << '\n';
        return;
    case TAutostartAction::On: {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        if (error)
            ThrowFileError(error.value(), path);
        const std::string entry = AutostartEntry(FURWATCH_PROGRAM_PATH);
        WriteFileSafely(
            path, std::span(reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()));
        return;
    }
    case TAutostartAction::Off:
        if (HostFileSystem().Unlink(path.c_str()) != 0 && errno != ENOENT)
            ThrowFileError(errno, path);
        return;
    }
}

void AutostartCommand(const TRunContext& ctx) {
    RunAutostart(ctx.Options.Autostart, ctx.Out);
}

} // namespace furwatch::cli
