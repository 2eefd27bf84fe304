/*
 * Runs the list commands on one TState, which holds the entries, the settings with the list's file
 * name, and Modified. New, Open and the CSV import pass AskToSave before they replace the list;
 * the dialogs and core functions then do the work, and signals tell the window. The undo history
 * has a share in Modified: when its index moves, the flag is set again from the history's clean
 * state, so code that loads, saves or renews the list must also bring the history into line.
 * Failures leave as exceptions, but start-up collects them and RunGuarded receives them at the
 * session's end.
 */
#include "ui/listdocument.h"

#include "core/entryedit.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/petcsvfile.h"
#include "core/startup.h"
#include "ui/boxes.h"
#include "ui/qtext.h"
#include "ui/quitwatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QSessionManager>
#include <QWidget>

namespace furwatch {

namespace {

const char* const NewPrompt = "Your changes will be lost.  Save file now?";
const char* const OpenPrompt = "You have not saved changes to your current file.  Would you "
                               "like to do so before opening another file?";
const char* const ClosePrompt = "Save your changes before leaving?";
const char* const OverwritePrompt =
    "The list file has been changed by another program. Overwrite it?";

// The result of CheckedFileName is dropped: the call is here so that a name it refuses throws
// before the caller stores the name or loads or writes with it.
std::string FileNameBytes(const QString& path, TFileSystem& fs) {
    std::string bytes = ToFileNameBytes(path);
    CheckedFileName(bytes, fs);
    return bytes;
}

} // namespace

TListDocument::TListDocument(TBoxes& boxes, TClock& clock, TFileSystem& fs, TSettingsPlace settings,
                             QWidget* window)
    : QObject(window), Boxes_(boxes), Clock_(clock), Fs_(fs), SettingsPlace_(std::move(settings)),
      Window_(window) {
    setObjectName(QStringLiteral("ListDocument"));
    // Read from SettingsPlace_, since `settings` was moved from above. Without a dialog folder of
    // its own, the first dialog opens beside the settings file.
    DialogFolder_ = SettingsPlace_.DialogFolder().empty()
                        ? QFileInfo(FromFileNameBytes(SettingsPlace_.Path())).absolutePath()
                        : FromFileNameBytes(SettingsPlace_.DialogFolder());
#ifndef QT_NO_SESSIONMANAGER
    // Connected directly, because the session manager needs its answer before the signal returns.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            // A failed save refuses the end, as it refuses a close.
            bool mayEnd = false;
            RunGuarded(Boxes_, [&] {
                mayEnd = CommitSession([&] { return manager.allowsInteraction(); });
            });
            // release() ends the interaction that allowsInteraction() may have begun, so that
            // other programs can ask in their turn.
            if (mayEnd)
                manager.release();
            else
                manager.cancel();
        },
        Qt::DirectConnection);
    qApp->installEventFilter(new TQuitWatch(Quitting_, this));
#endif
    // A push, an undo or a redo moves the index, and Modified then tells whether the history
    // stands at its clean state.
    connect(&History_, &QUndoStack::indexChanged, this, [this] {
        if (!StartingHistory_)
            State_.Modified = !History_.isClean();
    });
}

TListDocument::~TListDocument() {
    // The history clears itself as it dies and says so; by then its listeners (this document and
    // the window above it) are half destroyed.
    History_.blockSignals(true);
}

QString TListDocument::SettingsFolder() const {
    return QFileInfo(FromFileNameBytes(SettingsPlace_.Path())).absolutePath();
}

QString TListDocument::Title() const {
    QString title = QStringLiteral("Furwatch - ") + FromFileNameBytes(State_.Settings.FileName);
    // Qt reads "[*]" in a title as the modified mark; doubled, it shows as written.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title;
}

QStringList TListDocument::LoadAtStart(const std::string& listFile) {
    // Start-up goes on after each failure, so the window always opens whole; a missing
    // recorded list starts "Untitled" without a word. A list named on the command line that
    // fails (missing included: the user asked for it) is a failure, and the recorded list
    // stays.
    TStartupRequest request{.SettingsPath = SettingsPlace_.Path()};
    if (!listFile.empty()) {
        request.ListPath = listFile;
        request.NamedListFallsBack = true;
    }
    QStringList failures;
    StartUp(
        State_, request, Clock_,
        [&failures](const Exception& failure) { failures << FromCp1252(failure.what()); }, Fs_);
    // Only after StartUp, because the history takes its clean mark from the Modified that start-up
    // left.
    StartHistory();
    return failures;
}

