#pragma once
// The program's own icon, for the windows.

#include <QIcon>

namespace furwatch {

/// The icon theme's "org.furwatch.Furwatch" where the user has an icon theme of their own,
/// else the built-in copy (also where the theme lacks it, as in a run from the build folder).
QIcon ProgramIcon();

} // namespace furwatch
