#pragma once
// The program's modal boxes and file dialogs, behind one small interface that tests can
// answer.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace furwatch {

enum class TAnswer { Yes, No, Cancel };

/// Whether a box follows the user's own command or opens on its own (the clock's greeting,
/// the reminders of a start-up test), while the user may be typing into the window.
enum class TOpening { Asked, Unasked };

/// What a list file dialog is asked to show.
struct TListFileRequest {
    /// The list files to open or save as, or a CSV file to import from or export to.
    enum TKind { Open, Save, CsvImport, CsvExport };
    TKind Kind = Open;
    QString Folder; ///< the folder it opens in
    QString Name;   ///< the name it starts with; empty for none
    bool operator==(const TListFileRequest&) const = default;
};

/// How a list file dialog ended.
struct TListFileChoice {
    /// The full path chosen; nothing when the user cancelled.
    std::optional<QString> Path;
    /// The folder the dialog showed last, whether confirmed or cancelled.
    QString Folder;
};

class TBoxes {
public:
    virtual ~TBoxes() = default;
    /// The plain message box: captioned with the program file's name, no icon, the text
    /// bold and plain, one "&OK" button for Enter and Esc. Returns when it is closed. An
    /// unasked box takes no key for a moment, so typing meant for the window does not close
    /// it unseen; the mouse works at once.
    virtual void ShowMessage(const QString& text, TOpening opening = TOpening::Asked) = 0;
    /// The error box: caption "Furwatch", stop icon, `message` followed by a full stop.
    virtual void ShowError(const QString& message) = 0;
    /// The warning prompt: caption "Warning", Yes (default), No, Cancel (Esc, close).
    virtual TAnswer AskWarning(const QString& text) = 0;
    /// The warning prompt with Yes (default) and No only; Esc and closing it answer No.
    virtual TAnswer AskWarningYesNo(const QString& text) = 0;
    /// The warning prompt with Yes and No, No the default; Esc and closing it answer No.
    virtual TAnswer AskWarningDefaultNo(const QString& text) = 0;
    /// A small dialog that asks for one line of text, starting with `start`; nothing when
    /// the user cancels.
    virtual std::optional<QString> AskText(const QString& title, const QString& label,
                                           const QString& start) = 0;
    /// The program's About box: caption `title`, the program's icon, `text` and one OK
    /// button.
    virtual void ShowAbout(const QString& title, const QString& text) = 0;
    /// The open or the save dialog of the list files, modal over `window`: "Open Pet List"
    /// for an existing "*.pet" file, or "Save Pet List As", which asks before it names an
    /// existing file; a name typed without an extension gets ".pet". The CSV kinds are
    /// "Import from CSV" and "Export to CSV" likewise, for "*.csv" files and ".csv".
    virtual TListFileChoice ChooseListFile(QWidget* window, const TListFileRequest& request) = 0;
};

/// Runs an event handler; a failure it throws ends it and is shown in the error box, so no
/// exception ever crosses Qt's event loop.
void RunGuarded(TBoxes& boxes, const std::function<void()>& handler);

} // namespace furwatch
