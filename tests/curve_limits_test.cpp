// The plot at the limits of the models: rows far beyond 16 bits, points whose value is not
// finite, and every limit of the step-response formulas, which must draw without a trap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "study/curve_rows.h"
#include "study/grafik.h"
#include "support/plot_screen.h"
#include "support/study_screen.h"

namespace {

using namespace plot_screen;
using study::grafik;
using study_screen::magenta, study_screen::white;

using CurveLimits = PlotTest;

// --- Rows beyond 16 bits ------------------------------------------------------------------------

// The picture of a line between neighbouring columns inside the plot area: for each row, the
// magenta columns among 10 and 11, as a bit each.
std::vector<int> picture_of_line(int from_row, int to_row) {
    platform::clearviewport();
    platform::line(10, from_row, 11, to_row);
    std::vector<int> picture;
    for (int y = 0; y <= last_row; ++y) {
        picture.push_back((at(10, y) == magenta) | (at(11, y) == magenta) << 1);
    }
    return picture;
}

TEST_F(CurveLimits, LimitedRowsDrawTheSamePixelsInTheAreaAsTheRowsBeyondSixteenBits) {
    platform::setviewport(area_left, area_top, area_left + last_column, area_top + last_row, 1);
    platform::setcolor(magenta);
    std::vector<std::pair<int, int>> segments;
    const std::vector<int> rows = {-3'000'000, -70'000, -40'000, -32'769, -32'768, -32'000, -16'000, -1'001,
                                   -1'000, -2, 0, 100, 171, 344, 345, 1'344, 1'345, 16'344, 32'767,
                                   32'768, 40'000, 70'000, 3'000'000};
    for (int a : rows)
        for (int b : rows) segments.emplace_back(a, b);
    // Segments that cross the whole area with the row of their second column's first pixel
    // inside it, or just beyond it, on either side.
    for (int reach : {32'768, 33'000, 50'001, 1'000'000, 2'000'000'000 / 2})
        for (int twice_middle : {-2'003, -2'002, -1, 0, 1, 2, 341, 342, 343, 344, 345, 688, 689, 690, 2'690})
            segments.emplace_back(-reach, reach + twice_middle);
    // Pseudo-random segments with an end beyond 16 bits.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 8) - (1 << 23);
    };
    for (int i = 0; i < 400; ++i) {
        const int a = next() / (i % 2 ? 1 : 128);
        segments.emplace_back(a, -a + next() % 2'000);
    }
    int checked = 0;
    for (const auto& [from, to] : segments) {
        const study::SegmentRows r = study::limit_segment_rows(from, to, last_row);
        const bool fit = from >= -32'768 && from <= 32'767 && to >= -32'768 && to <= 32'767;
        if (fit) {
            EXPECT_EQ(r.from, from);
            EXPECT_EQ(r.to, to);
            continue;
        }
        ASSERT_EQ(picture_of_line(r.from, r.to), picture_of_line(from, to)) << from << " -> " << to;
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

TEST_F(CurveLimits, RowsBeyondEveryIntegerKeepTheirSideOfTheArea) {
    platform::setviewport(area_left, area_top, area_left + last_column, area_top + last_row, 1);
    platform::setcolor(magenta);
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case { double from, to; std::vector<int> like; };  // `like`: a line of the same picture
    for (const Case& c : {Case{inf, 203, {2'000'000'000, 203}}, Case{-inf, 203, {-2'000'000'000, 203}},
                          Case{203, inf, {203, 2'000'000'000}}, Case{1e30, 100, {2'000'000'000, 100}},
                          Case{inf, -inf, {2'000'000'000, -2'000'000'000}}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        const study::SegmentRows r = study::limit_segment_rows(c.from, c.to, last_row);
        EXPECT_EQ(picture_of_line(r.from, r.to), picture_of_line(c.like[0], c.like[1]));
    }
    EXPECT_EQ(study::limit_row(1e30), 32'767);
    EXPECT_EQ(study::limit_row(-inf), -32'768);
    EXPECT_EQ(study::limit_row(7'727), 7'727);
}

// T1 = 0.002 with the step at Q = 1.961: column 350 (t = 1.96) lies half a time constant before
// the step, value 1 - 2.71^0.5 = -0.646, row 203; column 349 lies 10.5 time constants before it,
// value about -35000, row about 1.76 million. The segment between them is drawn, inside the area,
// in the column of the end it is nearer to: the column of the point inside.
TEST_F(CurveLimits, ASteepSegmentFromFarBeyondTheFrameIsDrawnAsTheLineToItsRealEnd) {
    grafik(set(0.002f, 0, 1, 0, 1, 1.961f));
    EXPECT_TRUE(none_in_columns(0, 349, magenta));
    for (int y = 203; y <= 344; ++y) EXPECT_EQ(at(350, y), magenta) << y;
    EXPECT_EQ(at(351, 121), magenta);
    EXPECT_EQ(at(504, 121), magenta);
    EXPECT_EQ(at(349, 344), white);  // the frame, untouched
}

// --- Points whose value is not finite ----------------------------------------------------------

// With equal levels the response is Yn wherever its exponential is finite, NaN where it overflows:
// a tiny positive T1 overflows well before the step, a tiny negative one well after it.
TEST_F(CurveLimits, PointsWithoutAFiniteValueAreLeftOutWithNoLineAcrossTheGap) {
    grafik(set(0.001f, 0, 1, 1, 1, 0));
    int first = 0;
    while (first <= last_column && rows_of(first, magenta).empty()) ++first;
    ASSERT_GT(first, 150);
    ASSERT_LT(first, 252);
    // The curve starts at the first finite point, on row 121, not from where the position was.
    EXPECT_EQ(rows_of(first, magenta), std::vector<int>{121});
    EXPECT_EQ(rows_of(first + 1, magenta), std::vector<int>{121});

    grafik(set(-0.001f, 0, 1, 1, 1, 0));
    const int last = platform::getx();
    EXPECT_GT(last, 252);
    EXPECT_LT(last, 350);
    EXPECT_EQ(platform::gety(), 121);
    EXPECT_EQ(rows_of(last, magenta), std::vector<int>{121});
    EXPECT_TRUE(none_in_columns(last + 1, last_column, magenta));
    EXPECT_EQ(platform::getcolor(), magenta);
}

struct Limit {
    const char* name;
    model::ParameterSet parameters;
    bool curve_drawn;  // false: no point of the curve has a finite value
};

TEST_F(CurveLimits, EveryLimitOfTheModelsDrawsTheFrameAndReturnsNormally) {
    const Limit limits[] = {
        {"T1 = T2 = 0", set(0, 0, 1, 0, 1, 0), false},
        {"second order, T1 twice T2: the limit", set(4, 2, 1, 0, 1, 0), true},
        {"second order, T2 tiny", set(1, 1e-10f, 1, 0, 1, 0), false},
        {"second order, T2 tiny, both negative", set(-4, -1e-10f, 1, 0, 1, 0), false},
        {"second order, T2 small: noisy constants", set(1, 1e-4f, 1, 0, 1, 0), true},
        {"damped, T1 = 0", set(0, 1, 1, 0, 1, 0), true},
        {"damped, T1 / T2 below -2", set(-5, 1, 1, 0, 1, 0), false},
        {"first order, tiny T1: overflow before the step", set(0.001f, 0, 1, 0, 1, 0), true},
        {"first order, negative T1: overflow after the step", set(-0.001f, 0, 1, 0, 1, 0), true},
        {"damped, negative T1", set(-1, 1, 1, 0, 1, 0), true},
        {"huge levels", set(1, 0, 3e38f, -1, 1, 0), true},
        {"infinite K", set(1, 0, std::numeric_limits<float>::infinity(), 0, 1, 0), false},
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.name);
        auto& restarted = study_screen::start_graphics();
        grafik(l.parameters);
        EXPECT_EQ(restarted.pause_us(), 505 * 2000);
        EXPECT_EQ(platform::getcolor(), magenta);
        EXPECT_EQ(at(0, 0), white);
        EXPECT_EQ(at(504, 344), white);
        EXPECT_EQ(at(1, 172), white);
        EXPECT_EQ(at(252, 1), white);
        EXPECT_EQ(!none_in_columns(0, last_column, magenta), l.curve_drawn);
        if (!l.curve_drawn) {
            EXPECT_EQ(platform::getx(), 0);
            EXPECT_EQ(platform::gety(), 0);
        }
    }
}

}  // namespace
