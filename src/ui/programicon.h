#pragma once
// The program's own icon, for the windows.

#include <QIcon>

namespace furwatch {

/// The icon theme's "org.furwatch.Furwatch", else the built-in copy (a run from the build
/// folder, or a theme without it).
QIcon ProgramIcon();

} // namespace furwatch
