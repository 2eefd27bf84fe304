#pragma once
// The age report shown by Enter on a grid row.

#include "datetime.h"
#include "pet.h"

#include <optional>
#include <string>

namespace furwatch {

/// The age of `pet` as of `today` (a date at midnight), e.g.
/// "Rex is 4 year(s) 6 month(s) and 25 day(s) old."; nothing unless today - BirthDate > 0.
std::optional<std::string> AgeReport(const TPet& pet, TDateTime today);

} // namespace furwatch
