#pragma once
// Decimal digits in texts, the same way everywhere.

#include <cstddef>
#include <string>

namespace furwatch {

/// True for '0' to '9' only, whatever the host's locale counts as a digit.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// `text` with zeros in front to make it `width` characters long; a longer text stays as it is.
inline std::string ZeroPadded(std::string text, std::size_t width) {
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

} // namespace furwatch
