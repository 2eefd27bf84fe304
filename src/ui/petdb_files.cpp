/*
 * Runs the list's file commands and guards unsaved changes. New, Open and the close query go
 * through AskToSave, which passes a Yes on to SaveCommand; false from either means that the
 * command which asked stops there. State.Settings.FileName says where a save goes, and
 * UntitledName there makes SaveCommand ask for a file first. The session's end asks the same close
 * query, and the flag TQuitWatch sets then spares the user the same question from closeEvent.
 */
#include "ui/petdb.h"

#include "core/cp1252.h"
#include "core/error.h"
#include "ui/boxes.h"
#include "ui/qtext.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

#include <cerrno>

namespace furwatch {

namespace {

const char* const NewPrompt = "Your changes will be lost.  Save file now?";
const char* const OpenPrompt = "You have not saved changes to your current file.  Would you "
                               "like to do so before opening another file?";
const char* const ClosePrompt = "Save your changes before leaving?";

// Marks the time the application handles a quit request: the session manager's end of the
// session closes the window through one, after its own question in commitData.
class TQuitWatch final : public QObject {
public:
    TQuitWatch(bool& quitting, QObject* parent) : QObject(parent), Quitting(quitting) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Quit && watched == qApp) {
            Quitting = true;
            // A quit that a window refuses leaves the program running as before.
            QTimer::singleShot(0, this, [this] { Quitting = false; });
        }
        return false;
    }

private:
    bool& Quitting;
};

// FileName is a short text; a path that does not fit would name another file.
std::string FileNameBytes(const QString& path) {
    // The limit counts bytes, not characters. Callers convert before they change State, so a
    // refused name leaves the list and its file name as they were.
    std::string bytes = ToFileNameBytes(path);
    if (bytes.size() > MaxShortText)
        throw EInOutError("Invalid filename", ENAMETOOLONG);
    return bytes;
}

} // namespace

void TForm1::SetUpFileCommands() {
    DialogFolder_ = QFileInfo(FromFileNameBytes(SettingsPath_)).absolutePath();
#ifndef QT_NO_SESSIONMANAGER
    // Connected directly, so that release or cancel is called before the signal returns; the
    // session manager needs its answer by then.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            if (CommitSessionData([&] { return manager.allowsInteraction(); }))
                manager.release();
            else
                manager.cancel();
        },
        Qt::DirectConnection);
    qApp->installEventFilter(new TQuitWatch(Quitting_, this));
#endif
}

bool TForm1::CommitSessionData(const std::function<bool()>& allowsInteraction) {
    if (!State.Modified || !allowsInteraction())
        return true;
    bool mayEnd = false;
    // A failure leaves mayEnd false, so an error while saving refuses the session's end.
    Guarded([&] { mayEnd = FormCloseQuery(); });
    return mayEnd;
}

void TForm1::SetTitle() {
    QString title = QStringLiteral("Furwatch - ") + FromFileNameBytes(State.Settings.FileName);
    // Qt reads "[*]" in a title as the modified mark; doubled, it shows as written.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

bool TForm1::AskToSave(const char* prompt) {
    if (!State.Modified)
        return true;
    // Yes counts only if the save went through: for an untitled list, cancelling the save dialog
    // makes this false, and New or Open then leaves the list alone.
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

bool TForm1::SaveCommand() {
    const bool untitled = State.Settings.FileName == UntitledName;
    // A named list without changes is not written again; an untitled one is saved even unchanged,
    // as it has no file yet.
    if (State.Modified || untitled) {
        if (!untitled) {
            SavePets(State);
        } else {
            const std::optional<QString> chosen = SDlg.Execute(this, DialogFolder_);
            if (!chosen) {
                SetTitle();
                return false;
            }
            State.Settings.FileName = FileNameBytes(*chosen);
            SavePets(State);
        }
    }
    SetTitle();
    return true;
}

void TForm1::SaveButtonClick() {
    SaveCommand();
}

void TForm1::NewButtonClick() {
    if (!AskToSave(NewPrompt))
        return;
    NewPet(State, 1, Clock_);
    State.PetCount = 1;
    State.Settings.FileName = UntitledName;
    SetTitle();
    SLUpdate();
}

void TForm1::OpenButtonClick() {
    if (!AskToSave(OpenPrompt))
        return;
    const std::optional<QString> chosen = ODlg.Execute(this, DialogFolder_);
    if (!chosen)
        return;
    const std::string fileName = FileNameBytes(*chosen);
    // The new name is stored only after the load: if LoadPets throws, the settings still name the
    // former file.
    LoadPets(State, fileName);
    State.Settings.FileName = fileName;
    SLUpdate();
    SetTitle();
}

bool TForm1::FormCloseQuery() {
    return AskToSave(ClosePrompt);
}

void TForm1::FormPaint() {
    if (!isMinimized())
        SetTitle();
}

} // namespace furwatch
