/*
 * Converts a pet to and from its fixed-size byte record, and its status to and from a name.
 * EncodePet and DecodePet share the offsets below and matching Put and Get helpers, so a field's
 * width has to change on both sides together. Numbers are stored low byte first, whatever the
 * host's own order. SameRecord compares two pets through their encoded bytes.
 */
#include "core/pet.h"

#include "core/blanks.h"
#include "core/cp1252.h"

#include <algorithm>
#include <bit>

namespace furwatch {

namespace {

// Field offsets of the record; BirthDate sits at an odd offset, so nothing here relies on
// the compiler's layout.
constexpr std::size_t NameAt = 0;
constexpr std::size_t SourceAt = 256;
constexpr std::size_t StatusAt = 512;
// A double takes eight bytes, so the next field starts at 513 + 8 = 521; the 16-bit fields then
// follow two bytes apart.
constexpr std::size_t BirthDateAt = 513;
constexpr std::size_t ActualAt = 521;
constexpr std::size_t CalcAt = 523;
constexpr std::size_t PriceAt = 525;
constexpr std::size_t TaxRateAt = 527;

using TOut = std::span<std::uint8_t, PetRecordSize>;
using TIn = std::span<const std::uint8_t, PetRecordSize>;

void PutText(TOut record, std::size_t at, const std::string& text) {
    EncodeShortText(record.subspan(at).first<ShortTextSize>(), text);
}

std::string GetText(TIn record, std::size_t at) {
    return DecodeShortText(record.subspan(at).first<ShortTextSize>());
}

// Splits the unsigned bit pattern, so a negative value needs no special case: -2 is 0xFFFE, stored
// as FE FF.
void PutInt16(TOut record, std::size_t at, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    record[at] = static_cast<std::uint8_t>(bits & 0xFF);
    record[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// The bytes join to an int of up to 65535 and the cast brings the sign back: FE FF is 65534, then
// -2.
std::int16_t GetInt16(TIn record, std::size_t at) {
    return static_cast<std::int16_t>(record[at] | (record[at + 1] << 8));
}

void PutDouble(TOut record, std::size_t at, double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t k = 0; k < 8; ++k, bits >>= 8)
        record[at + k] = static_cast<std::uint8_t>(bits & 0xFF);
}

double GetDouble(TIn record, std::size_t at) {
    std::uint64_t bits = 0;
    for (std::size_t k = 8; k-- > 0;)
        bits = (bits << 8) | record[at + k];
    return std::bit_cast<double>(bits);
}

// Indexed by the status value, so the order is tied to the stored byte: 0 is Alive, 1 Dead, 2
// Gone.
constexpr std::string_view StatusNames[] = {"Alive", "Dead", "Gone"};

} // namespace

std::optional<std::string_view> StatusText(TPetStatus status) {
    if (status >= std::size(StatusNames))
        return std::nullopt;
    return StatusNames[status];
}

std::optional<TPetStatus> StatusFromText(std::string_view text) {
    text = WithoutBlanks(text);
    // The names are ASCII, so folding ASCII letters is folding every letter that can match.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t k = 0; k < std::size(StatusNames); ++k) {
        // Both ends are given, so the lengths must match too: "dead" finds 1, "dea" finds nothing.
        if (std::equal(text.begin(), text.end(), StatusNames[k].begin(), StatusNames[k].end(),
                       [&lower](char a, char b) { return lower(a) == lower(b); }))
            return static_cast<TPetStatus>(k);
    }
    return std::nullopt;
}

void EncodePet(const TPet& pet, std::span<std::uint8_t, PetRecordSize> record) {
    // Clears bytes that no field writes below, so that nothing the buffer held before stays in the
    // record.
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    PutText(record, NameAt, pet.Name);
    PutText(record, SourceAt, pet.Source);
    record[StatusAt] = static_cast<std::uint8_t>(pet.Status);
    PutDouble(record, BirthDateAt, pet.BirthDate);
    PutInt16(record, ActualAt, pet.Actual);
    PutInt16(record, CalcAt, pet.Calc);
    PutInt16(record, PriceAt, pet.Price);
    PutInt16(record, TaxRateAt, pet.TaxRate);
}

TPetRecord EncodePet(const TPet& pet) {
    TPetRecord record;
    EncodePet(pet, record);
    return record;
}

TPet DecodePet(std::span<const std::uint8_t, PetRecordSize> record) {
    TPet pet;
    pet.Name = GetText(record, NameAt);
    pet.Source = GetText(record, SourceAt);
    // Taken without a range check; StatusText gives nothing for a value of 3 or more.
    pet.Status = static_cast<TPetStatus>(record[StatusAt]);
    pet.BirthDate = GetDouble(record, BirthDateAt);
    pet.Actual = GetInt16(record, ActualAt);
    pet.Calc = GetInt16(record, CalcAt);
    pet.Price = GetInt16(record, PriceAt);
    pet.TaxRate = GetInt16(record, TaxRateAt);
    return pet;
}

// Birth dates are compared by their bits, so 0.0 and -0.0 differ, while a NaN equals its own copy.
bool SameRecord(const TPet& a, const TPet& b) {
    return EncodePet(a) == EncodePet(b);
}

} // namespace furwatch
