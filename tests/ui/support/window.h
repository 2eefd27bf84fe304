#pragma once
// The main window as the window tests start it, and the files it starts on.

#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/pet.h"
#include "core/pettable.h"
#include "core/settings.h"
#include "core/settingsplace.h"
#include "support/entries.h"
#include "support/failingfilesystem.h"
#include "support/fakeboxes.h"
#include "support/testsupport.h"
#include "ui/listdocument.h"
#include "ui/mainwindow.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace furwatch::test {

/// Writes the settings file "pet.dat" of the folder with `settings`, naming the list file
/// `name` of the folder, and that list holding `pets`. Returns the list file's path.
std::string StartOnList(const TTempDir& dir, const std::string& name, const std::vector<TPet>& pets,
                        TSettings settings = FirstRunSettings());

/// What a window is built with where it differs from the common start.
struct TSetup {
    TBoxes* Boxes = nullptr;     ///< the window's own fake boxes unless given
    TClock* Clock = nullptr;     ///< the window's own fixed clock unless given
    TDateTime Now = March10At14; ///< where that own clock stands
    TDateTimeForm Form{};
    std::optional<TSettingsPlace> Settings{}; ///< "pet.dat" of the folder unless given
};

/// The main window after start-up, not yet shown, with fake boxes and a fixed clock; its
/// settings file is "pet.dat" of a folder.
class TWindow {
public:
    /// On the files the test wrote to `dir` beforehand.
    explicit TWindow(const TTempDir& dir, const TSetup& setup = {});
    /// In a fresh folder of its own: a first run.
    explicit TWindow(const TSetup& setup = {});
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    const TState& State() const { return Window.Document().State(); }
    /// Entries 1..n become `pets` and the grid shows them.
    void Fill(const std::vector<TPet>& pets);
    /// Marks the list changed, as a confirmed edit does.
    void Change();
    QString Cell(int row, int column) const;
    /// Shows the window; false if it never got on the screen.
    bool Show();
    /// Shows the window; false if it never became the active one.
    bool ShowActive();
    /// Shows the window and closes it as the user does; Closed tells whether it went.
    void Close();

private:
    TWindow(const TTempDir* dir, const TSetup& setup);
    std::optional<TTempDir> OwnDir_;

public:
    const TTempDir& Dir;
    TFakeBoxes Boxes;
    TFixedClock Clock;
    /// The host's files, until the test makes a call fail.
    TFailingFileSystem FileSystem;
    TMainWindow Window;
    bool Closed = false;
};

} // namespace furwatch::test
