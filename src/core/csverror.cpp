/*
 * Turns a faulty CSV value into a short quoted text of one line, walking it by characters as
 * DecodeUtf8 splits them, so a cut never falls inside one.
 */
#include "core/csverror.h"

#include "core/cp1252.h"

#include <cstdio>

namespace furwatch {

namespace {

constexpr std::size_t LongestQuoted = 40;
constexpr std::size_t KeptOfLonger = 32;

std::string Escaped(const char* form, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, form, value);
    return text;
}

} // namespace

std::string QuotedValue(std::string_view utf8) {
    std::size_t characters = 0;
    // The whole value is counted first, since the cut depends on the total: 40 characters are
    // shown in full, 41 as 32 and the dots. A malformed sequence counts as one character here,
    // although each of its bytes is escaped on its own.
    for (std::size_t at = 0; at < utf8.size(); at += DecodeUtf8(utf8, at).Length)
        ++characters;
    std::string quoted = "'";
    std::size_t kept = 0;
    for (std::size_t at = 0; at < utf8.size(); ++kept) {
        if (characters > LongestQuoted && kept == KeptOfLonger) {
            quoted += "...";
            break;
        }
        const TUtf8Char c = DecodeUtf8(utf8, at);
        if (!c.CodePoint) {
            for (std::size_t k = at; k < at + c.Length; ++k)
                quoted += Escaped("\\x%02X", static_cast<unsigned char>(utf8[k]));
        } else if (*c.CodePoint == '\t') {
            quoted += "\\t";
        } else if (*c.CodePoint == '\n') {
            quoted += "\\n";
        } else if (*c.CodePoint == '\r') {
            quoted += "\\r";
        } else if (*c.CodePoint < 0x20 || *c.CodePoint == 0x7F) {
            quoted += Escaped("\\x%02X", *c.CodePoint);
        } else if (*c.CodePoint >= 0x80 && *c.CodePoint <= 0x9F) {
            quoted += Escaped("\\u%04X", *c.CodePoint);
        } else {
            quoted += utf8.substr(at, c.Length);
        }
        at += c.Length;
    }
    return quoted + "'";
}

} // namespace furwatch
