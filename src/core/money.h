#pragma once
// Dollar and tax-rate texts. The symbols are fixed and never follow the locale.

#include <cstdint>
#include <string>

namespace furwatch {

/// Whole cents as "$" + dollars + "." + two digits: 150 gives "$1.50", 5 gives "$0.05".
/// A negative amount gives "-" before the text of its magnitude ("-$1.50").
std::string Money(std::int64_t cents);

/// Tenths of a percent as percent + "." + one digit + "%": 55 gives "5.5%", 5 gives "0.5%".
/// A negative rate gives "-" before the text of its magnitude ("-5.5%").
std::string Taxes(std::int16_t rate);

} // namespace furwatch
