#include "core/money.h"

#include "core/blanks.h"
#include "core/digits.h"

#include <limits>

namespace furwatch {

namespace {

// Padded to three characters so that one digit stays in front of the point.
std::string Digits(std::uint64_t value) {
    return ZeroPadded(std::to_string(value), 3);
}

// The magnitude in unsigned arithmetic, so that the most negative value has one too.
template <typename T> std::uint64_t Magnitude(T value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Digits with at most `decimals` of them after a ".", in units of the last decimal place;
// nothing for any other text or a value that T cannot hold.
template <typename T> std::optional<T> Scaled(std::string_view text, int decimals) {
    constexpr std::int64_t max = std::numeric_limits<T>::max();
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
        fraction.size() > static_cast<std::size_t>(decimals))
        return std::nullopt;
    std::int64_t units = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!IsDigit(c))
                return std::nullopt;
            units = units * 10 + (c - '0');
            if (units > max) // also keeps the sum far from overflowing
                return std::nullopt;
        }
    }
    for (std::size_t place = fraction.size(); place < static_cast<std::size_t>(decimals); ++place)
        units *= 10;
    return units <= max ? std::optional(static_cast<T>(units)) : std::nullopt;
}

} // namespace

std::string Money(std::int64_t cents) {
    std::string text = Digits(Magnitude(cents));
    text.insert(text.size() - 2, 1, '.');
    return (cents < 0 ? "-$" : "$") + text;
}

std::string Taxes(std::int16_t rate) {
    // "%" counts towards the three characters, so only the tenths are padded.
    std::string text = ZeroPadded(std::to_string(Magnitude(rate)) + "%", 3);
    text.insert(text.size() - 2, 1, '.');
    return rate < 0 ? "-" + text : text;
}

std::optional<std::int32_t> MoneyFromText(std::string_view text) {
    text = WithoutBlanks(text);
    if (text.starts_with('$'))
        text.remove_prefix(1);
    return Scaled<std::int32_t>(text, 2);
}

std::optional<std::int16_t> TaxesFromText(std::string_view text) {
    text = WithoutBlanks(text);
    if (text.ends_with('%'))
        text.remove_suffix(1);
    return Scaled<std::int16_t>(text, 1);
}

} // namespace furwatch
