#pragma once
// The pet list as a document: the table, its file, the modified flag and the settings.

#include "core/datetime.h"
#include "core/filesystem.h"
#include "core/pettable.h"
#include "core/settings.h"
#include "core/settingsplace.h"
#include "ui/listfiledialog.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace furwatch {

class TBoxes;
class TEditModel;

/// The entries of a list with its file and flag: what an import replaces, so that its undo
/// can put them back.
struct TListContent {
    std::vector<TPet> Pets;
    std::string FileName;                 ///< Settings.FileName
    std::optional<TFileStamp> ListFile{}; ///< TState::ListFile
    bool Modified = false;
};

/// Owns the table (with Settings, whose FileName names the list file, and Modified) and
/// does the list file commands with their prompts. The window shows what it announces:
/// changed() when the grid must follow the table, titleChanged() when a command has set the
/// title. It shows no failure: each is thrown to the caller, start-up's are returned.
class TListDocument final : public QObject {
    Q_OBJECT

public:
    /// `settings` names "pet.dat" (that of the start folder unless the user's own) and where
    /// the file dialogs first open; both files are read and written through `fs`. `window`
    /// shows the file dialogs and is the document's parent.
    TListDocument(TBoxes& boxes, TClock& clock, TFileSystem& fs, TSettingsPlace settings,
                  QWidget* window);
    ~TListDocument() override;

    const TState& State() const { return State_; }
    /// For tests that set a table up directly, as a loaded list would leave it; the window
    /// shows it at its next refill.
    TState& TableForTests() { return State_; }
    const TSettings& Settings() const { return State_.Settings; }
    bool Modified() const { return State_.Modified; }
    /// The folder of "pet.dat", as the user reads it.
    QString SettingsFolder() const;
    /// "Furwatch - " and the list file's name, with "[*]" kept as written.
    QString Title() const;

    /// Start-up: the settings file, then `listFile` when one is given (an absolute name),
    /// else or when it fails to load the list the settings name or one new entry. A step
    /// that fails leaves what start-up has then and start-up goes on; returns the message
    /// of each such failure, in turn, for the window to show. Announces nothing.
    QStringList LoadAtStart(const std::string& listFile = {});
    /// Close: writes the settings file.
    void WriteSettings();
    /// The reminder options become `options`; FileName stays.
    void SetOptions(const TReminderOptions& options);
    /// The table's status texts follow its entries, as a refill of the grid does.
    void FollowStatusTexts();

    // The list file commands. New, OpenFile and the close query first ask, while the list is
    // modified, whether to save it: Yes runs Save and goes on only when it wrote the list,
    // No goes on, Cancel ends the command with nothing changed. A failure is thrown at the
    // step that failed; what the steps before it changed stays.

    /// Entry 1 becomes a new entry and the only one, FileName "Untitled", and the list has
    /// no file; announces titleChanged() and changed(). Modified stays as it was.
    void New();
    /// The open dialog, then the chosen file loaded in place of the list: it becomes
    /// FileName and ListFile; announces changed() and titleChanged(). Modified stays as it
    /// was. Cancelled, nothing changes; a load that fails (EInOutError) or a name longer
    /// than a short text ("Invalid filename") leaves the table, FileName and the title as
    /// they were.
    void OpenFile();
    /// Writes a modified list to FileName, after asking when another program has changed
    /// that file since (No ends it as a cancel does). An untitled list, modified or not,
    /// gets its name from the save dialog first (cancelled, nothing is written; a name
    /// longer than a short text fails "Invalid filename"), and the name stays in FileName
    /// even when the write then fails. A list with a file and no changes is not written.
    /// Announces titleChanged() unless a step fails; only a write clears Modified, and a
    /// failed one (EInOutError) keeps it.
    void Save();
    /// The save dialog, then the list saved under the chosen name, which becomes FileName.
    /// Cancelled or failed, FileName, the title and Modified stay as they were.
    void SaveAs();
    /// OpenFile with `path` in place of the dialog's choice: the prompt, then the load. A
    /// file dropped on the window opens so.
    void OpenFile(const QString& path);

