// The settings loader on any bytes: a failed load changes nothing; a successful one keeps
// the first 264 bytes' meaning, and saving and loading again keeps it too.

#include "core/error.h"
#include "core/settings.h"
#include "fuzzfiles.h"

#include <cstring>
#include <span>
#include <vector>

using namespace furwatch;
using fuzz::Require;

namespace {

// The file name up to its length and every byte after it.
bool SameMeaning(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a[0] == b[0] && std::memcmp(&a[1], &b[1], a[0]) == 0 &&
           std::memcmp(&a[256], &b[256], SettingsRecordSize - 256) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const std::string path = fuzz::PutFile("pet.dat", input);
    TSettings settings;
    settings.FileName = "/before/list.pet";
    settings.DaysBefore = -3;
    settings.SameDayReminders = 7;
    const TSettings before = settings;
    try {
        LoadSettings(settings, path);
    } catch (const EInOutError& error) {
        Require(std::strlen(error.what()) <= 255, "a message fits a short text");
        Require(std::strcmp(error.what(), "Read beyond end of file") == 0,
                "only a short file fails");
        Require(size < SettingsRecordSize, "a whole record always loads");
        Require(settings == before, "a failed load changes nothing");
        return 0;
    }
    Require(size >= SettingsRecordSize, "a short file never loads");
    const auto record = input.first<SettingsRecordSize>();
    Require(settings == DecodeSettings(record), "the first 264 bytes are the record");
    Require(SameMeaning(EncodeSettings(settings), record), "every meaningful byte is kept");

    SaveSettings(settings, fuzz::FuzzPath("saved.dat"));
    const std::vector<std::uint8_t> saved = fuzz::GetFile("saved.dat");
    Require(saved.size() == SettingsRecordSize, "a save writes one record, nothing more");
    Require(SameMeaning(saved, record), "a save keeps every meaningful byte");
    TSettings again = FirstRunSettings();
    LoadSettings(again, fuzz::FuzzPath("saved.dat"));
    Require(again == settings, "a saved record loads as it was");
    return 0;
}
