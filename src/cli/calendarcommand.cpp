#include "cli/calendarcommand.h"

#include "cli/messageprefix.h"
#include "cli/output.h"

#include <ctime>

namespace furwatch::cli {

namespace {

// The instant the local wall clock calls `local`, to the second; where a summer-time change
// makes that time occur twice, the C library picks one of them, an hour apart at most.
std::time_t InstantOf(TDateTime local) {
    const TDate date = DecodeDate(local);
    const TTime time = DecodeTime(local);
    std::tm fields{};
    fields.tm_year = date.Year - 1900;
    fields.tm_mon = date.Month - 1;
    fields.tm_mday = date.Day;
    fields.tm_hour = time.Hour;
    fields.tm_min = time.Min;
    fields.tm_sec = time.Sec;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

} // namespace

void CalendarCommand(const TRunContext& ctx) {
    const auto state = StartList(ctx.Options, ctx.Clock, ctx.Fs);
    const auto leftOut = [&ctx](int position, const TPet& pet) {
        const std::string name[] = {pet.Name};
        ctx.Err << MessagePrefix << "entry " << position << " (" << TabLine(name)
                << ") left out: its birth date is no date.\n";
    };
    ctx.Out << ctx.Modules.BirthdayCalendar(*state, InstantOf(ctx.Clock.Now()), leftOut);
}

} // namespace furwatch::cli
