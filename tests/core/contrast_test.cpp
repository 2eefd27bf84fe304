#include "core/contrast.h"

#include <gtest/gtest.h>

namespace furwatch {
namespace {

constexpr TRgb Black{0, 0, 0};
constexpr TRgb White{255, 255, 255};
constexpr TRgb Highlight{0x30, 0x8c, 0xc6}; // a selected cell

bool Same(TRgb a, TRgb b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

struct RatioCase {
    TRgb A;
    TRgb B;
    double Ratio;
};

// Figures that the guidelines' own examples and checkers give, to two decimals.
const RatioCase RatioCases[] = {
    {Black, White, 21.0},
    {White, White, 1.0},
    {{0x77, 0x77, 0x77}, White, 4.48},
    {{0x76, 0x76, 0x76}, White, 4.54},
    {{0x0a, 0x0a, 0x0a}, Black, 1.06}, // on the linear part of the curve near black
    {{0xff, 0x00, 0x00}, White, 4.00},
    {{0x00, 0x00, 0xff}, White, 8.59},
    {Highlight, White, 3.69},
    {Highlight, Black, 5.69},
};

TEST(Contrast, RatiosOfTheGuidelinesInEitherOrder) {
    for (const RatioCase& c : RatioCases) {
        EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Ratio, 0.005);
        EXPECT_NEAR(ContrastRatio(c.B, c.A), c.Ratio, 0.005);
    }
    EXPECT_DOUBLE_EQ(RelativeLuminance(Black), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(White), 1.0);
}

struct MarkCase {
    std::initializer_list<TRgb> Around;
    TRgb Mark;
};

TEST(Contrast, MarkStandsOutAgainstAllItsSurroundings) {
    const MarkCase cases[] = {
        {{White}, Black},
        {{Black}, White},
        {{{0x20, 0x20, 0x40}}, White},
        // Both pass against the selection, black by more; next to white cells only black does.
        {{Highlight}, Black},
        {{White, Highlight, {0xc7, 0xc7, 0xc7}}, Black},
        {{Black, {0x30, 0x30, 0x30}}, White},
    };
    for (const MarkCase& c : cases) {
        const TRgb mark = MarkColour(c.Around);
        EXPECT_TRUE(Same(mark, c.Mark));
        for (const TRgb colour : c.Around)
            EXPECT_GE(ContrastRatio(mark, colour), FocusMarkContrast);
    }
}

} // namespace
} // namespace furwatch
