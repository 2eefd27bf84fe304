#include "core/birthtext.h"

#include "core/digits.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace furwatch {

namespace {

constexpr std::string_view RawPrefix = "raw:";
constexpr std::size_t RawDigits = 16;

// Reads `count` decimal digits at `at`; -1 when the text is too short or any is no digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t k = at; k < at + count; ++k) {
        if (!IsDigit(text[k]))
            return -1;
        value = value * 10 + (text[k] - '0');
    }
    return value;
}

int HexDigit(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string RawText(TDateTime serial) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(serial);
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text(RawPrefix);
    for (int k = 0; k < 8; ++k, bits >>= 8) {
        text += Hex[(bits >> 4) & 0xF];
        text += Hex[bits & 0xF];
    }
    return text;
}

std::optional<TDateTime> ParseRaw(std::string_view digits) {
    if (digits.size() != RawDigits)
        return std::nullopt;
    std::uint64_t bits = 0;
    // Byte k (two digits) is the k-th byte in file order, the least significant first.
    for (std::size_t k = 0; k < 8; ++k) {
        const int high = HexDigit(digits[2 * k]);
        const int low = HexDigit(digits[2 * k + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bits |= static_cast<std::uint64_t>(high * 16 + low) << (8 * k);
    }
    return std::bit_cast<TDateTime>(bits);
}

// YYYY-MM-DDTHH:MM, then optionally :SS, then optionally .mmm. Loosely also the date alone
// (midnight), a blank in place of the T, and a comma or 1 to 3 digits for the fraction.
std::optional<TDateTime> ParseIso(std::string_view text, bool loose) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (text.size() == 10) {
        if (!loose)
            return std::nullopt;
    } else {
        const bool apart = text[10] == 'T' || (loose && text[10] == ' ');
        if (!apart || text.size() < 16 || text[13] != ':')
            return std::nullopt;
        hour = Digits(text, 11, 2);
        minute = Digits(text, 14, 2);
        if (text.size() > 16) {
            if (text[16] != ':')
                return std::nullopt;
            second = Digits(text, 17, 2);
        }
        if (text.size() > 19) {
            const std::size_t digits = text.size() - 20;
            const bool mark = text[19] == '.' || (loose && text[19] == ',');
            if (!mark || (digits != 3 && !(loose && digits >= 1 && digits <= 3)))
                return std::nullopt;
            msec = Digits(text, 20, digits);
            for (std::size_t k = digits; k < 3; ++k)
                msec *= 10; // a fault (-1) stays negative
        }
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0)
        return std::nullopt;
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, msec);
}

} // namespace

std::string BirthText(TDateTime serial) {
    const TDate date = DecodeDate(serial);
    if (date.Year < 1 || date.Year > 9999)
        return RawText(serial);
    const TTime time = DecodeTime(serial);
    char iso[32];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", date.Year, date.Month,
                  date.Day, time.Hour, time.Min, time.Sec, time.MSec);
    // Compare the bits, so that a serial the text only comes near is kept raw.
    const std::optional<TDateTime> back = ParseIso(iso, false);
    if (!back || std::bit_cast<std::uint64_t>(*back) != std::bit_cast<std::uint64_t>(serial))
        return RawText(serial);
    return iso;
}

std::optional<TDateTime> ParseBirthText(std::string_view text) {
    if (text.starts_with(RawPrefix))
        return ParseRaw(text.substr(RawPrefix.size()));
    return ParseIso(text, false);
}

std::optional<TDateTime> ParseBirthTextLoosely(std::string_view text) {
    if (text.starts_with(RawPrefix))
        return ParseRaw(text.substr(RawPrefix.size()));
    return ParseIso(text, true);
}

} // namespace furwatch
