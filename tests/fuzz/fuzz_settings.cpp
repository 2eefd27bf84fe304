// The settings loader on any bytes: a failed load changes nothing; a successful one keeps
// the first 264 bytes' meaning, and saving and loading again keeps it too. The files live in
// memory, so a run makes no system call on a file.

#include "core/error.h"
#include "core/settings.h"
#include "fuzzcheck.h"
#include "memoryfilesystem.h"

#include <cstring>
#include <span>
#include <vector>

using namespace furwatch;
using fuzz::Require;

namespace {

constexpr const char* SettingsPath = "/fuzz/pet.dat";
constexpr const char* SavedPath = "/fuzz/saved.dat";
constexpr unsigned OldMode = 0600;

// The file name up to its length and every byte after it.
bool SameMeaning(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a[0] == b[0] && std::memcmp(&a[1], &b[1], a[0]) == 0 &&
           std::memcmp(&a[256], &b[256], SettingsRecordSize - 256) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // Half the saves replace a longer file, half make a new one.
    const bool replace = size % 2 != 0;
    fuzz::TMemoryFileSystem fs;
    fs.AddFolder("/fuzz");
    fs.Put(SettingsPath, input);
    if (replace)
        fs.Put(SavedPath, std::vector<std::uint8_t>(SettingsRecordSize + 7, 0xEE), OldMode);
    const std::size_t files = fs.FileCount();
    TSettings settings;
    settings.FileName = "/before/list.pet";
    settings.DaysBefore = -3;
    settings.SameDayReminders = 7;
    const TSettings before = settings;
    try {
        LoadSettings(settings, SettingsPath, fs);
    } catch (const EInOutError& error) {
        Require(std::strlen(error.what()) <= 255, "a message fits a short text");
        Require(std::strcmp(error.what(), "Read beyond end of file") == 0,
                "only a short file fails");
        Require(size < SettingsRecordSize, "a whole record always loads");
        Require(settings == before, "a failed load changes nothing");
        Require(fs.OpenCount() == 0, "a failed load closes its file");
        return 0;
    }
    Require(fs.OpenCount() == 0, "a load closes its file");
    Require(size >= SettingsRecordSize, "a short file never loads");
    const auto record = input.first<SettingsRecordSize>();
    Require(settings == DecodeSettings(record), "the first 264 bytes are the record");
    Require(SameMeaning(EncodeSettings(settings), record), "every meaningful byte is kept");

    SaveSettings(settings, SavedPath, fs);
    Require(fs.OpenCount() == 0 && fs.FileCount() == files + (replace ? 0 : 1),
            "a save leaves no file open and no temporary file behind");
    Require(fs.Mode(SavedPath) == (replace ? OldMode : 0644),
            "a save keeps the mode of the file it replaces");
    const std::vector<std::uint8_t>& saved = *fs.Content(SavedPath);
    Require(saved.size() == SettingsRecordSize, "a save writes one record, nothing more");
    Require(SameMeaning(saved, record), "a save keeps every meaningful byte");
    TSettings again = FirstRunSettings();
    LoadSettings(again, SavedPath, fs);
    Require(again == settings, "a saved record loads as it was");
    return 0;
}
