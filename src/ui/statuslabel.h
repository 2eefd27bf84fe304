#pragma once
// A label of the main window's status line.

#include <QLabel>

namespace furwatch {

/// A plain label whose accessible interface also offers its shown text as text, so that a
/// screen reader's review of the screen reads the value and not only the label's name.
class TStatusLabel final : public QLabel {
    Q_OBJECT

public:
    explicit TStatusLabel(QWidget* parent);
};

} // namespace furwatch
