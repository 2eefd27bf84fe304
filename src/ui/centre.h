#pragma once
// Windows and boxes of the program open centred on the screen.

class QScreen;
class QWidget;

namespace furwatch {

/// Moves `window` so that its frame is centred in the screen's area that panels leave free;
/// `screen` defaults to the window's own, or the primary one.
void CentreOnScreen(QWidget& window, QScreen* screen = nullptr);

} // namespace furwatch
