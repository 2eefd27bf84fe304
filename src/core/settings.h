#pragma once
// The settings record kept in "pet.dat": the current list file and the reminder options.

#include "core/filesystem.h"
#include "core/reminderoptions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace furwatch {

/// The word FileName holds while the list has no file yet.
inline constexpr const char* UntitledName = "Untitled";
/// The settings file, in the folder current at program start.
inline constexpr const char* SettingsFileName = "pet.dat";

/// The current list file and the reminder options. The options are the base, so that every
/// reader names a field as the record does (Settings.TimeAlarm) and a copy of the options
/// takes all eight through Options().
struct TSettings : TReminderOptions {
    std::string FileName; ///< bytes of the path as the file system names them, at most 255

    TReminderOptions& Options() { return *this; }
    const TReminderOptions& Options() const { return *this; }
    friend bool operator==(const TSettings&, const TSettings&) = default;
};

inline constexpr std::size_t SettingsRecordSize = 264;
using TSettingsRecord = std::array<std::uint8_t, SettingsRecordSize>;

TSettingsRecord EncodeSettings(const TSettings& settings);
TSettings DecodeSettings(std::span<const std::uint8_t, SettingsRecordSize> record);

/// "Untitled", both day counts 0, every switch off.
TSettings FirstRunSettings();

/// `path` when FileName can hold it; a longer one throws EInOutError "Invalid filename", as
/// a name cut to fit would name another file.
const std::string& CheckedFileName(const std::string& path, TFileSystem& fs);

/// Reads the first 264 bytes of the file into `settings`; on failure throws EInOutError
/// ("Read beyond end of file" for a shorter file) and leaves `settings` unchanged.
void LoadSettings(TSettings& settings, const std::string& path, TFileSystem& fs);
/// Writes the 264-byte record safely (see WriteFileSafely); throws EInOutError.
void SaveSettings(const TSettings& settings, const std::string& path, TFileSystem& fs);

} // namespace furwatch
