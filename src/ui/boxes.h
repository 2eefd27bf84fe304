#pragma once
// The program's modal boxes, behind one small interface that tests can answer.

#include <QString>

#include <functional>

namespace furwatch {

enum class TAnswer { Yes, No, Cancel };

class TBoxes {
public:
    virtual ~TBoxes() = default;
    /// The plain message box: captioned with the program file's name, no icon, the text
    /// bold and plain, one "&OK" button for Enter and Esc. Returns when it is closed.
    virtual void ShowMessage(const QString& text) = 0;
    /// The error box: caption "Furwatch", stop icon, `message` followed by a full stop.
    virtual void ShowError(const QString& message) = 0;
    /// The warning prompt: caption "Warning", Yes (default), No, Cancel (Esc, close).
    virtual TAnswer AskWarning(const QString& text) = 0;
    /// The warning prompt with Yes (default) and No only; Esc and closing it answer No.
    virtual TAnswer AskWarningYesNo(const QString& text) = 0;
};

/// Runs an event handler; a failure it throws ends it and is shown in the error box, so no
/// exception ever crosses Qt's event loop.
void RunGuarded(TBoxes& boxes, const std::function<void()>& handler);

} // namespace furwatch
