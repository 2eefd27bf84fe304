#pragma once
// How far two colours stand apart for the eye: relative luminance and contrast ratio as the
// Web Content Accessibility Guidelines define them for sRGB.

#include <cstdint>
#include <initializer_list>

namespace furwatch {

struct TRgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
};

/// The least contrast a focus mark needs against every colour it lies next to.
constexpr double FocusMarkContrast = 3.0;

/// 0 for black to 1 for white.
double RelativeLuminance(TRgb colour);

/// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter one: 1 for equal colours, 21 for black on
/// white; the order of the two does not matter.
double ContrastRatio(TRgb a, TRgb b);

/// Black or white, whichever stands out more against the least contrasting of `around`:
/// black on light surroundings, white on dark ones.
TRgb MarkColour(std::initializer_list<TRgb> around);

} // namespace furwatch
