/*
 * Exercises the pet table from single slots up to whole list files, using real files in a
 * temporary folder and forced failures of memory and disk. Helpers build numbered sample entries
 * and encode them into list files, so a test can predict a record from its number alone. Failure
 * tests take a snapshot of the state, provoke an error and compare again, while the outcome
 * helpers turn a result or an exception into text. The switch for allocation failures clears
 * itself once it has fired, so it is set right before the call it should hit.
 */
#include "core/pettable.h"

#include "core/error.h"
#include "core/fileio.h"
#include "support/failallocation.h"
#include "support/failingfilesystem.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace furwatch {
namespace {

using test::FailAllocationOfSize;
using test::TTempDir;

// Makes an entry whose fields all follow from k, so tests can compare a slot with SamplePet(k).
// Price sets the limit on k: 300 gives 30000, but from 328 on 100 * k exceeds the 16-bit maximum
// of 32767 and the cast would change it.
TPet SamplePet(int k) {
    TPet pet;
    pet.Name = "Pet " + std::to_string(k);
    pet.Source = "Source " + std::to_string(k);
    pet.Status = static_cast<TPetStatus>(k % 3);
    pet.BirthDate = 730120.5 + k;
    pet.Actual = static_cast<std::int16_t>(k);
    pet.Calc = static_cast<std::int16_t>(-k);
    pet.Price = static_cast<std::int16_t>(100 * k);
    pet.TaxRate = static_cast<std::int16_t>(k % 100);
    return pet;
}

// Encodes entries 1 to records back to back, since a list file has no header or separators. The
// extra bytes act as the start of a further, incomplete record: at 529 bytes per record,
// ListFile(1, 471) is 1000 bytes long.
std::vector<std::uint8_t> ListFile(int records, std::size_t extraBytes = 0) {
    std::vector<std::uint8_t> bytes;
    for (int k = 1; k <= records; ++k) {
        const TPetRecord record = EncodePet(SamplePet(k));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.insert(bytes.end(), extraBytes, 0x5A);
    return bytes;
}

/// The bytes of a list file that carry meaning: texts up to their length and the fields.
std::vector<std::uint8_t> Meaningful(const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> kept;
    for (std::size_t at = 0; at + PetRecordSize <= file.size(); at += PetRecordSize) {
        // Each text takes 256 bytes, a length byte and up to 255 characters, so the name starts at
        // 0, the source at 256 and the fields at 512. Adding 1 keeps the length byte itself: "Pet
        // 1" contributes 6 bytes. The rest is dropped because saving writes zeros there, whatever
        // the loaded file held.
        for (const std::size_t text : {std::size_t{0}, std::size_t{256}})
            kept.insert(kept.end(), file.begin() + at + text,
                        file.begin() + at + text + 1 + file[at + text]);
        kept.insert(kept.end(), file.begin() + at + 512, file.begin() + at + PetRecordSize);
    }
    return kept;
}

/// Everything LoadPets must leave alone when it fails.
struct TSnapshot {
    std::int16_t PetCount;
    bool Modified;
    std::string FileName;
    std::vector<TPetRecord> Entries;
    // The address of each slot's entry, or null for a slot without storage. A failed load that
    // merely allocated a further slot would therefore show up as a difference.
    std::vector<const TPet*> Storage;
    std::optional<TFileStamp> ListFile;
    friend bool operator==(const TSnapshot&, const TSnapshot&) = default;
};

TSnapshot Snapshot(const TState& state) {
    TSnapshot shot{state.PetCount, state.Modified, state.Settings.FileName, {}, {}, state.ListFile};
    for (int k = 1; k <= state.PetCount; ++k)
        shot.Entries.push_back(EncodePet(state.Pets[k]));
    for (int k = 1; k <= MaxPets; ++k)
        shot.Storage.push_back(state.Pets.Owns(k) ? &state.Pets[k] : nullptr);
    return shot;
}

/// A table of two entries with unsaved changes.
void FillTwo(TState& state) {
    state.Pets.Give(1) = SamplePet(91);
    state.Pets.Give(2) = SamplePet(92);
    state.PetCount = 2;
    state.Modified = true;
    state.Settings.FileName = "/somewhere/list.pet";
}

std::string LoadOutcome(TState& state, const std::string& path) {
    try {
        LoadPets(state, path, HostFileSystem());
        return "loaded " + std::to_string(state.PetCount);
    } catch (const Exception& error) {
        return error.what();
    }
}

std::string SaveOutcome(TState& state, TFileSystem& fs = HostFileSystem()) {
    try {
        SavePets(state, fs);
        return "saved";
    } catch (const Exception& error) {
        return error.what();
    }
}

// ---------------------------------------------------------------------------------------------
// Slots

TEST(TPets, SlotsStartEmptyAndKeepTheStorageTheyAreGiven) {
    TPets pets;
    // The range runs one past the table at each end: Owns answers false for 0 and 201, while Give
    // ends the program there.
    for (int k = 0; k <= MaxPets + 1; ++k)
        EXPECT_FALSE(pets.Owns(k)) << k;
    TPet& first = pets.Give(1);
    first.Name = "Kept";
    EXPECT_TRUE(pets.Owns(1));
    EXPECT_EQ(&pets.Give(1), &first);
    EXPECT_EQ(&pets[1], &first);
    EXPECT_EQ(pets[1].Name, "Kept");
    pets.Give(MaxPets);
    EXPECT_TRUE(pets.Owns(MaxPets));
    EXPECT_FALSE(pets.Owns(2));
}

// Removing and inserting move the entries after the place by value: each slot keeps its
// storage, and an insert undoes a removal of the same entry.
TEST(RemovePetAndInsertPet, MoveTheLaterEntriesAndKeepEachSlotsStorage) {
    TState state;
    for (int k = 1; k <= 4; ++k)
        state.Pets.Give(k) = SamplePet(k);
    state.PetCount = 4;
    const TPet* storage[5] = {nullptr, &state.Pets[1], &state.Pets[2], &state.Pets[3],
                              &state.Pets[4]};
    const auto names = [&state] {
        std::vector<std::string> shown;
        for (int k = 1; k <= state.PetCount; ++k)
            shown.push_back(state.Pets[k].Name);
        return shown;
    };

    // Entry 3's odd status byte keeps the word its row showed, which moves with it.
    state.StatusTexts.Follow(state.Pets, 4);
    state.Pets[3].Status = static_cast<TPetStatus>(7);
    // The first call saw status 0 for entry 3 (3 % 3), and this one sees 7. The text is read only
    // after both calls, so it is the word carried over from the first.
    state.StatusTexts.Follow(state.Pets, 4);
    const std::optional<std::string_view> third = state.StatusTexts.Text(3);
    RemovePet(state, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Pet 1", "Pet 3", "Pet 4"}));
    EXPECT_EQ(state.StatusTexts.Text(2), third);
    // Runs to 4 although only three entries remain: removal moves values down and leaves slot 4
    // its storage. Indexing a slot without storage would end the program.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(&state.Pets[k], storage[k]) << k;
    InsertPet(state, 2, SamplePet(2), psGone);
    EXPECT_EQ(names(), (std::vector<std::string>{"Pet 1", "Pet 2", "Pet 3", "Pet 4"}));
    EXPECT_EQ(state.StatusTexts.Text(2), "Gone");
    EXPECT_EQ(state.StatusTexts.Text(3), third);
    EXPECT_EQ(EncodePet(state.Pets[2]), EncodePet(SamplePet(2)));

    RemovePet(state, 4); // the last
    EXPECT_EQ(names(), (std::vector<std::string>{"Pet 1", "Pet 2", "Pet 3"}));
    InsertPet(state, 4, SamplePet(9)); // after the last
    EXPECT_EQ(names(), (std::vector<std::string>{"Pet 1", "Pet 2", "Pet 3", "Pet 9"}));
    for (int k = 4; k >= 1; --k)
        RemovePet(state, 1);
    EXPECT_EQ(state.PetCount, 0);
    EXPECT_TRUE(state.Pets.Owns(4));
}

// A wrong slot number is a programming error: the program ends with the reason, in every build.
TEST(TPetsDeathTest, EndsTheProgramOnSlotsOutsideTheTableAndSlotsWithoutStorage) {
    // The threadsafe style runs the test program afresh for each death check instead of going on
    // from a bare fork, which is slower but does not depend on what other threads hold. Each
    // statement dies in a child process, so pets and state stay usable here for the next check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TPets pets;
    const char* const outside = "programming error at .*pet slot outside 1\\.\\.200";
    EXPECT_DEATH(pets.Give(0), outside);
    EXPECT_DEATH(pets.Give(MaxPets + 1), outside);
    EXPECT_DEATH(pets[0], outside);
    EXPECT_DEATH(pets[5], "programming error at .*pet slot has no entry");
    TState state;
    TFixedClock clock(730120);
    EXPECT_DEATH(NewPet(state, 2, clock), "NewPet needs an entry in the slot before");
    state.PetCount = MaxPets + 1;
    EXPECT_DEATH(SavePets(state, HostFileSystem()), "PetCount outside 0\\.\\.200");
}

TEST(TPets, GiveReportsOutOfMemoryAndLeavesTheSlotEmpty) {
    TPets pets;
    // Makes the next allocation of this size fail. The switch clears itself when it fires, which
    // is why the second Give below succeeds.
    FailAllocationOfSize = sizeof(TPet);
    try {
        pets.Give(3);
        ADD_FAILURE() << "no failure";
    } catch (const EOutOfMemory& error) {
        EXPECT_STREQ(error.what(), "Out of memory");
    }
    EXPECT_FALSE(pets.Owns(3));
    EXPECT_NO_THROW(pets.Give(3));
}

// ---------------------------------------------------------------------------------------------
// The list as entries

TEST(ListEntries, GivesEntriesUpToPetCountAndSetListEntriesPutsThemBack) {
    TState state;
    SetListEntries(state, {SamplePet(1), SamplePet(2), SamplePet(3)});
    EXPECT_EQ(state.PetCount, 3);
    EXPECT_FALSE(state.Modified);
    SetListEntries(state, {SamplePet(7)});
    EXPECT_EQ(state.PetCount, 1);
    const std::vector<TPet> entries = ListEntries(state);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(SameRecord(entries[0], SamplePet(7)));
    // Slots above the list keep their entries, as NewPet relies on.
    EXPECT_TRUE(SameRecord(state.Pets[3], SamplePet(3)));
    SetListEntries(state, {});
    EXPECT_EQ(state.PetCount, 0);
    EXPECT_TRUE(ListEntries(state).empty());
}

TEST(SetListEntries, WantOfMemoryForASlotLeavesTheListAsItWas) {
    TState state;
    SetListEntries(state, {SamplePet(1)});
    const TSnapshot before = Snapshot(state);
    FailAllocationOfSize = sizeof(TPet); // slot 2 has no storage yet
    // Slot 1 already has storage, so writing entries while still allocating would replace its
    // entry with SamplePet(8) before slot 2 failed. The storage has to be obtained before the
    // first entry is touched.
    EXPECT_THROW(SetListEntries(state, {SamplePet(8), SamplePet(9)}), EOutOfMemory);
    EXPECT_EQ(FailAllocationOfSize, 0u);
    EXPECT_EQ(Snapshot(state), before);
}

// ---------------------------------------------------------------------------------------------
// NewPet

TEST(NewPet, FirstSlotTakesTheDefaultsAndTheClocksMoment) {
    TState state;
    state.Modified = true;
    test::TScriptedClock clock({730120.25});
    NewPet(state, 1, clock);
    const TPet& pet = state.Pets[1];
    EXPECT_EQ(pet.Name, "New");
    EXPECT_EQ(pet.Source, "Wuffle's Pets");
    EXPECT_EQ(pet.Status, psAlive);
    EXPECT_EQ(pet.BirthDate, 730120.25);
    EXPECT_EQ(pet.Actual, 1);
    EXPECT_EQ(pet.Calc, 1);
    EXPECT_EQ(pet.Price, 150);
    EXPECT_EQ(pet.TaxRate, 55);
    // The clock is read once, for the birth date. NewPet only prepares the slot: it neither counts
    // the entry in PetCount nor clears Modified.
    EXPECT_EQ(clock.Readings, 1);
    EXPECT_EQ(state.PetCount, 0);
    EXPECT_TRUE(state.Modified);
}

TEST(NewPet, LaterSlotRepeatsTheEntryBeforeAndReusesItsStorage) {
    TState state;
    TPet& before = state.Pets.Give(2);
    before = SamplePet(5);
    before.Source = "Farm \xE9t\xE9";
    before.Status = psDead;
    before.Price = 999;
    before.TaxRate = 80;
    TPet& leftOver = state.Pets.Give(3);
    leftOver = SamplePet(77);
    state.PetCount = 2;
    test::TScriptedClock clock({1.0});

    NewPet(state, 3, clock);
    EXPECT_EQ(&state.Pets[3], &leftOver);
    // Everything but Name, Actual and Calc comes from slot 2, the birth date included, so the
    // clock is not read. The entry left over in slot 3 is overwritten in place.
    TPet expected = before;
    expected.Name = "New";
    expected.Actual = 1;
    expected.Calc = 1;
    EXPECT_TRUE(SameRecord(state.Pets[3], expected));
    EXPECT_EQ(clock.Readings, 0);
    EXPECT_EQ(state.PetCount, 2);
}

TEST(NewPet, FailsForWantOfMemoryWithoutGivingTheSlot) {
    TState state;
    TFixedClock clock(730120.0);
    FailAllocationOfSize = sizeof(TPet);
    EXPECT_THROW(NewPet(state, 1, clock), EOutOfMemory);
    EXPECT_EQ(FailAllocationOfSize, 0u);
    EXPECT_FALSE(state.Pets.Owns(1));
}

// ---------------------------------------------------------------------------------------------
// LoadPets

struct TSizeCase {
    int Records;
    std::size_t ExtraBytes;
    const char* Outcome;
};

class LoadPetsSizeTest : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(LoadPetsSizeTest, LoadsWholeRecordsUpTo200AndRejectsAPartialOne) {
    TTempDir dir;
    const TSizeCase& c = GetParam();
    test::WriteAll(dir.File("list.pet"), ListFile(c.Records, c.ExtraBytes));
    TState state;
    FillTwo(state);
    const TSnapshot before = Snapshot(state);

    EXPECT_EQ(LoadOutcome(state, dir.File("list.pet")), c.Outcome);
    if (std::string(c.Outcome).starts_with("loaded")) {
        for (int k = 1; k <= state.PetCount; ++k)
            EXPECT_TRUE(SameRecord(state.Pets[k], SamplePet(k))) << k;
        // Success leaves Modified and FileName alone too. FillTwo set both, and a caller that
        // wants them to match the loaded file has to set them itself.
        EXPECT_TRUE(state.Modified);
        EXPECT_EQ(state.Settings.FileName, before.FileName);
    } else {
        EXPECT_EQ(Snapshot(state), before);
    }
}

// GoogleTest finds this function by argument-dependent lookup and uses it to describe a case.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const TSizeCase& c, std::ostream* out) {
    *out << c.Records << " records + " << c.ExtraBytes << " bytes";
}

// A record is 529 bytes, so 528 extra bytes are one short of a record. A partial record is an
// error only while the list has room: 199 records and 100 bytes fail, but after 200 records
// reading has stopped and the tail goes unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LoadPetsSizeTest,
    ::testing::Values(TSizeCase{0, 0, "loaded 0"}, TSizeCase{1, 0, "loaded 1"},
                      TSizeCase{3, 0, "loaded 3"}, TSizeCase{0, 100, "Read beyond end of file"},
                      TSizeCase{0, 528, "Read beyond end of file"},
                      TSizeCase{1, 1, "Read beyond end of file"},
                      TSizeCase{1, 471, "Read beyond end of file"},
                      TSizeCase{199, 100, "Read beyond end of file"},
                      TSizeCase{200, 0, "loaded 200"}, TSizeCase{201, 0, "loaded 200"},
                      TSizeCase{200, 100, "loaded 200"}, TSizeCase{300, 17, "loaded 200"}));

TEST(LoadPets, NeverReadsMoreThan200Records) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), ListFile(300));
    test::TFailingFileSystem counting;
    TState state;
    LoadPets(state, dir.File("list.pet"), counting);
    EXPECT_EQ(state.PetCount, 200);
    // The file holds 158700 bytes, but no more than 105800 may be asked for. PetCount alone would
    // not reveal a loader that reads the whole file and drops the surplus.
    EXPECT_LE(counting.AskedToRead, 200 * 529);
}

