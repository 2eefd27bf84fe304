#pragma once
// Writing a label of the main window's status line.

class QLabel;
class QString;

namespace furwatch {

/// Shows `text` in a status label whose accessible name says what it is; the text becomes its
/// accessible description, so that the name stays put while the value changes.
void ShowStatusText(QLabel& label, const QString& text);

} // namespace furwatch
