// furwatch-calendar.so: the iCalendar writer for furwatch-cli, which loads libical only
// through it.

#include "cli/moduleentry.h"

const furwatch::cli::TCalendarModule* furwatch_calendar_module() {
    static constexpr furwatch::cli::TCalendarModule Module = {FURWATCH_VERSION,
                                                              &furwatch::BirthdayCalendar};
    return &Module;
}
