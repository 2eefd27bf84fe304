#pragma once
// The plain message box's window.

#include <QDialog>

namespace furwatch {

/// A modal dialog that assistive tools announce as an alert, its message as the
/// description.
class TMessageBox final : public QDialog {
    Q_OBJECT

public:
    TMessageBox(const QString& message, QWidget* parent);
};

} // namespace furwatch
