#pragma once
// One entry of the pet list and its 529-byte record in list files.

#include "datetime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace furwatch {

/// Any byte value may be read from a file; only these three are ever stored by the program.
enum TPetStatus : std::uint8_t { psAlive = 0, psDead = 1, psGone = 2 };

/// "Alive", "Dead" or "Gone"; nothing for a status byte that is none of the three.
std::optional<std::string_view> StatusText(TPetStatus status);
/// The status a text names in any letter case, blanks around it ignored (" dead" names
/// psDead); nothing for other texts.
std::optional<TPetStatus> StatusFromText(std::string_view text);

struct TPet {
    std::string Name;   ///< Windows-1252 bytes, at most 255
    std::string Source; ///< Windows-1252 bytes, at most 255
    TPetStatus Status = psAlive;
    TDateTime BirthDate = 0;
    std::int16_t Actual = 0;
    std::int16_t Calc = 0;
    std::int16_t Price = 0;   ///< cents
    std::int16_t TaxRate = 0; ///< tenths of a percent
};

inline constexpr std::size_t PetRecordSize = 529;
using TPetRecord = std::array<std::uint8_t, PetRecordSize>;

/// Lays the entry out by field offset, little-endian; the bytes after each text's length
/// are zero. Texts longer than 255 bytes keep their first 255.
void EncodePet(const TPet& pet, std::span<std::uint8_t, PetRecordSize> record);
TPetRecord EncodePet(const TPet& pet);
/// Reads every field by offset; every byte value (status, NaN dates) is kept as it is.
TPet DecodePet(std::span<const std::uint8_t, PetRecordSize> record);

/// True when both entries make the same record: every field, the birth date bit for bit (a
/// NaN read from a file is the same entry again), each text as the record keeps it. The
/// bytes after a text's length are zero in both records, so they never make a difference.
bool SameRecord(const TPet& a, const TPet& b);

} // namespace furwatch
