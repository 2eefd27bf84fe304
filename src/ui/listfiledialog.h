#pragma once
// The open and save dialogs of the list file commands, and what each remembers between its
// showings.

#include "ui/boxes.h"

#include <QString>

#include <optional>

class QWidget;

namespace furwatch {

/// One list file dialog, shown through the boxes; only what it remembers lives here, so
/// start-up pays nothing for a dialog that exists only while it is shown.
class TListFileDialog {
public:
    using TKind = TListFileRequest::TKind;
    explicit TListFileDialog(TKind kind);

    /// Shows the dialog modally over `window`, in `folder`, with the name it last returned.
    /// `folder` becomes the folder the dialog showed last, whether confirmed or cancelled.
    /// Returns the chosen full path, or nothing when the user cancelled.
    std::optional<QString> Execute(TBoxes& boxes, QWidget* window, QString& folder);

private:
    TKind Kind_;
    /// The name last returned; the open dialog starts with "*.pet" until its first choice.
    QString FileName_;
};

} // namespace furwatch
