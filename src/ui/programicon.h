#pragma once
// The program's own icon, for the windows.

#include <QIcon>

namespace furwatch {

/// The icon theme's "org.furwatch.Furwatch", else the built-in copy (a theme without it, a
/// run from the build folder, or no theme searched at all: see SearchIconThemesOnlyWhereOwn).
QIcon ProgramIcon();

} // namespace furwatch
