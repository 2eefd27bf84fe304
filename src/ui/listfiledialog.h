#pragma once
// The open and save dialogs of the list file commands, drawn by Qt's own file dialog.

#include <QString>

#include <optional>

class QWidget;

namespace furwatch {

/// One list file dialog. The Qt dialog exists only while it is shown, so start-up pays
/// nothing for it; what it remembers between showings is kept here.
class TListFileDialog {
public:
    enum TKind { Open, Save };
    explicit TListFileDialog(TKind kind);

    /// Shows the dialog modally over `parent`, in `folder`, with the name it last returned.
    /// `folder` becomes the folder the dialog showed last, whether confirmed or cancelled.
    /// Returns the chosen full path, or nothing when the user cancelled.
    std::optional<QString> Execute(QWidget* parent, QString& folder);

private:
    TKind Kind_;
    /// The name last returned; the open dialog starts with "*.pet" until its first choice.
    QString FileName_;
};

} // namespace furwatch