TEST(LoadPets, LoopsOverShortAndInterruptedReads) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), ListFile(3));
    test::TFailingFileSystem dribble;
    // Makes reads come back short or interrupted. A read that returns less than was asked for does
    // not mean the end of the file, so the loader has to go on until the record is full or a read
    // gives nothing.
    dribble.Dribble = true;
    TState state;
    LoadPets(state, dir.File("list.pet"), dribble);
    ASSERT_EQ(state.PetCount, 3);
    EXPECT_TRUE(SameRecord(state.Pets[3], SamplePet(3)));
}

TEST(LoadPets, AFailureChangesNothing) {
    TTempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    // Opening a FIFO for reading normally waits until someone opens it for writing, and here
    // nobody does. The loader has to turn it away without waiting, or the test would hang.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    test::WriteAll(dir.File("partial.pet"), ListFile(1, 471));
    // A missing file and a missing folder both make an open fail with ENOENT, yet they get
    // different messages, so the error number alone is not enough to choose one.
    const struct {
        std::string Path;
        const char* Message;
    } cases[] = {
        {dir.File("missing.pet"), "File not found"},
        {dir.File("gone/list.pet"), "Invalid filename"},
        {dir.File("folder"), "File access denied"},
        {dir.File("fifo"), "File access denied"},
        {dir.File("partial.pet"), "Read beyond end of file"},
        {"", "Invalid filename"},
    };
    test::WriteAll(dir.File("earlier.pet"), ListFile(2));
    for (const auto& c : cases) {
        TState state;
        // Gives the state the stamp of a real file, which a failed load must not replace. FillTwo
        // comes second because it overwrites the entries but not the stamp.
        LoadPets(state, dir.File("earlier.pet"), HostFileSystem());
        FillTwo(state);
        const TSnapshot before = Snapshot(state);
        EXPECT_EQ(LoadOutcome(state, c.Path), c.Message) << c.Path;
        EXPECT_EQ(Snapshot(state), before) << c.Path;
    }
}

