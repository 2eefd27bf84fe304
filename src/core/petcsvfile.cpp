/*
 * Connects the CSV reader and writer to the file system and turns a fault's line, column and
 * reason into one message. Reading goes from path to bytes to PetsFromCsv, so text from a file
 * meets the same size limit and messages as text handed over directly; writing builds the whole
 * text in memory before the file is touched.
 */
#include "core/petcsvfile.h"

#include "core/fileio.h"
#include "core/petcsvreader.h"
#include "core/petcsvwriter.h"

#include <cstdint>

namespace furwatch {

std::string CsvFaultText(const std::string& source, const ECsvError& fault) {
    return source + ":" + std::to_string(fault.Line) + ": " + fault.what();
}

std::vector<TPet> PetsFromCsv(std::string_view csv, const std::string& source) {
    if (csv.size() > MaxCsvBytes)
        throw Exception(source + ": larger than 16 MiB, more than a list's CSV can be");
    try {
        return ReadPetsCsv(csv);
    } catch (const ECsvError& e) {
        throw Exception(CsvFaultText(source, e));
    }
}

std::vector<TPet> ReadPetsCsvFile(const std::string& path, const std::string& source,
                                  TFileSystem& fs) {
    // One byte past the limit tells a file that is too large from one that just fits.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path, MaxCsvBytes + 1, fs);
    // The text is a view into `bytes`, not a copy, so `bytes` has to outlive the call.
    return PetsFromCsv({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, source);
}

void WritePetsCsvFile(const TState& state, const std::string& path, TFileSystem& fs) {
    const std::string csv = PetsCsv(ListEntries(state));
    WriteFileSafely(path, {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()}, fs);
}

} // namespace furwatch
