#pragma once
// The list's CSV form as a file: reading it into a table and writing a table to it.

#include "core/csverror.h"
#include "core/filesystem.h"
#include "core/pet.h"
#include "core/pettable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace furwatch {

/// The largest CSV an import reads; a whole list's CSV is far smaller.
inline constexpr std::size_t MaxCsvBytes = 16 * 1024 * 1024;

/// "SOURCE:LINE: COLUMN: REASON": where the first fault of the CSV read from `source` is.
std::string CsvFaultText(const std::string& source, const ECsvError& fault);

/// The entries of the CSV text `csv`, read from `source`, as ReadPetsCsv reads them. Throws
/// Exception with CsvFaultText for its first fault, or "SOURCE: larger than 16 MiB, more
/// than a list's CSV can be" for a text longer than MaxCsvBytes.
std::vector<TPet> PetsFromCsv(std::string_view csv, const std::string& source);

/// PetsFromCsv of the file `path` (read as ReadFileBytes reads, at most one byte past
/// MaxCsvBytes), its faults naming `source`. Throws EInOutError for a file that cannot be
/// read.
std::vector<TPet> ReadPetsCsvFile(const std::string& path, const std::string& source,
                                  TFileSystem& fs);

/// Writes PetsCsv of entries 1..PetCount to `path` with WriteFileSafely. Throws EInOutError.
void WritePetsCsvFile(const TState& state, const std::string& path, TFileSystem& fs);

} // namespace furwatch
