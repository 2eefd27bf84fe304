/*
 * Turns CSV text into entries in one pass: the header decides which column each field position
 * holds, and every later record is stored field by field through StorePetCsvValue. The separator
 * is found first, because both the splitting into fields and the meaning of a comma inside a
 * number depend on it. The first fault ends the read with an exception, so a caller never receives
 * part of a list.
 */
#include "core/petcsvreader.h"

#include "core/cp1252.h"
#include "core/csverror.h"
#include "core/csvreader.h"
#include "core/petcsvcolumns.h"
#include "core/petcsvvalue.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>

namespace furwatch {

namespace {

// Left in place, these three bytes would become part of the first header name, which would then
// match no column.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// An index no column can have; 0 could not mark "not found", as it is the first column.
constexpr std::size_t Unset = std::numeric_limits<std::size_t>::max();

// "name, source, ... and tax_rate"
std::string ColumnList() {
    std::string list;
    for (std::size_t k = 0; k < PetCsvColumns.size(); ++k)
        list += (k == 0                          ? ""
                 : k + 1 == PetCsvColumns.size() ? " and "
                                                 : ", ") +
                std::string(PetCsvColumns[k]);
    return list;
}

const char* SeparatorName(char separator) {
    switch (separator) {
    case ';':
        return "semicolons";
    case '\t':
        return "tabs";
    default:
        return "commas";
    }
}

// HeaderColumns relies on this not returning: after an unknown name it would otherwise index
// `seen` with Unset.
[[noreturn]] void HeaderFault(const TCsvRecord& header, std::string_view name, const char* reason) {
    throw ECsvError(header.Line, "header",
                    QuotedValue(name) + " " + reason + " (the header names each of " +
                        ColumnList() + " once)");
}

// The column of each header field, checked: every column named exactly once.
std::vector<TPetCsvColumn> HeaderColumns(const TCsvRecord& header) {
    // Holds columns by field position: a header starting "price,name" gives Price, then Name.
    // Names are compared exactly, so "Name" is refused.
    std::vector<TPetCsvColumn> columns;
    std::array<bool, PetCsvColumns.size()> seen{};
    for (const std::string& name : header.Fields) {
        std::size_t found = Unset;
        for (std::size_t k = 0; k < PetCsvColumns.size(); ++k)
            if (PetCsvColumns[k] == name)
                found = k;
        if (found == Unset)
            HeaderFault(header, name, "is not a column of the list");
        if (seen[found])
            HeaderFault(header, name, "is named twice");
        seen[found] = true;
        // The cast holds only while PetCsvColumns and the enumerators of TPetCsvColumn stand in
        // the same order; changing one alone would store values in the wrong fields.
        columns.push_back(static_cast<TPetCsvColumn>(found));
    }
    for (std::size_t k = 0; k < PetCsvColumns.size(); ++k)
        if (!seen[k])
            HeaderFault(header, PetCsvColumns[k], "is missing");
    return columns;
}

// A blank line, or a spreadsheet's empty row below the list.
bool IsEmpty(const TCsvRecord& record) {
    // A record without fields counts as empty too, since all_of is true for an empty range.
    return std::all_of(record.Fields.begin(), record.Fields.end(),
                       [](const std::string& field) { return field.empty(); });
}

} // namespace

std::vector<TPet> ReadPetsCsv(std::string_view bytes) {
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    const char separator = TCsvReader::Separator(bytes);
    // Where fields are apart by other signs, a comma is a decimal mark, as in those locales.
    const bool decimalComma = separator != ',';
    TCsvReader reader(bytes, separator);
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
        // Comes before the row limit and the field count, so empty rows of any width may follow
        // even a full list of 200.
        if (IsEmpty(*record))
            continue;
        // Tested when a further row arrives, so exactly 200 rows pass and the 201st is refused.
        if (pets.size() == MaxPetCsvRows)
            throw ECsvError(record->Line, "row", "more than 200 rows; a list holds at most 200");
        if (record->Fields.size() != columns.size())
            throw ECsvError(record->Line, "row",
                            std::to_string(record->Fields.size()) +
                                " fields where the header has " + std::to_string(columns.size()) +
                                " (a row has a field for each column, apart by " +
                                SeparatorName(separator) + ")");
        // The entry joins the list before its values are checked; a refusal leaves it half filled,
        // but the throw discards the whole vector.
        TPet& pet = pets.emplace_back();
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (const std::optional<std::string> refusal =
                    StorePetCsvValue(pet, columns[k], record->Fields[k], decimalComma))
                throw ECsvError(record->Line,
                                std::string(PetCsvColumns[static_cast<std::size_t>(columns[k])]),
                                *refusal);
    }
}

} // namespace furwatch
