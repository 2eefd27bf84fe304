#pragma once
// Icon themes: searched only where the desktop has one of its own.

namespace furwatch {

/// True when an icon theme other than hicolor is set. hicolor, the fallback of every theme,
/// holds applications' own icons only, none of the pictures the windows draw.
bool HasOwnIconTheme();

/// Without an icon theme of the desktop's, leaves Qt no theme to search: its style looks up
/// each standard picture in hicolor first, which costs reading that theme's index of hundreds
/// of folders (several milliseconds at start-up), and then draws its built-in picture all the
/// same. Call once, after the application is made.
void SearchIconThemesOnlyWhereOwn();

} // namespace furwatch
