#pragma once
// Texts in the table and in messages are Windows-1252 bytes, exactly as stored.
// These convert them for the screen and the terminal, which speak UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace furwatch {

/// Longest short text, in bytes.
inline constexpr std::size_t MaxShortText = 255;

/// Keeps the first 255 bytes of a text, as storing it into a short text does.
std::string ShortText(std::string_view text);

/// A short text as stored in a file: one length byte, then 255 bytes of which the first
/// "length" are the text. Writing puts zeros after the text; reading ignores those bytes.
inline constexpr std::size_t ShortTextSize = 256;
void EncodeShortText(std::span<std::uint8_t, ShortTextSize> field, std::string_view text);
std::string DecodeShortText(std::span<const std::uint8_t, ShortTextSize> field);

/// The Unicode code point of one Windows-1252 byte. The five bytes that Windows-1252 leaves
/// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so
/// every byte round-trips.
char32_t Cp1252ToUnicode(unsigned char byte);

/// The Windows-1252 byte for a code point, or nothing when the code point has none.
std::optional<unsigned char> UnicodeToCp1252(char32_t codePoint);

/// Windows-1252 bytes to UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

/// UTF-8 to Windows-1252 bytes. Characters without a Windows-1252 byte, and malformed
/// UTF-8, become `replacement`; with no replacement they are dropped.
std::string Utf8ToCp1252(std::string_view text, std::optional<char> replacement = '?');

/// One character of a UTF-8 text: its code point, or nothing for malformed UTF-8 (strict: no
/// overlong forms, no surrogates, nothing above U+10FFFF), and the bytes it takes, at least 1.
struct TUtf8Char {
    std::optional<char32_t> CodePoint;
    std::size_t Length;
};
TUtf8Char DecodeUtf8(std::string_view text, std::size_t at);

/// The byte offset of the first character of the UTF-8 text that has no Windows-1252 byte
/// (malformed UTF-8 counts as such a character); nothing when every character has one.
std::optional<std::size_t> FirstNonCp1252(std::string_view utf8);

/// True when every character of the UTF-8 text has a Windows-1252 byte.
bool IsCp1252Text(std::string_view utf8);

} // namespace furwatch
