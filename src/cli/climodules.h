#pragma once
// What a few commands need of libraries that the others must start without: each comes from
// a module of its own, loaded at its first use.

#include "core/birthdaycalendar.h"
#include "core/datetimeform.h"
#include "core/pettable.h"

#include <ctime>
#include <string>

namespace furwatch::cli {

class TCliModules {
public:
    virtual ~TCliModules() = default;

    /// The host's date and time forms (HostDateTimeForm, of QtCore), read at the first call.
    /// Throws Exception when they cannot be had.
    virtual const TDateTimeForm& DateTimeForm() = 0;

    /// BirthdayCalendar (of libical). Throws Exception when the writer cannot be had, and
    /// what BirthdayCalendar throws.
    virtual std::string BirthdayCalendar(const TState& state, std::time_t stamp,
                                         const TLeftOutSink& leftOut) = 0;
};

} // namespace furwatch::cli