TEST(LoadPets, WantOfMemoryForAnEntryLeavesTheListAsItWas) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), ListFile(3));
    TState state;
    state.Pets.Give(1) = SamplePet(91);
    state.PetCount = 1;
    const TPetRecord first = EncodePet(state.Pets[1]);
    // Built before the switch is set, so that work on the path cannot use up the forced failure.
    const std::string path = dir.File("list.pet");
    FailAllocationOfSize = sizeof(TPet); // slot 2 has no storage yet
    EXPECT_EQ(LoadOutcome(state, path), "Out of memory");
    EXPECT_EQ(FailAllocationOfSize, 0u);
    EXPECT_EQ(state.PetCount, 1);
    EXPECT_EQ(EncodePet(state.Pets[1]), first);
}

TEST(LoadPets, ReusesStorageAndLeavesLaterSlotsAlone) {
    TTempDir dir;
    test::WriteAll(dir.File("list.pet"), ListFile(2));
    TState state;
    for (int k = 1; k <= 4; ++k)
        state.Pets.Give(k) = SamplePet(50 + k);
    state.PetCount = 4;
    const TSnapshot before = Snapshot(state);

    LoadPets(state, dir.File("list.pet"), HostFileSystem());
    EXPECT_EQ(state.PetCount, 2);
    EXPECT_EQ(Snapshot(state).Storage, before.Storage);
    EXPECT_TRUE(SameRecord(state.Pets[1], SamplePet(1)));
    EXPECT_TRUE(SameRecord(state.Pets[4], SamplePet(54)));
}

