#include "cli/calendarcommand.h"

#include "cli/messageprefix.h"
#include "cli/output.h"
#include "core/birthdaycalendar.h"

#include <ctime>

namespace furwatch::cli {

void CalendarCommand(const TRunContext& ctx) {
    const auto state = StartList(ctx.Options, ctx.Clock);
    const auto leftOut = [&ctx](int position, const TPet& pet) {
        const std::string name[] = {pet.Name};
        ctx.Err << MessagePrefix << "entry " << position << " (" << TabLine(name)
                << ") left out: its birth date is no date.\n";
    };
    ctx.Out << BirthdayCalendar(*state, std::time(nullptr), leftOut);
}

} // namespace furwatch::cli
