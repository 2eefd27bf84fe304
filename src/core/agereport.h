#pragma once
// The age report shown by Enter on a grid row.

#include "datetime.h"
#include "pet.h"

#include <optional>
#include <string>

namespace furwatch {

/// The age of `pet` as of `today` (a date at midnight), e.g.
/// "Rex is 4 year(s) 6 month(s) and 24 day(s) old."; nothing unless today - BirthDate > 0.
/// Days borrow the real lengths of the months before today's; a 29 February birth counts
/// as 28 February when today's year is a common year.
std::optional<std::string> AgeReport(const TPet& pet, TDateTime today);

} // namespace furwatch
