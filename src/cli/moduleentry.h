#pragma once
// What the modules of furwatch-cli export: each one C function that gives the table of what
// the module does. A module is built with the program from the same sources, so the table
// holds C++ types; its release catches a module of another build, as one that a package
// upgrade put in place under a long watch.

#include "core/birthdaycalendar.h"
#include "core/datetimeform.h"
#include "core/pettable.h"

#include <ctime>
#include <string>

namespace furwatch::cli {

/// The host's date and time forms: QtCore.
struct TLocaleModule {
    const char* Release;
    TDateTimeForm (*HostDateTimeForm)();
};
inline constexpr const char* LocaleModuleFile = "furwatch-locale.so";
inline constexpr const char* LocaleModuleEntry = "furwatch_locale_module";

/// The iCalendar writer: libical.
struct TCalendarModule {
    const char* Release;
    std::string (*BirthdayCalendar)(const TState& state, std::time_t stamp,
                                    const TLeftOutSink& leftOut);
};
inline constexpr const char* CalendarModuleFile = "furwatch-calendar.so";
inline constexpr const char* CalendarModuleEntry = "furwatch_calendar_module";

} // namespace furwatch::cli

// The only symbols the modules export, of the names above.
#define FURWATCH_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
FURWATCH_MODULE_EXPORT const furwatch::cli::TLocaleModule* furwatch_locale_module();
FURWATCH_MODULE_EXPORT const furwatch::cli::TCalendarModule* furwatch_calendar_module();
