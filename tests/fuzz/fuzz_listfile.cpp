// The list loader on any bytes: a failed load changes nothing; a successful one keeps every
// meaningful byte of the first 200 records, and saving and loading again keeps them too.

#include "core/error.h"
#include "core/pettable.h"
#include "fuzzfiles.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

using namespace furwatch;
using fuzz::Require;

namespace {

constexpr std::size_t FullList = static_cast<std::size_t>(MaxPets) * PetRecordSize;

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
    /// The record of slot i, or nothing when the slot owns no entry.
    const TPetRecord* Slot(int i) const {
        const auto at =
            std::lower_bound(Owned.begin(), Owned.end(), i,
                             [](const auto& owned, int slot) { return owned.first < slot; });
        return at != Owned.end() && at->first == i ? &at->second : nullptr;
    }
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

std::span<const std::uint8_t> Record(std::span<const std::uint8_t> bytes, int k) {
    return bytes.subspan(static_cast<std::size_t>(k - 1) * PetRecordSize, PetRecordSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const std::string path = fuzz::PutFile("list.pet", input);
    TState state;
    Fill(state);
    const TSnapshot before = Snap(state);
    try {
        LoadPets(state, path);
    } catch (const EInOutError& error) {
        Require(std::strlen(error.what()) <= 255, "a message fits a short text");
        Require(std::strcmp(error.what(), "Read beyond end of file") == 0,
                "only a cut record fails a readable file");
        Require(size < FullList && size % PetRecordSize != 0, "whole records always load");
        Require(Snap(state) == before, "a failed load changes nothing");
        return 0;
    }
    Require(size >= FullList || size % PetRecordSize == 0, "a cut record never loads");
    const int count = static_cast<int>(std::min(size, FullList) / PetRecordSize);
    Require(state.PetCount == count, "the count follows the file's length, 200 at most");
    const TSnapshot after = Snap(state);
    Require(after.Modified == before.Modified && after.Settings == before.Settings,
            "loading changes neither Modified nor the settings");
    for (int k = 1; k <= count; ++k)
        Require(after.Slot(k) && SameMeaning(*after.Slot(k), Record(input, k)),
                "an entry keeps its record");
    for (const auto& [slot, record] : before.Owned)
        Require(slot <= count || (after.Slot(slot) && *after.Slot(slot) == record),
                "slots above the list stay as they were");
    Require(after.Owned.size() == std::max<std::size_t>(before.Owned.size(), count),
            "a load gives storage only to the slots it fills");

    state.Settings.FileName = fuzz::FuzzPath("saved.pet");
    SavePets(state);
    Require(!state.Modified, "a save clears Modified");
    const std::vector<std::uint8_t> saved = fuzz::GetFile("saved.pet");
    Require(saved.size() == static_cast<std::size_t>(count) * PetRecordSize,
            "a save writes whole records only");
    for (int k = 1; k <= count; ++k)
        Require(SameMeaning(Record(saved, k), Record(input, k)), "a save keeps every record");

    TState again;
    LoadPets(again, state.Settings.FileName);
    Require(again.PetCount == count, "a saved list loads whole");
    for (int k = 1; k <= count; ++k)
        Require(EncodePet(again.Pets[k]) == EncodePet(state.Pets[k]),
                "a saved list loads as it was");
    return 0;
}
