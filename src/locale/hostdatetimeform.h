#pragma once
// The user's date and time forms, read once from the host. QtCore only, so that the
// desktop program and furwatch-cli show the same texts.

#include "core/datetimeform.h"

class QLocale;
class QString;

namespace furwatch {

/// The forms both programs show: DateTimeFormOfEnvironment of this process's LC_ALL, LC_TIME
/// and LANG. Read once; later calls give the same form, whatever the environment then holds.
TDateTimeForm HostDateTimeForm();

/// The forms of the time locale that the first of `lcAll`, `lcTime` and `lang` that is set and
/// not empty names (null stands for unset): DateTimeFormOf that locale; the program's defaults
/// when none is chosen (see LocaleChosen) or Qt does not know it.
TDateTimeForm DateTimeFormOfEnvironment(const char* lcAll, const char* lcTime, const char* lang);

/// True when the first of LC_ALL, LC_TIME and LANG that is set and not empty names a locale
/// other than C or POSIX (with or without a codeset, as in "C.UTF-8").
bool LocaleChosen(const char* lcAll, const char* lcTime, const char* lang);

/// The forms of `locale`: its short date and long time formats and its markers; the
/// program's defaults for the C locale.
TDateTimeForm DateTimeFormOf(const QLocale& locale);

/// The forms from Qt patterns: of the date pattern only the numeric day, month and year
/// fields and the text between them; of the time pattern the separator after the hours,
/// their leading zero and whether an AM/PM field makes it a 12-hour clock. Texts that
/// Windows-1252 cannot hold give way to the defaults ("/", ":", "AM" and "PM").
TDateTimeForm DateTimeFormFromPatterns(const QString& shortDate, const QString& longTime,
                                       const QString& am, const QString& pm);

} // namespace furwatch