void TListDocument::WriteSettings() {
    SettingsPlace_.PrepareWrite(Fs_);
    SaveSettings(State_.Settings, SettingsPlace_.Path(), Fs_);
}

void TListDocument::SetOptions(const TReminderOptions& options) {
    State_.Settings.Options() = options;
}

void TListDocument::FollowStatusTexts() {
    State_.StatusTexts.Follow(State_.Pets, State_.PetCount);
}

// A Yes counts only when SaveCommand succeeds: a cancelled save dialog or a refused overwrite
// gives false and keeps the list, and a failed write throws past the command that asked.
bool TListDocument::AskToSave(const char* prompt) {
    if (!State_.Modified)
        return true;
    switch (Boxes_.AskWarning(QString::fromLatin1(prompt))) {
    case TAnswer::Yes:
        return SaveCommand();
    case TAnswer::No:
        return true;
    case TAnswer::Cancel:
        break;
    }
    return false;
}

bool TListDocument::MayOverwriteListFile() {
    return !ListFileChanged(State_, Fs_) ||
           Boxes_.AskWarningYesNo(QString::fromLatin1(OverwritePrompt)) == TAnswer::Yes;
}

bool TListDocument::WriteCommand() {
    const bool untitled = State_.Settings.FileName == UntitledName;
    // An untitled list enters even when unmodified, so that Save still asks for its name. A list
    // with a file and no changes skips the block and counts as saved.
    if (State_.Modified || untitled) {
        if (!untitled) {
            if (!MayOverwriteListFile()) {
                emit titleChanged();
                return false;
            }
            SavePets(State_, Fs_);
        } else {
            // A name from the dialog has no earlier state here: the dialog asked about
            // overwriting it.
            const std::optional<QString> chosen =
                SaveDialog_.Execute(Boxes_, Window_, DialogFolder_);
            if (!chosen) {
                emit titleChanged();
                return false;
            }
            // FileNameBytes throws before the assignment, so a refused name leaves the list
            // untitled.
            State_.Settings.FileName = FileNameBytes(*chosen, Fs_);
            SavePets(State_, Fs_);
        }
    }
    emit titleChanged();
    return true;
}

// clear() moves the index to 0 when the history held commands, and 0 is then the clean state.
// Without the flag the listener would set Modified to false here, and a list that New or Open left
// modified would pass as saved. For such a list resetClean() then takes the clean state away, so
// that no undo clears Modified before the next save.
void TListDocument::StartHistory() {
    StartingHistory_ = true;
    History_.clear();
    if (State_.Modified)
        History_.resetClean();
    StartingHistory_ = false;
}

bool TListDocument::SaveCommand() {
    const bool saved = WriteCommand();
    // The current index becomes the clean state only when Modified is off after the write, so
    // undoing past this point marks the list modified again.
    if (saved && !State_.Modified)
        History_.setClean();
    return saved;
}

void TListDocument::Save() {
    SaveCommand();
}

void TListDocument::SaveAs() {
    const std::optional<QString> chosen = SaveDialog_.Execute(Boxes_, Window_, DialogFolder_);
    if (!chosen)
        return;
    std::string fileName = FileNameBytes(*chosen, Fs_);
    // SavePets writes to FileName and leaves Modified alone when it fails; the old name
    // comes back then.
    fileName.swap(State_.Settings.FileName);
    // Both ways out without a completed write swap the names back. With "a.pet" open and "b.pet"
    // chosen, a failed write ends with "a.pet" in FileName again.
    try {
        // Only the list's own file has a state to compare; its No is a cancelled dialog.
        if (!MayOverwriteListFile()) {
            State_.Settings.FileName.swap(fileName);
            return;
        }
        SavePets(State_, Fs_);
    } catch (...) {
        State_.Settings.FileName.swap(fileName);
        throw;
    }
    // Reached only when SavePets returned; earlier, it would mark unsaved edits as the saved
    // state.
    History_.setClean();
    emit titleChanged();
}

void TListDocument::New() {
    if (!AskToSave(NewPrompt))
        return;
    // Entries count from 1. Entry 1 is renewed in place, and the count of 1 puts the others out of
    // the list.
    NewPet(State_, 1, Clock_);
    State_.PetCount = 1;
    State_.Settings.FileName = UntitledName;
    State_.ListFile.reset(); // the new list has no file
    StartHistory();
    emit titleChanged();
    emit changed();
}

