#pragma once
// Reads the list's CSV form back, checking every value.

#include "pet.h"

#include <string_view>
#include <vector>

namespace furwatch {

/// The entries of a CSV text in PetsCsv's form or as a spreadsheet saves it: a header line
/// naming each column once, in any order; fields apart by the first comma, semicolon or tab
/// of the header line; an optional UTF-8 byte order mark; CRLF or LF line ends; RFC 4180
/// quoting; blank lines and rows of empty fields skipped; every other record with the
/// header's number of fields; at most 200 of them. The values as StorePetCsvValue reads
/// them, a comma marking decimals where fields are not apart by commas. Throws ECsvError for
/// the first fault.
std::vector<TPet> ReadPetsCsv(std::string_view bytes);

} // namespace furwatch