// Odd values a foreign or damaged file may hold, in all three records.
std::vector<std::uint8_t> OddListFile() {
    std::vector<std::uint8_t> file = ListFile(3);
    // Writes the bits low byte first, as the file stores its numbers, whatever the byte order of
    // the machine.
    auto put64 = [&](std::size_t at, std::uint64_t bits) {
        for (int k = 0; k < 8; ++k)
            file[at + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    };
    for (std::size_t r = 0; r < 3; ++r) {
        const std::size_t at = r * PetRecordSize;
        for (std::size_t k = 20; k < 256; ++k) // garbage after the texts' lengths
            file[at + k] = file[at + 256 + k] = static_cast<std::uint8_t>(k);
    }
    file[512] = 7;
    // Loading and saving must carry the bits over unchanged. Arithmetic on a signalling NaN may
    // turn it into the quiet 7FF8000000000001, and the saved file would then differ.
    put64(513, 0x7FF0000000000001);     // signalling NaN
    file[521] = 0x00, file[522] = 0x80; // -32768
    file[PetRecordSize + 512] = 0xFF;
    put64(PetRecordSize + 513, 0xFFF8DEADBEEF0001); // negative NaN with a payload
    file[PetRecordSize + 525] = 0xFF, file[PetRecordSize + 526] = 0xFF; // price -1
    put64(2 * PetRecordSize + 513, std::bit_cast<std::uint64_t>(1e308));
    return file;
}

TEST(ListFile, ThreeRecordsLoadInOrderAndSaveBackInEveryMeaningfulByte) {
    TTempDir dir;
    const std::vector<std::uint8_t> original = OddListFile();
    test::WriteAll(dir.File("in.pet"), original);
    TState state;
    LoadPets(state, dir.File("in.pet"), HostFileSystem());
    ASSERT_EQ(state.PetCount, 3);
    EXPECT_EQ(state.Pets[1].Name, "Pet 1");
    EXPECT_EQ(state.Pets[3].Source, "Source 3");
    EXPECT_EQ(state.Pets[1].Status, 7);
    EXPECT_EQ(state.Pets[2].Status, 0xFF);
    EXPECT_EQ(state.Pets[1].Actual, std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(state.Pets[2].Price, -1);
    // Only this date can be compared as a number. Those of records 1 and 2 are NaN, which equals
    // nothing, not even itself, so they are checked through the bytes below.
    EXPECT_EQ(state.Pets[3].BirthDate, 1e308);

    state.Settings.FileName = dir.File("out.pet");
    state.Modified = true;
    SavePets(state, HostFileSystem());
    const std::vector<std::uint8_t> saved = test::ReadAll(dir.File("out.pet"));
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(Meaningful(saved), Meaningful(original));
    EXPECT_EQ(saved[20], 0); // bytes after a text are written as zeros
    EXPECT_FALSE(state.Modified);
}

TEST(ListFile, RandomBytesEitherLoadAndSaveBackOrFailCleanly) {
    TTempDir dir;
    // The fixed seed gives the same files in each run, so a failing round can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        // The first ten rounds give whole records, 0 to 4 of them. The others give 0 to 1586
        // bytes, which seldom divide evenly by 529.
        const std::size_t size =
            round < 10 ? PetRecordSize * (random() % 5) : random() % (3 * PetRecordSize);
        std::vector<std::uint8_t> file(size);
        for (auto& byte : file)
            byte = static_cast<std::uint8_t>(random());
        test::WriteAll(dir.File("in.pet"), file);
        TState state;
        FillTwo(state);
        const TSnapshot before = Snapshot(state);
        const std::string outcome = LoadOutcome(state, dir.File("in.pet"));
        // The size alone decides the outcome: a length byte may be anything from 0 to 255 and the
        // fields take any bit pattern, so random contents do not make a load fail.
        if (size % PetRecordSize != 0) {
            EXPECT_EQ(outcome, "Read beyond end of file") << size;
            EXPECT_EQ(Snapshot(state), before);
            continue;
        }
        ASSERT_EQ(outcome, "loaded " + std::to_string(size / PetRecordSize));
        state.Settings.FileName = dir.File("out.pet");
        SavePets(state, HostFileSystem());
        EXPECT_EQ(Meaningful(test::ReadAll(dir.File("out.pet"))), Meaningful(file)) << size;
    }
}

// ---------------------------------------------------------------------------------------------
// SavePets

TEST(SavePets, WritesEveryEntryOfTheListAndNothingElse) {
    TTempDir dir;
    test::WriteAll(dir.File("in.pet"), ListFile(201));
    TState state;
    LoadPets(state, dir.File("in.pet"), HostFileSystem());
    state.Settings.FileName = dir.File("out.pet");
    state.Modified = true;
    SavePets(state, HostFileSystem());
    EXPECT_EQ(test::ReadAll(dir.File("out.pet")), ListFile(200));
    EXPECT_FALSE(state.Modified);

    state.PetCount = 0; // the storage above stays, but is not part of the list
    SavePets(state, HostFileSystem());
    // An empty list is a file of zero bytes, which loads again as a list of none.
    EXPECT_TRUE(test::ReadAll(dir.File("out.pet")).empty());
}

TEST(SavePets, AFailedSaveKeepsModifiedAndTheEarlierFile) {
    TTempDir dir;
    TState state;
    FillTwo(state);
    state.Settings.FileName = dir.File("gone/list.pet");
    EXPECT_EQ(SaveOutcome(state), "Invalid filename");
    EXPECT_TRUE(state.Modified);

    test::WriteAll(dir.File("list.pet"), ListFile(3));
    state.Settings.FileName = dir.File("list.pet");
    test::TFailingFileSystem full;
    // No byte can be written, and the attempt reports a full disk. The earlier file survives only
    // if saving does not empty it before the new contents are complete.
    full.WriteBudget = 0;
    full.WriteError = ENOSPC;
    EXPECT_EQ(SaveOutcome(state, full), "Disk full");
    EXPECT_TRUE(state.Modified);
    EXPECT_EQ(test::ReadAll(dir.File("list.pet")), ListFile(3));
}

// ---------------------------------------------------------------------------------------------
// A list file changed by another program

TEST(ListFileChanged, OnlyForTheFileLastLoadedOrSavedWhenAnotherProgramChangedIt) {
    TTempDir dir;
    const std::string list = dir.File("list.pet");
    test::WriteAll(list, ListFile(2));
    TState state;
    EXPECT_FALSE(ListFileChanged(state, HostFileSystem())); // nothing read or written yet
    LoadPets(state, list, HostFileSystem());
    state.Settings.FileName = list;
    EXPECT_FALSE(ListFileChanged(state, HostFileSystem()));

    test::WriteAll(list, ListFile(3)); // another program
    EXPECT_TRUE(ListFileChanged(state, HostFileSystem()));
    state.Settings.FileName = dir.File("other.pet"); // a name with no earlier state
    test::WriteAll(state.Settings.FileName, ListFile(1));
    EXPECT_FALSE(ListFileChanged(state, HostFileSystem()));
    state.Settings.FileName = UntitledName;
    EXPECT_FALSE(ListFileChanged(state, HostFileSystem()));

    state.Settings.FileName = list;
    // Saving renews the stamp. Otherwise the change seen above would go on being reported although
    // the file now holds this list.
    SavePets(state, HostFileSystem()); // the file this program wrote is the one it knows now
    EXPECT_FALSE(ListFileChanged(state, HostFileSystem()));
    std::filesystem::remove(list); // a file that is gone is simply written
    EXPECT_FALSE(ListFileChanged(state, HostFileSystem()));
}

TEST(ListFileChanged, AFailedSaveKeepsTheStampItHad) {
    TTempDir dir;
    const std::string list = dir.File("list.pet");
    test::WriteAll(list, ListFile(2));
    TState state;
    LoadPets(state, list, HostFileSystem());
    state.Settings.FileName = list;
    const std::optional<TFileStamp> before = state.ListFile;
    test::TFailingFileSystem full;
    full.WriteBudget = 0;
    full.WriteError = ENOSPC;
    EXPECT_EQ(SaveOutcome(state, full), "Disk full");
    // The failed save left the list file as it was, so the stamp from loading still describes it.
    // Dropping the stamp would let later changes by another program go unnoticed, since without
    // one ListFileChanged answers false.
    EXPECT_EQ(state.ListFile, before);
    EXPECT_FALSE(ListFileChanged(state, HostFileSystem()));
}

} // namespace
} // namespace furwatch
