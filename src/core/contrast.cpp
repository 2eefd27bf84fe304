/*
 * Picks black or white for a mark: each candidate is rated by its lowest contrast ratio with the
 * colours around it, and that ratio comes from the two luminances.
 */
#include "core/contrast.h"

#include <algorithm>
#include <cmath>

namespace furwatch {

namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LeastContrast(TRgb mark, std::initializer_list<TRgb> around) {
    // 21 is the highest ratio there is, (1 + 0.05) / (0 + 0.05), so with no colours around both
    // candidates keep it; the tie goes to black, as white has to be strictly better.
    double least = 21.0;
    for (const TRgb colour : around)
        least = std::min(least, ContrastRatio(mark, colour));
    return least;
}

} // namespace

double RelativeLuminance(TRgb colour) {
    return 0.2126 * Linear(colour.Red) + 0.7152 * Linear(colour.Green) +
           0.0722 * Linear(colour.Blue);
}

double ContrastRatio(TRgb a, TRgb b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRgb MarkColour(std::initializer_list<TRgb> around) {
    constexpr TRgb black{0, 0, 0};
    constexpr TRgb white{255, 255, 255};
    return LeastContrast(white, around) > LeastContrast(black, around) ? white : black;
}

} // namespace furwatch
