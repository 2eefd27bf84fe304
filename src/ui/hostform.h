#pragma once
// The user's date and time forms, read once from the host. QtCore only, so that the
// desktop program and furwatch-cli show the same texts.

#include "core/datetimeform.h"

namespace furwatch {

/// From QLocale::system() when the user has chosen a locale (LC_ALL, LC_TIME or LANG);
/// the program's defaults under the C or POSIX locale.
TDateTimeForm HostDateTimeForm();

} // namespace furwatch