void TListDocument::OpenFile() {
    if (!AskToSave(OpenPrompt))
        return;
    const std::optional<QString> chosen = OpenDialog_.Execute(Boxes_, Window_, DialogFolder_);
    if (!chosen)
        return;
    LoadList(*chosen);
}

void TListDocument::OpenFile(const QString& path) {
    if (!AskToSave(OpenPrompt))
        return;
    LoadList(path);
}

void TListDocument::LoadList(const QString& path) {
    // The name check and the load can both throw, so they come before FileName and the history
    // change; a failed load keeps the old list under its old name.
    const std::string fileName = FileNameBytes(path, Fs_);
    LoadPets(State_, fileName, Fs_);
    State_.Settings.FileName = fileName;
    // The old commands name entries by their number in the replaced list; undone on the new one,
    // they would change the wrong entries.
    StartHistory();
    emit changed();
    emit titleChanged();
}

std::optional<TListContent> TListDocument::ImportCsv() {
    if (!AskToSave(OpenPrompt))
        return std::nullopt;
    const std::optional<QString> chosen = ImportDialog_.Execute(Boxes_, Window_, DialogFolder_);
    if (!chosen)
        return std::nullopt;
    return ImportCsv(*chosen);
}

// Unlike LoadList, this leaves the history in place: the window pushes the returned content as a
// step that can be undone.
TListContent TListDocument::ImportCsv(const QString& path) {
    std::vector<TPet> pets;
    try {
        // The whole file is read into a local first, so a fault in its last line still leaves the
        // list untouched.
        pets =
            ReadPetsCsvFile(ToFileNameBytes(path), QFileInfo(path).fileName().toStdString(), Fs_);
    } catch (const EInOutError&) {
        throw;
    } catch (const Exception& fault) {
        // The fault quotes the CSV's own UTF-8, which the error box shows as Windows-1252.
        throw Exception(Utf8ToCp1252(fault.what()));
    }
    return ReplaceContent({.Pets = std::move(pets),
                           .FileName = UntitledName,
                           .ListFile = std::nullopt,
                           .Modified = true});
}

// The old content is copied before the first assignment overwrites it. Passing the returned value
// back in restores it, so one method serves undo and redo.
TListContent TListDocument::ReplaceContent(TListContent content) {
    TListContent old{.Pets = ListEntries(State_),
                     .FileName = State_.Settings.FileName,
                     .ListFile = State_.ListFile,
                     .Modified = State_.Modified};
    SetListEntries(State_, std::move(content.Pets));
    State_.Settings.FileName = std::move(content.FileName);
    // The stamp travels with the name: after an import is undone, MayOverwriteListFile again
    // compares the file with the stamp held before the import.
    State_.ListFile = content.ListFile;
    State_.Modified = content.Modified;
    emit changed();
    emit titleChanged();
    return old;
}

void TListDocument::ExportCsv() {
    const std::optional<QString> chosen = ExportDialog_.Execute(Boxes_, Window_, DialogFolder_);
    if (chosen)
        ExportCsv(*chosen);
}

void TListDocument::ExportCsv(const QString& path) {
    WritePetsCsvFile(State_, FileNameBytes(path, Fs_), Fs_);
}

bool TListDocument::QueryClose() {
    return AskToSave(ClosePrompt);
}

bool TListDocument::CommitSession(const std::function<bool()>& allowsInteraction) {
    // When the session permits no question, the end is granted without a save.
    if (!State_.Modified || !allowsInteraction())
        return true;
    return QueryClose();
}

bool TListDocument::AddEntry() {
    // Qualified, because the member of the same name hides the free function.
    if (!furwatch::AddEntry(State_, Clock_))
        return false;
    emit changed();
    return true;
}

bool TListDocument::ApplyEdit(int i, const TEditModel& model) {
    // An edit whose date and time do not parse fails here whole, before anything changed.
    if (!furwatch::ApplyEdit(State_, i, model))
        return false;
    emit changed();
    return true;
}

void TListDocument::RemoveEntry(int i) {
    RemovePet(State_, i);
    emit changed();
}

void TListDocument::InsertEntry(int i, const TPet& pet, std::optional<TPetStatus> shown) {
    InsertPet(State_, i, pet, shown);
    emit changed();
}

void TListDocument::ReplaceEntry(int i, const TPet& pet, std::optional<TPetStatus> shown) {
    State_.Pets[i] = pet;
    // Set before changed(), because the window's refill reads the status texts together with the
    // entries.
    State_.StatusTexts.Set(i, shown);
    emit changed();
}

} // namespace furwatch
