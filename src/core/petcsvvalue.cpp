/*
 * Checks one CSV field and stores it in the matching member of an entry. StorePetCsvValue picks
 * the parser by column; each parser returns nothing on success or else the reason, and writes its
 * target only on success, so a refused value leaves the entry as it was. Numbers go through
 * ParseScaled, which works in integers and so never rounds, while a TNumberTexts gives each column
 * its decimals and the wording of its refusals.
 */
#include "core/petcsvvalue.h"

#include "core/birthtext.h"
#include "core/cp1252.h"
#include "core/csverror.h"
#include "core/digits.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace furwatch {

namespace {

using TRefusal = std::optional<std::string>;

// When several faults apply, ParseScaled reports Malformed before Decimals and Decimals before a
// range fault: with two decimals, "1.234x" is Malformed and "999999.999" is Decimals.
enum class TNumberFault { None, Malformed, Decimals, TooSmall, TooLarge };

// "-", digits, and optionally a decimal mark with digits, scaled to whole units of
// 10^-decimals; within signed 16 bits.
TNumberFault ParseScaled(std::string_view text, int decimals, bool decimalComma,
                         std::int16_t& value) {
    // Traced for "-1.5" with two decimals: the digits make 15, one padding zero makes 150, and the
    // sign makes -150.
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++at;
    std::int64_t units = 0;
    const auto digit = [&units](char c) {
        // The cap keeps a long run of digits from overflowing 64 bits. Once reached it stays, as a
        // further digit gives at least 10,000,000 and is cut back again, so the number still fails
        // the range check.
        units = std::min<std::int64_t>(units * 10 + (c - '0'), 1'000'000); // far past 16 bits
    };
    const std::size_t whole = at;
    while (at < text.size() && IsDigit(text[at]))
        digit(text[at++]);
    // At least one digit must precede the mark, so an empty text, "-", "+5" and ".5" all end here.
    if (at == whole)
        return TNumberFault::Malformed;
    int fraction = 0;
    if (at < text.size() && decimals > 0 &&
        (text[at] == '.' || (decimalComma && text[at] == ','))) {
        const std::size_t mark = at++;
        // Digits past the allowed number are counted but not added, so that "1.505" can be refused
        // below for its three decimals instead of being cut to 1.50. Zeros count as well: "1.500"
        // is refused for a price.
        for (; at < text.size() && IsDigit(text[at]); ++at, ++fraction)
            if (fraction < decimals)
                digit(text[at]);
        // No digit followed the mark, as in "1.".
        if (at == mark + 1)
            return TNumberFault::Malformed;
    }
    if (at != text.size())
        return TNumberFault::Malformed;
    if (fraction > decimals)
        return TNumberFault::Decimals;
    // Pads to the full scale: a price of "2" becomes 200 cents, and "1.5" becomes 150.
    for (; fraction < decimals; ++fraction)
        digit('0');
    // The sign is applied before the range checks because the range is not symmetric: "-327.68" as
    // a price gives -32768 and fits, while "327.68" gives 32768 and does not.
    if (negative)
        units = -units;
    if (units < std::numeric_limits<std::int16_t>::min())
        return TNumberFault::TooSmall;
    if (units > std::numeric_limits<std::int16_t>::max())
        return TNumberFault::TooLarge;
    value = static_cast<std::int16_t>(units);
    return TNumberFault::None;
}

// The reasons a number of one column is refused, each saying what is accepted.
struct TNumberTexts {
    int Decimals;
    const char* Malformed;
    const char* TooManyDecimals;
    const char* Range;
};

// The text for too many decimals is empty because it cannot be reached: with 0 decimals
// ParseScaled does not take the mark, so "1.5" is Malformed.
constexpr TNumberTexts QuantityTexts = {
    0, "is not a whole number (a quantity is a whole number from -32768 to 32767)", "",
    "a quantity is a whole number from -32768 to 32767"};
constexpr TNumberTexts PriceTexts = {
    2, "is not an amount (a price in dollars with a decimal point, such as 1.50, 2 or -0.05)",
    "has more than two decimals (the price is kept in cents, such as 1.50)",
    "a price is from -327.68 to 327.67"};
// Differs from PriceTexts only in wording, so that the message offers the comma exactly where
// ParseScaled accepts it.
constexpr TNumberTexts CommaPriceTexts = {
    2,
    "is not an amount (a price in dollars with a decimal point or comma, such as 1.50, 1,50, 2 "
    "or -0.05)",
    "has more than two decimals (the price is kept in cents, such as 1.50 or 1,50)",
    "a price is from -327.68 to 327.67"};
constexpr TNumberTexts RateTexts = {
    1, "is not a percentage (a rate with a decimal point, such as 5.5, 7 or -0.5)",
    "has more than one decimal (the rate is kept in tenths of a percent, such as 7.3)",
    "a rate is from -3276.8 to 3276.7"};
constexpr TNumberTexts CommaRateTexts = {
    1, "is not a percentage (a rate with a decimal point or comma, such as 5.5, 5,5, 7 or -0.5)",
    "has more than one decimal (the rate is kept in tenths of a percent, such as 7.3 or 7,3)",
    "a rate is from -3276.8 to 3276.7"};

// Puts the quoted text before the reason. A price of "400" makes 40000 cents and is refused as "is
// too large (a price is from -327.68 to 327.67)".
TRefusal Number(std::string_view text, const TNumberTexts& texts, bool decimalComma,
                std::int16_t& into) {
    std::string reason;
    switch (ParseScaled(text, texts.Decimals, decimalComma, into)) {
    case TNumberFault::None:
        return std::nullopt;
    case TNumberFault::Malformed:
        reason = texts.Malformed;
        break;
    case TNumberFault::Decimals:
        reason = texts.TooManyDecimals;
        break;
    case TNumberFault::TooSmall:
        reason = std::string("is too small (") + texts.Range + ")";
        break;
    case TNumberFault::TooLarge:
        reason = std::string("is too large (") + texts.Range + ")";
        break;
    }
    return QuotedValue(text) + " " + reason;
}

TRefusal Text(std::string_view utf8, std::string& into) {
    // Two causes meet in this branch: bytes that decode to no code point, and a well-formed
    // character that Windows-1252 lacks. Each gets its own message, since the first calls for
    // saving the file differently and the second for another character.
    if (const std::optional<std::size_t> at = FirstNonCp1252(utf8)) {
        const TUtf8Char c = DecodeUtf8(utf8, *at);
        if (!c.CodePoint)
            return QuotedValue(utf8) + " is not UTF-8 (import reads UTF-8 text; save the CSV so)";
        // Room for "U+", up to eight hexadecimal digits and the final zero, 11 bytes in all.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c.CodePoint));
        return QuotedValue(utf8) + " has " + QuotedValue(utf8.substr(*at, c.Length)) + " (" + code +
               "), which Windows-1252 cannot hold (a list holds the characters of Windows-1252, "
               "such as \xC3\xA9, \xC3\x9F or \xE2\x82\xAC)";
    }
    // The length is measured after conversion because the limit counts Windows-1252 bytes: 200
    // times "é" is 400 bytes of UTF-8 but only 200 here.
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > MaxShortText)
        return QuotedValue(utf8) + " has " + std::to_string(bytes.size()) +
               " characters (a text holds at most 255)";
    into = std::move(bytes);
    return std::nullopt;
}

