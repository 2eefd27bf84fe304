/*
 * Converts text between Windows-1252 and UTF-8 by way of code points, and packs short texts into
 * fields of fixed size. Towards UTF-8, each byte becomes a code point and is then written as one
 * to three bytes. The other way, DecodeUtf8 takes one character at a time and UnicodeToCp1252
 * looks for its byte; the conversion and the check share these two steps, so they agree on what
 * has no byte.
 */
#include "core/cp1252.h"

#include <algorithm>
#include <array>

namespace furwatch {

namespace {

// 0x80..0x9F; the five bytes Windows-1252 leaves open keep their C1 control.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte holds the sequence length and the top bits, each further byte six more bits:
// U+20AC gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that is E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// A malformed sequence consumes its longest valid prefix, so one bad byte costs one
// replacement.
TUtf8Char DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    // `at` must lie inside the text, since this byte is read without a check; the later ones are
    // checked in the loop.
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // 0xC0 and 0xC1 are left out, as they could only begin an overlong form of a code point below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        // Only the second byte needs a narrower range: after 0xE0 and 0xF0 a lower one would be
        // overlong, after 0xED a higher one would give a surrogate, and after 0xF4 a higher one
        // would pass U+10FFFF.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {std::nullopt, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        // The k bytes before the failing one are consumed and that one is not: in E2 82 41 the
        // first two count as one fault, and the 41 is decoded next as "A".
        if (at + k >= text.size())
            return {std::nullopt, k};
        const unsigned char next = byte(at + k);
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (next < min || next > max)
            return {std::nullopt, k};
        cp = (cp << 6) | (next & 0x3F);
    }
    return {cp, length};
}

std::string ShortText(std::string_view text) {
    return std::string(text.substr(0, MaxShortText));
}

void EncodeShortText(std::span<std::uint8_t, ShortTextSize> field, std::string_view text) {
    const std::size_t length = std::min(text.size(), MaxShortText);
    // The cut to 255 bytes is what lets the length fit into this one byte.
    field[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, field.begin() + 1);
    std::fill(field.begin() + 1 + static_cast<std::ptrdiff_t>(length), field.end(),
              std::uint8_t{0});
}

std::string DecodeShortText(std::span<const std::uint8_t, ShortTextSize> field) {
    // The length byte is at most 255, so the end never passes the 256 bytes of the field.
    return std::string(field.begin() + 1, field.begin() + 1 + field[0]);
}

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t codePoint) {
    // 0x80 to 0x9F must go through the table: U+0081 is found there and gives 0x81, while U+0080
    // is not, because byte 0x80 stands for U+20AC, and so has no byte.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (std::size_t k = 0; k < HighControls.size(); ++k)
        if (HighControls[k] == codePoint)
            return static_cast<unsigned char>(0x80 + k);
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text)
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text, std::optional<char> replacement) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const TUtf8Char decoded = DecodeUtf8(text, at);
        // Length is at least 1 even for malformed input, so the loop always moves on.
        at += decoded.Length;
        std::optional<unsigned char> byte;
        if (decoded.CodePoint)
            byte = UnicodeToCp1252(*decoded.CodePoint);
        if (byte)
            out += static_cast<char>(*byte);
        else if (replacement)
            out += *replacement;
    }
    return out;
}

std::optional<std::size_t> FirstNonCp1252(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const TUtf8Char decoded = DecodeUtf8(utf8, at);
        // `at` has not been advanced yet, so it is the offset where the offending character
        // starts.
        if (!decoded.CodePoint || !UnicodeToCp1252(*decoded.CodePoint))
            return at;
        at += decoded.Length;
    }
    return std::nullopt;
}

bool IsCp1252Text(std::string_view utf8) {
    return !FirstNonCp1252(utf8);
}

} // namespace furwatch
