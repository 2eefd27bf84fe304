/*
 * Keeps the pet table: the storage of its slots, the ways between table, vector and list file, and
 * changes to single entries. Slots count from 1 but the arrays beneath from 0, hence the k - 1 in
 * many places. Loading runs through DecodePet and SetListEntries, saving through EncodeList and
 * WriteFileSafely; both get their memory and data before they replace anything, and both leave a
 * stamp in ListFile, which ListFileChanged later holds against the disk.
 */
#include "core/pettable.h"

#include "core/assertion.h"
#include "core/error.h"
#include "core/fileio.h"

#include <vector>

#include <array>
#include <cerrno>
#include <new>
#include <string>
#include <utility>

namespace furwatch {

namespace {

std::size_t SlotIndex(int i) {
    FURWATCH_ASSERT(i >= 1 && i <= MaxPets, "pet slot outside 1..200");
    return static_cast<std::size_t>(i - 1);
}

} // namespace

// Accepts any number and answers false outside 1..200, where operator[] would fail its assertion.
bool TPets::Owns(int i) const {
    return i >= 1 && i <= MaxPets && Slots[static_cast<std::size_t>(i - 1)] != nullptr;
}

TPet& TPets::operator[](int i) {
    // Borrows the checks of the const overload; casting const away is valid because this object is
    // not const.
    return const_cast<TPet&>(std::as_const(*this)[i]);
}

const TPet& TPets::operator[](int i) const {
    const auto& slot = Slots[SlotIndex(i)];
    FURWATCH_ASSERT(slot != nullptr, "pet slot has no entry");
    return *slot;
}

TPet& TPets::Give(int i) {
    auto& slot = Slots[SlotIndex(i)];
    // A slot that already owns an entry returns it with its old values, so the caller has to
    // overwrite whatever must not linger.
    if (!slot) {
        try {
            slot = std::make_unique<TPet>();
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
    }
    return *slot;
}

std::vector<TPet> ListEntries(const TState& state) {
    std::vector<TPet> pets;
    pets.reserve(static_cast<std::size_t>(state.PetCount));
    for (int k = 1; k <= state.PetCount; ++k)
        pets.push_back(state.Pets[k]);
    return pets;
}

void SetListEntries(TState& state, std::vector<TPet> pets) {
    FURWATCH_ASSERT(pets.size() <= static_cast<std::size_t>(MaxPets), "more than 200 entries");
    const int count = static_cast<int>(pets.size());
    for (int k = 1; k <= count; ++k)
        state.Pets.Give(k);
    // Runs only once every slot has storage; moving the entries in needs no further slot.
    for (int k = 1; k <= count; ++k)
        state.Pets[k] = std::move(pets[static_cast<std::size_t>(k - 1)]);
    state.PetCount = static_cast<std::int16_t>(count);
}

void NewPet(TState& state, int i, TClock& clock) {
    FURWATCH_ASSERT(i == 1 || state.Pets.Owns(i - 1), "NewPet needs an entry in the slot before");
    // The slot may be a reused one that still holds an earlier entry, so the lines below set all
    // eight fields, whichever branch is taken.
    TPet& pet = state.Pets.Give(i);
    pet.Name = "New";
    pet.Actual = 1;
    pet.Calc = 1;
    if (i == 1) {
        pet.BirthDate = clock.Now();
        pet.Source = "Wuffle's Pets";
        pet.Status = psAlive;
        pet.Price = 150;
        pet.TaxRate = 55;
    } else {
        // Everything but the name and the two quantities carries over from the entry before.
        const TPet& before = state.Pets[i - 1];
        pet.BirthDate = before.BirthDate;
        pet.Source = before.Source;
        pet.Status = before.Status;
        pet.Price = before.Price;
        pet.TaxRate = before.TaxRate;
    }
}

void LoadPets(TState& state, const std::string& path, TFileSystem& fs) {
    constexpr std::size_t Limit = static_cast<std::size_t>(MaxPets) * PetRecordSize;
    // A few records at a time: the whole file would take fresh memory for every 4 KiB of it,
    // which costs a short command run more than its own work.
    std::array<std::uint8_t, 8 * PetRecordSize> buffer;
    std::optional<TFileStamp> stamp;
    std::size_t read = 0;
    std::vector<TPet> loaded;
    try {
        // Room for the longest list at once, so that the entries need not be moved as the vector
        // grows.
        loaded.reserve(MaxPets);
        // Every piece but the last holds whole records.
        const auto decode = [&read, &loaded](std::span<const std::uint8_t> piece) {
            // Counts the bytes of an incomplete record too, which the loop leaves undecoded. A
            // file of 1,100 bytes yields two records (1,058 bytes), and the 42 left over make the
            // remainder check below fail.
            read += piece.size();
            for (std::size_t at = 0; at + PetRecordSize <= piece.size(); at += PetRecordSize)
                loaded.push_back(DecodePet(piece.subspan(at).first<PetRecordSize>()));
        };
        ReadFilePieces(path, Limit, buffer, decode, stamp, fs);
    } catch (const std::bad_alloc&) {
        // Lack of memory is reported as an error of this file, so the caller meets the same kind
        // of failure as for a read error.
        ThrowFileError(ENOMEM, path, fs);
    }
    // A file cut short inside the first 200 records; anything past them is never read.
    if (read % PetRecordSize != 0)
        ThrowFileError(ReadBeyondEndError, path, fs);
    // Until here only locals have changed. This call can still fail for want of storage, so the
    // stamp is set after it; otherwise the old list would carry the new file's stamp.
    SetListEntries(state, std::move(loaded));
    state.ListFile = std::move(stamp);
}

void RemovePet(TState& state, int i) {
    FURWATCH_ASSERT(i >= 1 && i <= state.PetCount, "RemovePet outside the list");
    // Runs upwards so that each entry is copied before it is overwritten. With i = 2 of 4 entries,
    // 3 goes to 2 and 4 to 3; slot 4 keeps a stale copy above the new PetCount of 3.
    for (int k = i; k < state.PetCount; ++k)
        state.Pets[k] = state.Pets[k + 1];
    --state.PetCount;
    state.StatusTexts.Remove(i);
}

void InsertPet(TState& state, int i, const TPet& pet, std::optional<TPetStatus> shown) {
    FURWATCH_ASSERT(i >= 1 && i <= state.PetCount + 1 && state.PetCount < MaxPets,
                    "InsertPet outside the list");
    state.Pets.Give(state.PetCount + 1);
    // Runs downwards, as running upwards would spread entry i over all later slots. With i = 2 of
    // 3 entries, 3 goes to 4, then 2 to 3, and slot 2 is free. `pet` must not refer to a slot
    // after i, since these copies overwrite it before it is read.
    for (int k = state.PetCount; k >= i; --k)
        state.Pets[k + 1] = state.Pets[k];
    state.Pets[i] = pet;
    ++state.PetCount;
    state.StatusTexts.Insert(i, shown);
}

std::vector<std::uint8_t> EncodeList(const TState& state) {
    FURWATCH_ASSERT(state.PetCount >= 0 && state.PetCount <= MaxPets, "PetCount outside 0..200");
    // Sized in advance so that entry k starts at (k - 1) * 529: the third at byte 1,058. An empty
    // list gives no bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.PetCount) * PetRecordSize);
    for (int k = 1; k <= state.PetCount; ++k)
        EncodePet(state.Pets[k], std::span<std::uint8_t, PetRecordSize>(
                                     bytes.data() + static_cast<std::size_t>(k - 1) * PetRecordSize,
                                     PetRecordSize));
    return bytes;
}

void SavePets(TState& state, TFileSystem& fs, TExisting existing) {
    std::vector<std::uint8_t> bytes;
    try {
        // Encoding is complete before the write begins, so running out of memory here leaves the
        // file on disk untouched.
        bytes = EncodeList(state);
    } catch (const std::bad_alloc&) {
        ThrowFileError(ENOMEM, state.Settings.FileName, fs);
    }
    state.ListFile = WriteFileSafely(state.Settings.FileName, bytes, fs, existing);
    state.Modified = false;
}

bool ListFileChanged(const TState& state, TFileSystem& fs) {
    // The order matters: Path() needs a stamp to exist, and the disk is asked only when the stamp
    // belongs to the current name. After the user picks another name, the old file's stamp says
    // nothing about the new one.
    return state.ListFile && state.ListFile->Path() == state.Settings.FileName &&
           state.ListFile->ChangedOnDisk(fs);
}

} // namespace furwatch
