#pragma once
// The program's own windows in a light palette, whatever the desktop's.

class QWidget;

namespace furwatch {

/// Gives `window` the style's standard palette: the windows' black texts assume light
/// backgrounds. Under the default palette nothing changes.
void UseLightPalette(QWidget& window);

} // namespace furwatch
