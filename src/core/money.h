#pragma once
// Dollar and tax-rate texts, and reading them back. The symbols are fixed and never follow
// the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace furwatch {

/// Whole cents as "$" + dollars + "." + two digits: 150 gives "$1.50", 5 gives "$0.05".
/// A negative amount gives "-" before the text of its magnitude ("-$1.50").
std::string Money(std::int64_t cents);

/// Tenths of a percent as percent + "." + one digit + "%": 55 gives "5.5%", 5 gives "0.5%".
/// A negative rate gives "-" before the text of its magnitude ("-5.5%").
std::string Taxes(std::int16_t rate);

/// The cents of a dollar text as Money writes it for an amount of zero or more, with or
/// without its "$" and with 0 to 2 decimals: "$2.50", "2.5" and "2" are 250, 250 and 200.
/// Blanks around it are ignored. Nothing for any other text, a sign included, nor for more
/// cents than 32 bits hold.
std::optional<std::int32_t> MoneyFromText(std::string_view text);

/// The tenths of a percent of a rate text as Taxes writes it for a rate of zero or more,
/// with or without its "%" and with at most one decimal: "5.5%", "5.5" and "7" are 55, 55
/// and 70. Blanks around it are ignored. Nothing for any other text, a sign included, nor for
/// more tenths than 16 bits hold.
std::optional<std::int16_t> TaxesFromText(std::string_view text);

} // namespace furwatch
