#pragma once
// Icon themes: searched only where the desktop has one of its own.

namespace furwatch {

/// Without an icon theme of the desktop's (none but hicolor, the fallback of every theme,
/// which holds applications' own icons only and exactly the installed copy of the program's),
/// leaves Qt no theme to search: its style looks up each standard picture in hicolor first,
/// which costs reading that theme's index of hundreds of folders (several milliseconds at
/// start-up), and then draws its built-in picture all the same. Call once, after the
/// application is made.
void SearchIconThemesOnlyWhereOwn();

/// Whether the icon themes are searched only in the program's own resources, as
/// SearchIconThemesOnlyWhereOwn leaves them without a desktop theme: then no theme gives the
/// style a picture of its own.
bool SearchesOnlyOwnIconThemes();

} // namespace furwatch
