#include "cli/autostart.h"

#include "cli/commands.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/settingsplace.h"

#include <cerrno>
#include <optional>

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

// The user's configuration folder. Its absence is no fault of the command line, so it is a
// plain failure.
std::string ConfigFolder() {
    if (const std::optional<std::string> config = ConfigHome())
        return *config;
    throw Exception(NoConfigHomeMessage);
}

// Makes the configuration folder and its autostart folder where they are missing, private to
// the user as the XDG rules ask; never a folder above them, such as a missing home.
void MakeFolders(const std::string& config, TFileSystem& fs) {
    for (const std::string& folder : {config, config + "/autostart"})
        if (fs.Mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            ThrowFileError(errno, folder, fs);
}

} // namespace

std::string AutostartPath() {
    return ConfigFolder() + "/autostart/org.furwatch.Furwatch.desktop";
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

void RunAutostart(TAutostartAction action, std::ostream& out, TFileSystem& fs) {
    const std::string path = AutostartPath();
    switch (action) {
    case TAutostartAction::Status:
        out << (IsRegularFile(path, fs) ? "on" : "off") << '\n';
        return;
    case TAutostartAction::On: {
        MakeFolders(ConfigFolder(), fs);
        const std::string entry = AutostartEntry(FURWATCH_PROGRAM_PATH);
        WriteFileSafely(
            path, std::span(reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()), fs);
        return;
    }
    case TAutostartAction::Off:
        if (fs.Unlink(path.c_str()) != 0 && errno != ENOENT)
            ThrowFileError(errno, path, fs);
        return;
    }
}

void AutostartCommand(const TRunContext& ctx) {
    RunAutostart(ctx.Options.Autostart, ctx.Out, ctx.Fs);
}

} // namespace furwatch::cli
