#include "core/petcsvreader.h"

#include "core/birthtext.h"
#include "core/cp1252.h"
#include "core/csverror.h"
#include "core/csvreader.h"
#include "core/digits.h"
#include "core/petcsvcolumns.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace furwatch {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t Unset = std::numeric_limits<std::size_t>::max();

struct TFieldFault {
    const char* Reason;
};

enum class TNumberFault { None, Malformed, OutOfRange };

// "-", digits, and optionally "." with 1..`decimals` digits, scaled to whole units of
// 10^-decimals; within signed 16 bits.
TNumberFault ParseScaled(std::string_view text, int decimals, std::int16_t& value) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++at;
    std::int64_t units = 0;
    bool tooBig = false;
    const auto digit = [&](char c) {
        units = units * 10 + (c - '0');
        if (units > 1'000'000) // far past 16 bits; stop growing
            tooBig = true, units = 1'000'000;
    };
    const std::size_t whole = at;
    while (at < text.size() && IsDigit(text[at]))
        digit(text[at++]);
    if (at == whole)
        return TNumberFault::Malformed;
    int fraction = 0;
    if (at < text.size() && text[at] == '.' && decimals > 0) {
        ++at;
        while (at < text.size() && IsDigit(text[at]) && fraction < decimals) {
            digit(text[at++]);
            ++fraction;
        }
        if (fraction == 0)
            return TNumberFault::Malformed;
    }
    if (at != text.size())
        return TNumberFault::Malformed;
    for (; fraction < decimals; ++fraction)
        digit('0');
    if (negative)
        units = -units;
    if (tooBig || units < std::numeric_limits<std::int16_t>::min() ||
        units > std::numeric_limits<std::int16_t>::max())
        return TNumberFault::OutOfRange;
    value = static_cast<std::int16_t>(units);
    return TNumberFault::None;
}

std::int16_t Number(std::string_view text, int decimals, const char* malformed,
                    const char* outOfRange) {
    std::int16_t value = 0;
    switch (ParseScaled(text, decimals, value)) {
    case TNumberFault::None:
        return value;
    case TNumberFault::Malformed:
        throw TFieldFault{malformed};
    case TNumberFault::OutOfRange:
        break;
    }
    throw TFieldFault{outOfRange};
}

std::string Text(std::string_view utf8) {
    if (!IsCp1252Text(utf8))
        throw TFieldFault{"not UTF-8 text that Windows-1252 can hold"};
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > MaxShortText)
        throw TFieldFault{"longer than 255 characters"};
    return bytes;
}

TPetStatus Status(std::string_view text) {
    if (const std::optional<TPetStatus> word = StatusFromText(text))
        return *word;
    std::int16_t value = 0;
    if (text.empty() || text.size() > 3 || text[0] == '-' ||
        ParseScaled(text, 0, value) != TNumberFault::None || value > 255)
        throw TFieldFault{"not Alive, Dead, Gone or a whole number from 0 to 255"};
    return static_cast<TPetStatus>(value);
}

TDateTime Birth(std::string_view text) {
    if (const std::optional<TDateTime> serial = ParseBirthText(text))
        return *serial;
    throw TFieldFault{"not a date and time YYYY-MM-DDTHH:MM:SS.mmm of years 1 to 9999, nor "
                      "raw: and 16 hexadecimal digits"};
}

void Store(TPet& pet, TPetCsvColumn column, std::string_view text) {
    switch (column) {
    case TPetCsvColumn::Name:
        pet.Name = Text(text);
        return;
    case TPetCsvColumn::Source:
        pet.Source = Text(text);
        return;
    case TPetCsvColumn::Status:
        pet.Status = Status(text);
        return;
    case TPetCsvColumn::Birth:
        pet.BirthDate = Birth(text);
        return;
    case TPetCsvColumn::Actual:
    case TPetCsvColumn::Calc: {
        const std::int16_t quantity =
            Number(text, 0, "not a whole number", "outside -32768 to 32767");
        (column == TPetCsvColumn::Actual ? pet.Actual : pet.Calc) = quantity;
        return;
    }
    case TPetCsvColumn::Price:
        pet.Price = Number(text, 2, "not an amount of dollars such as 1.50, 2 or -0.05",
                           "outside -327.68 to 327.67");
        return;
    case TPetCsvColumn::TaxRate:
        pet.TaxRate =
            Number(text, 1, "not a percentage such as 5.5, 7 or -0.5", "outside -3276.8 to 3276.7");
        return;
    }
}

// A header text fit to name a column in a one-line message.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The column of each header field, checked: every column named exactly once.
std::vector<TPetCsvColumn> HeaderColumns(const TCsvRecord& header) {
    std::vector<TPetCsvColumn> columns;
    std::array<bool, PetCsvColumns.size()> seen{};
    for (const std::string& name : header.Fields) {
        std::size_t found = Unset;
        for (std::size_t k = 0; k < PetCsvColumns.size(); ++k)
            if (PetCsvColumns[k] == name)
                found = k;
        if (found == Unset)
            throw ECsvError(header.Line,
                            IsPlainName(name) ? name
                                              : "field " + std::to_string(columns.size() + 1),
                            "not a column of the list");
        if (seen[found])
            throw ECsvError(header.Line, name, "named twice in the header");
        seen[found] = true;
        columns.push_back(static_cast<TPetCsvColumn>(found));
    }
    for (std::size_t k = 0; k < PetCsvColumns.size(); ++k)
        if (!seen[k])
            throw ECsvError(header.Line, std::string(PetCsvColumns[k]), "missing from the header");
    return columns;
}

} // namespace

std::vector<TPet> ReadPetsCsv(std::string_view bytes) {
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    TCsvReader reader(bytes);
    std::optional<TCsvRecord> header = reader.Next();
    if (!header)
        throw ECsvError(1, "header", "missing; the first line names the columns");
    const std::vector<TPetCsvColumn> columns = HeaderColumns(*header);
    reader.NameFields({header->Fields.begin(), header->Fields.end()});

    std::vector<TPet> pets;
    std::optional<TCsvRecord> record;
    for (;;) {
        record = reader.Next();
        if (!record)
            return pets;
        if (pets.size() == MaxPetCsvRows)
            throw ECsvError(record->Line, "row", "more than 200 rows; a list holds at most 200");
        if (record->Fields.size() != columns.size())
            throw ECsvError(record->Line, "row",
                            std::to_string(record->Fields.size()) +
                                " fields where the header has " + std::to_string(columns.size()));
        TPet& pet = pets.emplace_back();
        for (std::size_t k = 0; k < columns.size(); ++k) {
            try {
                Store(pet, columns[k], record->Fields[k]);
            } catch (const TFieldFault& fault) {
                throw ECsvError(record->Line,
                                std::string(PetCsvColumns[static_cast<std::size_t>(columns[k])]),
                                fault.Reason);
            }
        }
    }
}

int FuzzPetCsvReader(const std::uint8_t* data, std::size_t size) {
    try {
        const std::vector<TPet> pets =
            ReadPetsCsv(std::string_view(reinterpret_cast<const char*>(data), size));
        if (pets.size() > MaxPetCsvRows)
            std::abort();
        for (const TPet& pet : pets)
            if (pet.Name.size() > MaxShortText || pet.Source.size() > MaxShortText)
                std::abort();
    } catch (const ECsvError& e) {
        if (e.Line < 1 || e.Column.empty())
            std::abort();
    }
    return 0;
}

} // namespace furwatch
