#pragma once
// Reads the list's CSV form back, checking every value.

#include "pet.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace furwatch {

/// The entries of a CSV text in PetsCsv's form: a header line naming each column once, in
/// any order; an optional UTF-8 byte order mark; CRLF or LF line ends; RFC 4180 quoting.
/// Texts must be UTF-8 that Windows-1252 can hold in at most 255 bytes; status one of the
/// three words or 0 to 255; birth either form of BirthText; quantities whole numbers; price
/// "-", digits and at most two decimals; tax rate "-", digits and at most one decimal; every
/// number within signed 16 bits (price in cents, rate in tenths); every record with the
/// header's number of fields; at most 200 records. Throws ECsvError for the first fault.
std::vector<TPet> ReadPetsCsv(std::string_view bytes);

/// Runs ReadPetsCsv on any bytes and checks what it gives, for a fuzzer
/// (LLVMFuzzerTestOneInput can forward to it). Returns 0; a fault aborts.
int FuzzPetCsvReader(const std::uint8_t* data, std::size_t size);

} // namespace furwatch
