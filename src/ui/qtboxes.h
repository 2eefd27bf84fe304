#pragma once
// The program's modal boxes and file dialogs as Qt draws them.

#include "ui/boxes.h"

namespace furwatch {

/// The boxes drawn with Qt.
class TQtBoxes final : public TBoxes {
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& message) override;
    TAnswer AskWarning(const QString& text) override;
    TAnswer AskWarningYesNo(const QString& text) override;
    /// Qt's own file dialog, not the desktop's, so that it looks the same everywhere.
    TListFileChoice ChooseListFile(QWidget* window, const TListFileRequest& request) override;
};

} // namespace furwatch
