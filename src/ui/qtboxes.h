#pragma once
// The program's modal boxes as Qt draws them.

#include "ui/boxes.h"

namespace furwatch {

/// The boxes drawn with Qt.
class TQtBoxes final : public TBoxes {
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& message) override;
    TAnswer AskWarning(const QString& text) override;
    TAnswer AskWarningYesNo(const QString& text) override;
};

} // namespace furwatch
