/*
 * Builds the whole CSV text in one string: the header from PetCsvColumns, then a line for each
 * entry with its fields in that same order. Name and source pass through AppendField for quoting,
 * while the other fields are appended as they are. Price and tax rate reuse the Money and Taxes
 * texts with the sign taken out.
 */
#include "core/petcsvwriter.h"

#include "core/birthtext.h"
#include "core/cp1252.h"
#include "core/money.h"
#include "core/petcsvcolumns.h"

namespace furwatch {

namespace {

// RFC 4180: quoted, its quotes doubled, only when a comma, quote or line break asks for it.
void AppendField(std::string& line, std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += utf8;
        return;
    }
    line += '"';
    // Each turn copies up to and including the next quote and then adds a second one; the last
    // turn copies the rest. So a"b becomes "a""b".
    for (std::size_t from = 0;;) {
        const std::size_t quote = utf8.find('"', from);
        line += utf8.substr(from, quote == std::string_view::npos ? quote : quote + 1 - from);
        if (quote == std::string_view::npos)
            break;
        line += '"';
        from = quote + 1;
    }
    line += '"';
}

std::string Without(std::string text, char symbol) {
    // The symbol must occur in the text: erase throws std::out_of_range when find returns npos.
    // Only its first occurrence goes.
    text.erase(text.find(symbol), 1);
    return text;
}

std::string StatusField(TPetStatus status) {
    const std::optional<std::string_view> word = StatusText(status);
    return word ? std::string(*word) : std::to_string(static_cast<unsigned>(status));
}

} // namespace

std::string CsvPrice(std::int16_t cents) {
    return Without(Money(cents), '$');
}

std::string CsvTaxRate(std::int16_t tenths) {
    return Without(Taxes(tenths), '%');
}

std::string PetsCsv(std::span<const TPet> pets) {
    std::string csv;
    for (std::size_t k = 0; k < PetCsvColumns.size(); ++k) {
        if (k > 0)
            csv += ',';
        csv += PetCsvColumns[k];
    }
    csv += "\r\n";
    for (const TPet& pet : pets) {
        AppendField(csv, Cp1252ToUtf8(pet.Name));
        csv += ',';
        AppendField(csv, Cp1252ToUtf8(pet.Source));
        // The order here must follow PetCsvColumns, since nothing else ties a value to its
        // heading.
        csv += ',' + StatusField(pet.Status) + ',' + BirthText(pet.BirthDate) + ',' +
               std::to_string(pet.Actual) + ',' + std::to_string(pet.Calc) + ',' +
               CsvPrice(pet.Price) + ',' + CsvTaxRate(pet.TaxRate) + "\r\n";
    }
    return csv;
}

} // namespace furwatch
