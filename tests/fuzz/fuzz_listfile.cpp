// The list loader on any bytes: a failed load changes nothing; a successful one keeps every
// meaningful byte of the first 200 records, and saving and loading again keeps them too.
// The files live in memory, so a run makes no system call on a file.

#include "core/error.h"
#include "core/pettable.h"
#include "fuzzcheck.h"
#include "memoryfilesystem.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

using namespace furwatch;
using fuzz::Require;

namespace {

constexpr std::size_t FullList = static_cast<std::size_t>(MaxPets) * PetRecordSize;
constexpr const char* ListPath = "/fuzz/list.pet";
constexpr const char* SavedPath = "/fuzz/saved.pet";
constexpr const char* LeftoverPath = "/fuzz/.furwatch-k1lled00.tmp"; // a killed save's
constexpr unsigned OldMode = 0604;

// Three entries in the list and two more left above it from a longer one.
void Fill(TState& state) {
    for (int i = 1; i <= 5; ++i) {
        TPet& pet = state.Pets.Give(i);
        pet.Name = "Before " + std::to_string(i);
        pet.Source = "Kennel";
        pet.Status = static_cast<TPetStatus>(i);
        pet.BirthDate = 730120.25 + i;
        pet.Actual = static_cast<std::int16_t>(i);
        pet.Calc = static_cast<std::int16_t>(-i);
        pet.Price = static_cast<std::int16_t>(100 * i);
        pet.TaxRate = 55;
    }
    state.PetCount = 3;
    state.Modified = true;
    state.Settings.FileName = "/the/list/file.pet";
}

struct TSnapshot {
    std::vector<std::pair<int, TPetRecord>> Owned; ///< every slot that owns an entry, in order
    std::int16_t PetCount;
    bool Modified;
    TSettings Settings;
    bool operator==(const TSnapshot&) const = default;
};

TSnapshot Snap(const TState& state) {
    TSnapshot snapshot{{}, state.PetCount, state.Modified, state.Settings};
    for (int i = 1; i <= MaxPets; ++i)
        if (state.Pets.Owns(i))
            snapshot.Owned.emplace_back(i, EncodePet(state.Pets[i]));
    return snapshot;
}

// Equal in every byte that carries meaning: texts up to their length, all other fields.
bool SameMeaning(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const auto sameText = [&](std::size_t at) {
        return a[at] == b[at] && std::memcmp(&a[at + 1], &b[at + 1], a[at]) == 0;
    };
    return sameText(0) && sameText(256) && std::memcmp(&a[512], &b[512], PetRecordSize - 512) == 0;
}

// Equal in every field, the birth date bit for bit (a NaN read is kept as it is).
bool SamePet(const TPet& a, const TPet& b) {
    return a.Name == b.Name && a.Source == b.Source && a.Status == b.Status &&
           std::memcmp(&a.BirthDate, &b.BirthDate, sizeof a.BirthDate) == 0 &&
           a.Actual == b.Actual && a.Calc == b.Calc && a.Price == b.Price && a.TaxRate == b.TaxRate;
}

template <typename T> std::span<T, PetRecordSize> Record(std::span<T> bytes, int k) {
    return bytes.subspan(static_cast<std::size_t>(k - 1) * PetRecordSize)
        .template first<PetRecordSize>();
}

// The records the saver is to write, kept between runs so that a run allocates none.
std::vector<std::uint8_t>& Encoded() {
    static std::vector<std::uint8_t> bytes(FullList);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // Half the saves replace a file (of no whole number of records), half make a new one.
    const bool replace = size % 2 != 0;
    fuzz::TMemoryFileSystem fs;
    fs.AddFolder("/fuzz");
    fs.Put(ListPath, input);
    if (replace)
        fs.Put(SavedPath, std::vector<std::uint8_t>(2 * PetRecordSize + 7, 0xEE), OldMode);
    fs.Put(LeftoverPath, input.first(std::min<std::size_t>(size, 100)));
    const std::size_t files = fs.FileCount();
    TState state;
    Fill(state);
    const TSnapshot before = Snap(state);
    try {
        LoadPets(state, ListPath, fs);
    } catch (const EInOutError& error) {
        Require(std::strlen(error.what()) <= 255, "a message fits a short text");
        Require(std::strcmp(error.what(), "Read beyond end of file") == 0,
                "only a cut record fails a readable file");
        Require(size < FullList && size % PetRecordSize != 0, "whole records always load");
        Require(Snap(state) == before, "a failed load changes nothing");
        Require(fs.OpenCount() == 0, "a failed load closes its file");
        return 0;
    }
    Require(fs.OpenCount() == 0, "a load closes its file");
    Require(size >= FullList || size % PetRecordSize == 0, "a cut record never loads");
    const int count = static_cast<int>(std::min(size, FullList) / PetRecordSize);
    Require(state.PetCount == count, "the count follows the file's length, 200 at most");
    Require(state.Modified == before.Modified && state.Settings == before.Settings,
            "loading changes neither Modified nor the settings");
    const std::span<std::uint8_t> encoded =
        std::span(Encoded()).first(static_cast<std::size_t>(count) * PetRecordSize);
    for (int k = 1; k <= count; ++k) {
        Require(state.Pets.Owns(k), "an entry keeps its record");
        EncodePet(state.Pets[k], Record(encoded, k));
        Require(SameMeaning(Record(encoded, k), Record(input, k)), "an entry keeps its record");
    }
    for (const auto& [slot, record] : before.Owned)
        Require(slot <= count || (state.Pets.Owns(slot) && EncodePet(state.Pets[slot]) == record),
                "slots above the list stay as they were");
    std::size_t owned = 0;
    for (int i = 1; i <= MaxPets; ++i)
        owned += state.Pets.Owns(i) ? 1 : 0;
    Require(owned == std::max<std::size_t>(before.Owned.size(), count),
            "a load gives storage only to the slots it fills");

    state.Settings.FileName = SavedPath;
    SavePets(state, fs);
    Require(!state.Modified, "a save clears Modified");
    Require(!ListFileChanged(state, fs), "a save stamps the file it wrote");
    Require(fs.OpenCount() == 0 && fs.FileCount() == files - 1 + (replace ? 0 : 1) &&
                !fs.Content(LeftoverPath),
            "a save leaves no file open and no temporary file behind, a killed save's neither");
    Require(fs.Mode(SavedPath) == (replace ? OldMode : 0644),
            "a save keeps the mode of the file it replaces");
    const std::vector<std::uint8_t>& saved = *fs.Content(SavedPath);
    Require(saved.size() == encoded.size(), "a save writes whole records only");
    Require(std::ranges::equal(saved, encoded), "a save writes every record as it is encoded");

    TState again;
    LoadPets(again, SavedPath, fs);
    Require(again.PetCount == count, "a saved list loads whole");
    for (int k = 1; k <= count; ++k)
        Require(SamePet(again.Pets[k], state.Pets[k]), "a saved list loads as it was");
    return 0;
}
