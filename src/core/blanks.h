#pragma once
// Blanks around a text the user typed, which carry no meaning.

#include <string_view>

namespace furwatch {

/// `text` without the space characters at its start and its end.
constexpr std::string_view WithoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace furwatch
