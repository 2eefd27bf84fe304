#pragma once
// The columns of the list's lossless CSV form, in the order export writes them.

#include <array>
#include <cstddef>
#include <string_view>

namespace furwatch {

enum class TPetCsvColumn : std::size_t {
    Name,
    Source,
    Status,
    Birth,
    Actual,
    Calc,
    Price,
    TaxRate
};

inline constexpr std::array<std::string_view, 8> PetCsvColumns = {
    "name", "source", "status", "birth", "actual", "calc", "price", "tax_rate"};

/// The most rows a CSV may hold: one list's worth.
inline constexpr std::size_t MaxPetCsvRows = 200;

} // namespace furwatch
