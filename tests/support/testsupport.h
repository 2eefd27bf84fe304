#pragma once
// Helpers shared by the tests: temporary folders and clocks that follow a script.

#include "core/datetime.h"
#include "core/pet.h"
#include "core/settings.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace furwatch::test {

/// A fresh folder, removed with everything in it when the object goes.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return Dir; }
    /// Path of `name` inside the folder.
    std::string File(const std::string& name) const { return Dir + "/" + name; }

private:
    std::string Dir;
};

/// A clock that answers each reading with the next moment of its script and then keeps
/// the last one; Readings counts how often it was read.
class TScriptedClock final : public TClock {
public:
    explicit TScriptedClock(std::deque<TDateTime> script) : Script(std::move(script)) {}
    TDateTime Now() override;
    int Readings = 0;

private:
    std::deque<TDateTime> Script;
    TDateTime Last = 0;
};

/// A wall-clock moment from its fields.
inline TDateTime At(int year, int month, int day, int hour = 0, int min = 0, int sec = 0,
                    int msec = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, min, sec, msec);
}

std::vector<std::uint8_t> ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes);

/// The bytes of a list file holding `pets`, and of a settings file holding `settings`.
std::vector<std::uint8_t> ListFileBytes(const std::vector<TPet>& pets);
std::vector<std::uint8_t> SettingsFileBytes(const TSettings& settings);

/// Sets (or with nullptr removes) an environment variable for the life of the object.
class TEnvVar {
public:
    TEnvVar(const char* name, const char* value);
    ~TEnvVar();
    TEnvVar(const TEnvVar&) = delete;
    TEnvVar& operator=(const TEnvVar&) = delete;

private:
    const char* Name;
    std::optional<std::string> Old;
};

/// Makes `zone` (a TZ value) the C library's time zone for the life of the object.
class TTimeZone {
public:
    explicit TTimeZone(const char* zone);
    ~TTimeZone();
    TTimeZone(const TTimeZone&) = delete;
    TTimeZone& operator=(const TTimeZone&) = delete;

private:
    std::optional<TEnvVar> Variable;
};

/// The summer-time rule of Europe/Berlin as a TZ value that needs no zone files: CET, and
/// CEST from the last Sunday of March 02:00 to the last Sunday of October 03:00.
inline constexpr const char* BerlinZone = "CET-1CEST,M3.5.0,M10.5.0/3";

} // namespace furwatch::test
