#pragma once
// The pet table: 200 slots numbered 1 to 200, of which 1..PetCount form the list.

#include "datetime.h"
#include "fileio.h"
#include "filestamp.h"
#include "filesystem.h"
#include "pet.h"
#include "settings.h"
#include "statustexts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace furwatch {

inline constexpr int MaxPets = 200;

/// Slots 1..200. A slot gets its storage when first used and keeps it for the whole run,
/// so an entry left above PetCount is reused when the list grows again.
class TPets {
public:
    /// True when slot i (1..200) owns an entry.
    bool Owns(int i) const;
    /// The entry of slot i; the slot must own one.
    TPet& operator[](int i);
    const TPet& operator[](int i) const;
    /// Gives slot i storage if it has none; throws EOutOfMemory when none can be had.
    TPet& Give(int i);

private:
    std::array<std::unique_ptr<TPet>, MaxPets> Slots;
};

/// The program's whole state: the list and the settings. The window's list document owns
/// one, and furwatch-cli makes one for each command; core computations take it as input.
struct TState {
    TPets Pets;
    std::int16_t PetCount = 0;
    bool Modified = false;
    TSettings Settings{};
    /// The list file as this program last read or wrote it (LoadPets, SavePets), under the
    /// name it had then; none before the first.
    std::optional<TFileStamp> ListFile{};
    /// What the grid's status column shows; it follows the table when the grid is refilled.
    TStatusTexts StatusTexts{};
};

/// Entries 1..PetCount, in order.
std::vector<TPet> ListEntries(const TState& state);

/// Entries 1..n become `pets` (n at most MaxPets) and PetCount n; slots above n keep what
/// they hold. Storage comes first: when a slot gets none (EOutOfMemory) the list is as it was,
/// since every new slot lies above PetCount. Changes neither Modified nor the settings.
void SetListEntries(TState& state, std::vector<TPet> pets);

/// Gives slot i (1 <= i <= MaxPets; slot i-1 owns an entry when i > 1) the values of a new
/// entry. Slot 1 takes its birth date from `clock`. Changes neither PetCount nor Modified.
void NewPet(TState& state, int i, TClock& clock);

/// Takes entry i (1 <= i <= PetCount) out of the list: the entries after it move up one
/// slot in their order, as values, so every slot keeps its storage, each with its status
/// text; PetCount goes down by one. Changes nothing else.
void RemovePet(TState& state, int i);

/// Puts `pet` into the list as entry i (1 <= i <= PetCount + 1 <= MaxPets), its row showing
/// `shown`: the entries from i on move down one slot in their order with their status texts;
/// PetCount goes up by one. Throws EOutOfMemory with the list unchanged when the new last
/// slot can get no storage. Changes nothing else.
void InsertPet(TState& state, int i, const TPet& pet, std::optional<TPetStatus> shown = {});

/// Reads the list file at `path` (at most 200 records, never more of the file) and only then
/// replaces entries 1..n and PetCount, and ListFile with the stamp of the file read. Throws
/// EInOutError and changes nothing on failure. Changes neither FileName nor Modified.
void LoadPets(TState& state, const std::string& path, TFileSystem& fs);

/// Entries 1..PetCount as the bytes of a list file. Throws std::bad_alloc.
std::vector<std::uint8_t> EncodeList(const TState& state);

/// Writes entries 1..PetCount to Settings.FileName safely, stamps ListFile with the file
/// written and clears Modified. Throws EInOutError and keeps Modified (and ListFile) on
/// failure. With TExisting::Keep it makes only a new file (see WriteFileSafely).
void SavePets(TState& state, TFileSystem& fs, TExisting existing = TExisting::Replace);

/// True when saving would overwrite a list file that another program has changed since this
/// one last read or wrote it: ListFile has the name in Settings.FileName, and that name now
/// leads to another file, or to one of another size, modification or change time (see
/// TFileStamp::ChangedOnDisk). False for a name with no earlier state here (one just chosen,
/// or "Untitled") and for a file that is gone.
bool ListFileChanged(const TState& state, TFileSystem& fs);

} // namespace furwatch
