/*
 * Prepares a folder with settings and a list, then builds and starts the main window on it. Both
 * public constructors delegate to the private one, which picks the given folder or a new one and
 * the caller's or its own boxes, clock and settings place.
 */
#include "support/window.h"

#include "support/find.h"

#include <QTest>

namespace furwatch::test {

std::string StartOnList(const TTempDir& dir, const std::string& name, const std::vector<TPet>& pets,
                        TSettings settings) {
    // Set before the settings are written, so that pet.dat names the list.
    settings.FileName = dir.File(name);
    WriteAll(dir.File("pet.dat"), SettingsFileBytes(settings));
    WriteAll(settings.FileName, ListFileBytes(pets));
    return settings.FileName;
}

TWindow::TWindow(const TTempDir& dir, const TSetup& setup) : TWindow(&dir, setup) {}

TWindow::TWindow(const TSetup& setup) : TWindow(nullptr, setup) {}

// Members initialise in declaration order: OwnDir_ before Dir, which may refer to it, and Window
// after the boxes, clock and file system it is given.
TWindow::TWindow(const TTempDir* dir, const TSetup& setup)
    : Dir(dir ? *dir : OwnDir_.emplace()), Clock(setup.Now),
      Window(setup.Boxes ? *setup.Boxes : static_cast<TBoxes&>(Boxes),
             setup.Clock ? *setup.Clock : static_cast<TClock&>(Clock), FileSystem, setup.Form,
             setup.Settings ? *setup.Settings : TSettingsPlace(Dir.File("pet.dat"))) {
    Window.Start({});
}

void TWindow::Fill(const std::vector<TPet>& pets) {
    SetTable(Window, pets);
}

void TWindow::Change() {
    // Entries count from 1, so the list must hold at least one.
    Window.Document().TableForTests().Pets[1].Name = "Changed";
    Window.Document().TableForTests().Modified = true;
}

QString TWindow::Cell(int row, int column) const {
    return CellText(Window, row, column);
}

bool TWindow::Show() {
    Window.show();
    return QTest::qWaitForWindowExposed(&Window);
}

bool TWindow::ShowActive() {
    Window.show();
    return QTest::qWaitForWindowActive(&Window);
}

void TWindow::Close() {
    Window.show();
    Closed = Window.close();
}

} // namespace furwatch::test
