/*
 * Converts the settings to and from a fixed record of 264 bytes and moves that record to and from
 * its file. Encoding and decoding share the offsets below and must change together. Loading
 * decodes only a record read in full, and saving encodes the whole record before it touches the
 * file.
 */
#include "core/settings.h"

#include "core/cp1252.h"
#include "core/fileio.h"

#include <cerrno>

namespace furwatch {

namespace {

// These offsets are the file format: moving one would make existing files decode into the wrong
// fields. The name takes bytes 0 to 255, the options 256 to 263.
constexpr std::size_t FileNameAt = 0;
constexpr std::size_t DaysBeforeAt = 256;
constexpr std::size_t DaysAfterAt = 257;
constexpr std::size_t TimeAlarmAt = 258;
constexpr std::size_t SkipDeadPetsAt = 259;
constexpr std::size_t TestOnLoadAt = 260;
constexpr std::size_t AdvanceRemindersAt = 261;
constexpr std::size_t BelatedRemindersAt = 262;
constexpr std::size_t SameDayRemindersAt = 263;

// The record is the file name and then each option field in one byte of its own: a field
// added to the options has no place in it until the codec gives it one.
static_assert(DaysBeforeAt == FileNameAt + ShortTextSize);
static_assert(SameDayRemindersAt + 1 == SettingsRecordSize);
// 264 - 256 leaves 8 bytes, so a ninth one-byte option stops the build here.
static_assert(sizeof(TReminderOptions) == SettingsRecordSize - DaysBeforeAt,
              "every option field needs its byte in the settings record");

} // namespace

TSettingsRecord EncodeSettings(const TSettings& settings) {
    TSettingsRecord record{};
    EncodeShortText(std::span(record).subspan<FileNameAt, ShortTextSize>(), settings.FileName);
    // A day count is stored as its bit pattern: -1 is written as 255.
    record[DaysBeforeAt] = static_cast<std::uint8_t>(settings.DaysBefore);
    record[DaysAfterAt] = static_cast<std::uint8_t>(settings.DaysAfter);
    record[TimeAlarmAt] = settings.TimeAlarm;
    record[SkipDeadPetsAt] = settings.SkipDeadPets;
    record[TestOnLoadAt] = settings.TestOnLoad;
    record[AdvanceRemindersAt] = settings.AdvanceReminders;
    record[BelatedRemindersAt] = settings.BelatedReminders;
    record[SameDayRemindersAt] = settings.SameDayReminders;
    return record;
}

TSettings DecodeSettings(std::span<const std::uint8_t, SettingsRecordSize> record) {
    TSettings settings;
    settings.FileName = DecodeShortText(record.subspan<FileNameAt, ShortTextSize>());
    // The cast through a signed byte undoes the encoding: 255 reads back as -1.
    settings.DaysBefore = static_cast<std::int8_t>(record[DaysBeforeAt]);
    settings.DaysAfter = static_cast<std::int8_t>(record[DaysAfterAt]);
    settings.TimeAlarm = record[TimeAlarmAt];
    settings.SkipDeadPets = record[SkipDeadPetsAt];
    settings.TestOnLoad = record[TestOnLoadAt];
    settings.AdvanceReminders = record[AdvanceRemindersAt];
    settings.BelatedReminders = record[BelatedRemindersAt];
    settings.SameDayReminders = record[SameDayRemindersAt];
    return settings;
}

TSettings FirstRunSettings() {
    TSettings settings;
    // Only the name needs setting; the options keep the values they start with.
    settings.FileName = UntitledName;
    return settings;
}

const std::string& CheckedFileName(const std::string& path, TFileSystem& fs) {
    // A path of exactly MaxShortText bytes still passes. The result refers to the caller's own
    // string, so it must not be used after `path` is gone.
    if (path.size() > MaxShortText)
        ThrowFileError(ENAMETOOLONG, path, fs);
    return path;
}

void LoadSettings(TSettings& settings, const std::string& path, TFileSystem& fs) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path, SettingsRecordSize, fs);
    // An empty or cut-short file is refused before the assignment below, which is what keeps the
    // caller's settings intact on failure.
    if (bytes.size() < SettingsRecordSize)
        ThrowFileError(ReadBeyondEndError, path, fs);
    settings = DecodeSettings(
        std::span<const std::uint8_t, SettingsRecordSize>(bytes.data(), SettingsRecordSize));
}

void SaveSettings(const TSettings& settings, const std::string& path, TFileSystem& fs) {
    const TSettingsRecord record = EncodeSettings(settings);
    WriteFileSafely(path, record, fs);
}

} // namespace furwatch
