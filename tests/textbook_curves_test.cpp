// The curves a textbook expects, on the plot: the critically damped element T1 = 2 T2 in both
// modes, continuous with its neighbours, and the exact mode's flat line at Yn before the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/formulas.h"
#include "study/curve_points.h"
#include "study/grafik.h"
#include "support/plot_screen.h"
#include "support/study_screen.h"

namespace {

using model::Formulas;
using namespace plot_screen;
using study::grafik;
using study_screen::magenta;
using TextbookCurves = PlotTest;

const Formulas both_modes[] = {Formulas::original, Formulas::exact};

// T1 = 2 T2 draws a second-order curve through the rows of the closed forms (computed by hand:
// 1 - (1 + ln(2.71) tau / T) 2.71^(-tau / T) and 1 - (1 + tau / T) e^(-tau / T), T = T1 / 2):
// at t = 1 and t = 4, the same in both modes to a row; and at t = -1.5, before the step, where the
// original formulas are drawn on (row 10 for T = 1) and the exact curve rests at Yn (row 171).
TEST_F(TextbookCurves, CriticalPairsDrawTheirCurveInBothModes) {
    const struct {
        float T1, T2;
        Formulas formulas;
        int row_before, row_at_1, row_at_4;  // -1: the point lies outside the area
    } cases[] = {
        {2, 1, Formulas::original, 10, 158, 126},      {2, 1, Formulas::exact, 171, 158, 126},
        {1, 0.5f, Formulas::original, -1, 141, 121},   {1, 0.5f, Formulas::exact, 171, 141, 121},
        {4, 2, Formulas::original, 148, 167, 141},     {4, 2, Formulas::exact, 171, 166, 141},
        {-2, -1, Formulas::original, 149, 121, -1},    {-2, -1, Formulas::exact, 171, 121, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "T1 = " << c.T1 << ", T2 = " << c.T2
                                          << (c.formulas == Formulas::exact ? ", exact" : ", original"));
        // The title of the kind, seen whole with K = 0 (the curve on row 171, clear of it).
        grafik(set(c.T1, c.T2, 0, 0, 1, 0), c.formulas);
        EXPECT_TRUE(platform::headless::snapshot_now().has_text8(230, 260, "Проста аперiодична ланка другого порядку",
                                                                  study_screen::white));
        grafik(set(c.T1, c.T2, 1, 0, 1, 0), c.formulas);
        struct Point { int column, row; };
        for (const Point p : {Point{177, c.row_before}, Point{302, c.row_at_1}, Point{452, c.row_at_4}}) {
            if (p.row < 0) {
                EXPECT_TRUE(rows_of(p.column, magenta).empty()) << "column " << p.column;
            } else {
                EXPECT_EQ(at(p.column, p.row), magenta) << "column " << p.column << ", row " << p.row;
            }
        }
    }
}

// The curve of T1 = 2, T2 = 1 lies, column by column, between those of its neighbours T1 = 1.9999
// (damped) and T1 = 2.0001, and within a row of the neighbour of its own kind. In the original
// formulas the damped neighbour is far off: their damped curve tends to 1 - 2.71^(-tau / T_T) as
// its angular factor goes to 0, without the factor 1 + ln(2.71) tau / T of the second-order limit.
TEST(CriticalCurve, LiesBetweenItsNeighbours) {
    const study::PlotLayout plot = study::plot_layout();
    for (const Formulas formulas : both_modes) {
        SCOPED_TRACE(formulas == Formulas::exact ? "exact" : "original");
        const auto rows = [&](float T1) {
            std::vector<double> r;
            for (const study::CurvePoint& p : study::curve_points(plot, set(T1, 1, 1, 0, 1, 0), formulas)) r.push_back(p.row);
            return r;
        };
        const std::vector<double> below = rows(1.9999f), critical = rows(2), above = rows(2.0001f);
        for (std::size_t x = 0; x < critical.size(); ++x) {
            // Columns far below the area, before the step, hold rows in the thousands: the
            // comparison is kept to rows of the area and near it.
            if (std::fabs(critical[x]) > 1000) continue;
            EXPECT_LE(std::min(below[x], above[x]), critical[x]) << "column " << x;
            EXPECT_GE(std::max(below[x], above[x]), critical[x]) << "column " << x;
            EXPECT_LE(std::fabs(above[x] - critical[x]), 1) << "column " << x;
        }
    }
}

// --exact with the step at Q = 1: every column left of t = 1 (column 302) is on the row of Yn,
// and nothing else of the curve is there, for each kind, Yn = 0.5 (row 146, clear of the ticks).
// An element without a value at the step draws no curve at all, as in the original formulas.
TEST_F(TextbookCurves, ExactCurveIsFlatAtYnBeforeTheStep) {
    for (const model::ParameterSet& s : {set(1, 0, 1, 0.5f, 1.5f, 1), set(3, 1, 1, 0.5f, 1.5f, 1),
                                         set(2, 1, 1, 0.5f, 1.5f, 1), set(1, 1, 1, 0.5f, 1.5f, 1),
                                         set(-1, 0, 1, 0.5f, 1.5f, 1), set(0, 1, 1, 0.5f, 1.5f, 1)}) {
        SCOPED_TRACE(::testing::Message() << "T1 = " << s.T1 << ", T2 = " << s.T2);
        grafik(s, Formulas::exact);
        for (int x = 0; x < 302; ++x) ASSERT_EQ(rows_of(x, magenta), std::vector<int>{146}) << "column " << x;
        grafik(s, Formulas::original);
        EXPECT_NE(rows_of(151, magenta), std::vector<int>{146}) << "the original formulas draw on";
    }
    for (const model::ParameterSet& s : {set(0, 0, 1, 0.5f, 1.5f, 1)}) {
        grafik(s, Formulas::exact);
        EXPECT_TRUE(none_in_columns(0, last_column, magenta)) << "T1 = " << s.T1 << ", T2 = " << s.T2;
    }
}

}  // namespace
