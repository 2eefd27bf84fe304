#include "core/money.h"

#include "core/digits.h"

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

} // namespace furwatch