// Folds only A to Z, so the result does not depend on the locale; texts of different lengths are
// never equal.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}

TRefusal Status(std::string_view text, TPetStatus& into) {
    for (const TPetStatus word : {psAlive, psDead, psGone})
        if (SameIgnoringCase(text, StatusText(word).value_or(""))) {
            into = word;
            return std::nullopt;
        }
    std::int16_t value = 0;
    // The sign is tested separately because "-0" would otherwise parse as 0. Three characters are
    // the limit, so "007" is read as 7 but "0007" is refused, and the bound of 255 keeps the cast
    // below within one byte.
    if (!text.empty() && text.size() <= 3 && text[0] != '-' &&
        ParseScaled(text, 0, false, value) == TNumberFault::None && value <= 255) {
        // Numbers from 3 to 255 name no enumerator, yet the enum's fixed one-byte type can hold
        // them. PetsCsv writes such a status as its number, so it comes back unchanged.
        into = static_cast<TPetStatus>(value);
        return std::nullopt;
    }
    return QuotedValue(text) +
           " is not a status (Alive, Dead or Gone in any letter case, or a whole number from 0 "
           "to 255)";
}

TRefusal Birth(std::string_view text, TDateTime& into) {
    if (const std::optional<TDateTime> serial = ParseBirthTextLoosely(text)) {
        into = *serial;
        return std::nullopt;
    }
    return QuotedValue(text) +
           " is not a date and time in ISO form (YYYY-MM-DD of years 1 to 9999, alone or with "
           "HH:MM, HH:MM:SS or HH:MM:SS.mmm after a T or a blank, such as "
           "2024-02-29T10:30:00.000; or raw: and 16 hexadecimal digits)";
}

} // namespace

std::optional<std::string> StorePetCsvValue(TPet& pet, TPetCsvColumn column, std::string_view text,
                                            bool decimalComma) {
    switch (column) {
    case TPetCsvColumn::Name:
        return Text(text, pet.Name);
    case TPetCsvColumn::Source:
        return Text(text, pet.Source);
    case TPetCsvColumn::Status:
        return Status(text, pet.Status);
    case TPetCsvColumn::Birth:
        return Birth(text, pet.BirthDate);
    case TPetCsvColumn::Actual:
        return Number(text, QuantityTexts, false, pet.Actual);
    case TPetCsvColumn::Calc:
        return Number(text, QuantityTexts, false, pet.Calc);
    case TPetCsvColumn::Price:
        return Number(text, decimalComma ? CommaPriceTexts : PriceTexts, decimalComma, pet.Price);
    case TPetCsvColumn::TaxRate:
        return Number(text, decimalComma ? CommaRateTexts : RateTexts, decimalComma, pet.TaxRate);
    }
    // Every enumerator returns inside the switch.
    return std::nullopt;
}

} // namespace furwatch
