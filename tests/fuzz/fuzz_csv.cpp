// The CSV reader on any bytes: a fault names where it is; what reads, writes back as CSV
// that reads again to the same entries.

#include "core/cp1252.h"
#include "core/csverror.h"
#include "core/petcsvcolumns.h"
#include "core/petcsvreader.h"
#include "core/petcsvwriter.h"
#include "fuzzcheck.h"

#include <string>
#include <string_view>
#include <vector>

using namespace furwatch;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<TPet> pets;
    try {
        // An empty input is a valid case too: it becomes an empty text, not an error of the
        // harness.
        pets = ReadPetsCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ECsvError& error) {
        // Refusing arbitrary bytes is a pass, so the run ends here; only a fault that lacks its
        // place or its reason is a failure.
        Require(error.Line >= 1 && !error.Column.empty() && !error.Reason.empty(),
                "a fault names its line, column and reason");
        return 0;
    }
    Require(pets.size() <= MaxPetCsvRows, "at most 200 records read");
    for (const TPet& pet : pets)
        Require(pet.Name.size() <= MaxShortText && pet.Source.size() <= MaxShortText,
                "a text read fits a short text");
    const std::string written = PetsCsv(pets);
    std::vector<TPet> again;
    try {
        again = ReadPetsCsv(written);
    } catch (const ECsvError&) {
        // This text came from PetsCsv itself, so unlike the first read a refusal here is a
        // failure.
        Require(false, "what export writes always imports");
    }
    Require(again.size() == pets.size(), "the round trip keeps every entry");
    // Compares the two written texts, not the entries, so a difference that PetsCsv does not write
    // goes unnoticed.
    Require(PetsCsv(again) == written, "the round trip keeps every value");
    return 0;
}
