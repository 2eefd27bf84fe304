// Furwatch: the program's entry.

#include "core/cmdline.h"
#include "core/datetime.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settingsplace.h"
#include "core/windowusage.h"
#include "locale/hostdatetimeform.h"
#include "ui/boxes.h"
#include "ui/centre.h"
#include "ui/fonts.h"
#include "ui/icontheme.h"
#include "ui/mainwindow.h"
#include "ui/qtboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// Qt aborts without a display; say so plainly instead. A platform named on the command
// line counts as one.
bool HasDisplay(int argc, char* argv[]) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// "pet.dat" belongs to the folder current at start, whatever happens to the folder later.
std::string StartFolderSettingsPath() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer))
        return std::string(buffer) + "/" + furwatch::SettingsFileName;
    return furwatch::SettingsFileName;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace furwatch;
    // A file-size limit must make a write fail (Qt's own warnings on stderr included), not
    // end the program.
    IgnoreFileSizeSignal();
    // The program's own options go before the first argument is read, as Qt's do.
    const bool version = TakeOption(argc, argv, "--version");
    const bool userSettings = TakeOption(argc, argv, "--user-settings");
    if (version) {
        std::fputs("furwatch " FURWATCH_VERSION "\n", stdout);
        return 0;
    }
    if (ReadCommandLine({argv + 1, argv + argc}).Help) {
        std::fputs(WindowUsageText().c_str(), stdout);
        return 0;
    }
    std::optional<TSettingsPlace> settings;
    try {
        settings = userSettings ? TSettingsPlace::ForUser() : StartFolderSettingsPath();
    } catch (const Exception& e) {
        std::fprintf(stderr, "furwatch: %s\n", e.what());
        return 1;
    }
    if (!HasDisplay(argc, argv)) {
        std::fputs("furwatch: no display: set DISPLAY or WAYLAND_DISPLAY, "
                   "or QT_QPA_PLATFORM=offscreen\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv); // takes Qt's own options out of argv
    QGuiApplication::setDesktopFileName(QStringLiteral("org.furwatch.Furwatch"));
    // Controls measure themselves in the application font before they take their own; the
    // main window's font as the default spares loading one more at start-up.
    QApplication::setFont(SansFont(13));
    SearchIconThemesOnlyWhereOwn();

    const TCommandLine commandLine = ReadCommandLine({argv + 1, argv + argc});
    TQtBoxes boxes;
    TSystemClock clock;
    TMainWindow window(boxes, clock, HostFileSystem(), HostDateTimeForm(), std::move(*settings));
    window.Start(commandLine.Command, commandLine.ListFile.value_or(std::string()));

    CentreOnScreen(window);
    if (commandLine.Command == "hide") {
        // Qt hands a hidden window's place to the window system as it shows it, which clears
        // a minimised state set before; handed over first, the window starts as an icon.
        if (QWindow* native = window.windowHandle())
            native->setGeometry(window.geometry());
        window.showMinimized();
    } else {
        window.show();
    }
    app.exec();
    // Everything the program writes is written and synced by now, and tearing down the
    // windows and Qt costs milliseconds at every exit. Only a clipboard or selection still
    // owned needs Qt's teardown, which hands it to the desktop's clipboard manager.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() && !clipboard->ownsSelection()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
