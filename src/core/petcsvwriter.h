#pragma once
// The list as CSV that a spreadsheet can compute with and that reads back without loss.

#include "pet.h"

#include <span>
#include <string>

namespace furwatch {

/// One header line and one record per entry (RFC 4180, UTF-8, CRLF after every line):
/// name and source in UTF-8; status "Alive", "Dead", "Gone" or the byte's decimal value;
/// birth as BirthText gives it; quantities as decimal integers; price in dollars with two
/// decimals ("1.50", "-0.05"); tax rate in percent with one decimal ("5.5"). No currency
/// sign or thousands separator, whatever the locale.
std::string PetsCsv(std::span<const TPet> pets);

/// The dollars of a price in cents, as the price column writes them: 150 gives "1.50".
std::string CsvPrice(std::int16_t cents);
/// The percent of a rate in tenths, as the tax_rate column writes it: 55 gives "5.5".
std::string CsvTaxRate(std::int16_t tenths);

} // namespace furwatch
