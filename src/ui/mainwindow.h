#pragma once
// The main window: a notebook of the pet list, the reminder options and a blank page.

#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/filesystem.h"
#include "core/settingsplace.h"
#include "core/windowkeys.h"
#include "ui/boxes.h"
#include "ui/entrycommand.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QMenu;
class QTabWidget;

namespace furwatch {

class TBirthdayClock;
class TListDocument;
struct TListContent;
class TPetEditDialog;
class TPetListPage;
class TReminderOptionsPage;
class TWindowActions;

/// Shows the list document and runs its commands; the pages, the clock and the edit dialog
/// are parts of their own. Construction builds the window only: Start does the work of
/// start-up.
class TMainWindow final : public QWidget {
    Q_OBJECT

public:
    /// `settings` names "pet.dat": that of the start folder, or the user's own. Every file is
    /// read and written through `fs`.
    TMainWindow(TBoxes& boxes, TClock& clock, TFileSystem& fs, const TDateTimeForm& form,
                TSettingsPlace settings, QWidget* parent = nullptr);
    ~TMainWindow() override;

    /// Start-up, once, before the window is shown: the clock starts; the settings and the
    /// list are read (their failures shown once both are, so a box never finds the table
    /// half made), the options shown, the grid filled and the test on loading run; with
    /// the word "test" the reminder test runs unless it ran and the program's end is
    /// queued. Every step's failure is shown and start-up goes on. A `listFile` (an
    /// absolute name from the command line) is loaded in place of the recorded list.
    void Start(std::string_view command, const std::string& listFile = {});

    const TListDocument& Document() const { return *Document_; }
    TListDocument& Document() { return *Document_; }
    /// The edit dialog, made when it is first asked for.
    TPetEditDialog& EditDialog();
    TBirthdayClock& BirthdayClock() { return *Clock_; }
    const TWindowActions& Actions() const { return *Actions_; }

    /// The grid and the totals follow the table.
    void RefreshGrid();
    /// The reminder test: each reminder in the message box; a failure is thrown.
    /// Unasked when it runs at start-up, not on the Test button.
    void RunReminderTest(TOpening opening = TOpening::Asked);
    /// Add: a new entry (or the limit message), then the editor on the last entry.
    void AddEntry();
    /// Edit: the editor on the entry of the grid's current row.
    void EditCurrentEntry();
    /// Fills the dialog from entry i, shows it and copies a changed entry back.
    void EditEntry(int i);
    /// Enter on the grid: the age of the current row's entry.
    void ReportAge();
    /// Import from CSV (the document's, with its prompt and dialog); returns what the import
    /// replaced, for its undo.
    std::optional<TListContent> ImportCsv();
    /// Export to CSV (the document's, with its dialog).
    void ExportCsv();
    /// Print: the print preview of the list, from the print module loaded at the first print.
    void PrintList();
    /// Del on the grid: the current row's entry goes, after the user says Yes.
    void DeleteCurrentEntry();
    /// The next row after the current one whose name or source contains the text sought,
    /// wrapping at the end; `ask` asks for the text first (as does the first search).
    void Find(bool ask);
    /// F1: the About box.
    void ShowAbout();
    QString AboutText() const;
    /// The grid's context menu, as it opens.
    QMenu& ContextMenu() { return *ContextMenu_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One local file dropped on the window opens as Open opens it; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// The window's actions, each running its command; their keys are this window's only,
    /// never while a box or the edit dialog is open.
    void ConnectCommands();
    void Run(TWindowCommand command);
    /// The grid's context menu of the actions, and the actions' enabled states and texts.
    void ConnectMenu();
    /// For the menu, the actions of the current row and of the list are greyed where there is
    /// no entry for them; otherwise they are on, and each command checks its row itself.
    void UpdateActions(bool forMenu);
    TMakeCurrent EntryRows();
    QString EntryName(int i) const;
    /// Leaving the options page copies its controls into the settings.
    void PageChanged(int index);
    /// The window widens as far as the status line reaches beyond its place.
    void FitStatusLine();
    void StoreOptions();
    void ShowTitle();
    /// The program's icon on both windows, once.
    void ShowIcon();
    void Guarded(const std::function<void()>& handler);

    TBoxes& Boxes_;
    TClock& ClockSource_;
    const TDateTimeForm Form_; ///< the grid's, for the printed list
    TListDocument* Document_ = nullptr;
    QTabWidget* Notebook_ = nullptr;
    TPetListPage* PetListPage_ = nullptr;
    TReminderOptionsPage* OptionsPage_ = nullptr;
    TBirthdayClock* Clock_ = nullptr;
    TWindowActions* Actions_ = nullptr;
    QMenu* ContextMenu_ = nullptr;
    QString LastSought_; ///< the text Find last sought
    /// Owned here, not by Qt: a Qt parent would make it a transient child of this window and
    /// change its stacking.
    std::unique_ptr<TPetEditDialog> EditDialog_;
    int LastPage_ = 0; ///< the page shown before a change
    bool IconShown_ = false;
    bool Ending_ = false; ///< the program's end is queued: the window goes at the first turn
};

} // namespace furwatch