    /// Import from CSV: the prompt OpenFile asks, with its answers, then the import dialog
    /// and ImportCsv of the chosen file. Returns what the import replaced; nothing when a
    /// prompt or the dialog was cancelled.
    std::optional<TListContent> ImportCsv();
    /// The entries of the CSV file `path` (as furwatch-cli import reads it) replace the
    /// list, which becomes "Untitled" without a file, and modified; announces changed() and
    /// titleChanged() and returns what it replaced. A file that cannot be read or a CSV
    /// with a fault ("NAME:LINE: COLUMN: REASON") throws with nothing changed.
    TListContent ImportCsv(const QString& path);
    /// `content` takes the place of the list's entries, FileName, ListFile and Modified;
    /// announces changed() and titleChanged() and returns what it replaced. An import's undo
    /// and redo.
    TListContent ReplaceContent(TListContent content);
    /// Export to CSV: the export dialog, then ExportCsv of the chosen file.
    void ExportCsv();
    /// Writes the list's entries as CSV (as furwatch-cli export writes them) to `path` with
    /// the safe save. The list's file, its title and Modified stay as they were.
    void ExportCsv(const QString& path);

    /// The close query: false keeps the window open.
    bool QueryClose();
    /// The session's end: asks the close query where the session lets the program ask;
    /// false refuses the end. `allowsInteraction` is asked only when there is something
    /// to ask. A failed save is thrown; the session manager's request then refuses the end.
    bool CommitSession(const std::function<bool()>& allowsInteraction);
    /// True while a quit request is being handled: the window then closes without asking.
    bool Quitting() const { return Quitting_; }

    // Entry editing.
    /// Appends a new entry and marks the list modified; false (table and Modified unchanged)
    /// when the table is full.
    bool AddEntry();
    /// The dialog's copy-back into entry i, when its changed-flag is set; true when it
    /// changed the entry.
    bool ApplyEdit(int i, const TEditModel& model);

    /// The session's undo history of the entries. Its clean state is the list as last
    /// saved, or as New or Open left it unmodified; reaching it clears Modified, and every
    /// other state is modified. New and Open clear it.
    QUndoStack& History() { return History_; }
    // The changes the history makes; each announces changed() and leaves Modified to it.
    void RemoveEntry(int i);
    void InsertEntry(int i, const TPet& pet, std::optional<TPetStatus> shown);
    void ReplaceEntry(int i, const TPet& pet, std::optional<TPetStatus> shown);

signals:
    void changed();
    void titleChanged();

private:
    /// False when the save dialog was cancelled, or the overwrite of a file changed on disk
    /// refused. A list written is the history's clean state.
    bool SaveCommand();
    bool WriteCommand();
    /// Asked before the list is written over the file it was loaded from or last saved to
    /// (Save, a prompt's Yes, Save As onto that same name): when another program has changed
    /// that file since, the warning prompt asks whether to overwrite it. False when the user
    /// answers No; the command then ends as a cancelled save dialog ends it.
    bool MayOverwriteListFile();
    /// The chosen list file loaded in place of the list: OpenFile after its prompt.
    void LoadList(const QString& path);
    /// False when the command that asked ends here.
    bool AskToSave(const char* prompt);
    /// A list that New, Open or start-up has just made starts a history of its own, clean
    /// only when the list is not modified.
    void StartHistory();

    TBoxes& Boxes_;
    TClock& Clock_;
    TFileSystem& Fs_;
    TSettingsPlace SettingsPlace_;
    QWidget* Window_;
    TState State_;
    TListFileDialog OpenDialog_{TListFileRequest::Open};
    TListFileDialog SaveDialog_{TListFileRequest::Save};
    TListFileDialog ImportDialog_{TListFileRequest::CsvImport};
    TListFileDialog ExportDialog_{TListFileRequest::CsvExport};
    /// The folder a file dialog showed last.
    QString DialogFolder_;
    bool Quitting_ = false;
    QUndoStack History_;
    bool StartingHistory_ = false;
};

} // namespace furwatch
