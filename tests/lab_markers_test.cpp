// The markers of the measured values, read back from the picture: their columns are their values'
// times, the settling band's rows are the band's values, and they take only pixels that nothing
// else holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model/measure.h"
#include "platform/colours.h"
#include "platform/headless/headless.h"
#include "study/grafik.h"
#include "study/markers.h"
#include "support/plot_screen.h"

namespace {

using namespace plot_screen;
namespace colour = platform::colour;
using LabMarkers = PlotTest;

// The columns of the markers' crosses: a point whose four pixels above and below it, or left and
// right of it, at 2 and 3 pixels, hold the colour, with a gap between (the curve may hide one arm
// where it runs along it).
std::vector<int> cross_columns(int colour) {
    auto is = [&](int x, int y) { return x >= 0 && y >= 0 && x <= last_column && y <= last_row && at(x, y) == colour; };
    std::vector<int> columns;
    for (int x = 3; x <= last_column - 3; ++x) {
        for (int y = 3; y <= last_row - 3; ++y) {
            const bool vertical = is(x, y - 3) && is(x, y - 2) && !is(x, y - 1) && !is(x, y + 1) && is(x, y + 2) && is(x, y + 3);
            const bool horizontal = is(x - 3, y) && is(x - 2, y) && !is(x - 1, y) && !is(x + 1, y) && is(x + 2, y) && is(x + 3, y);
            if ((vertical || horizontal) && (columns.empty() || columns.back() != x)) columns.push_back(x);
        }
    }
    return columns;
}

std::vector<int> dotted_rows(int colour) {
    std::vector<int> rows;
    for (int y = 1; y < last_row; ++y) {
        int n = 0;
        for (int x = 1; x < last_column; ++x) n += at(x, y) == colour;
        if (n >= 40) rows.push_back(y);
    }
    return rows;
}

bool near_one_of(double column, const std::vector<int>& columns) {
    for (int c : columns)
        if (std::abs(c - column) <= 1.0) return true;
    return false;
}

study::DrawnCurve drawn(const model::ParameterSet& p, model::Formulas f = model::Formulas::exact) {
    return {p, f, model::measure(p, f)};
}

std::vector<std::uint8_t> area_pixels() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y <= last_row; ++y)
        for (int x = 0; x <= last_column; ++x) pixels.push_back(static_cast<std::uint8_t>(at(x, y)));
    return pixels;
}

// Each marker stands at the column of its value's time, 50 columns a unit from the value axis at
// 252, the step Q counted in: t63 of a first-order element, the peak and the settling time of a
// damped one, the 10 % and 90 % points of a second-order one (tн apart).
TEST_F(LabMarkers, EachMarkerStandsAtTheColumnOfItsValue) {
    const struct {
        const char* what;
        model::ParameterSet set;
        bool grid;
    } cases[] = {
        {"first order", set(1, 0, 1, 0, 1, 0), false},
        {"first order, delayed, on the grid", set(0.7f, 0, 2, 0.5f, 1.5f, -2), true},
        {"damped", set(1, 1, 1, 0, 1, 0), false},
        {"damped, a step down", set(1.2f, 0.8f, 1, 3, 1, -1), true},
        {"second order", set(2, 0.5f, 1, 0, 2, -3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const study::DrawnCurve curve = drawn(c.set);
        // Without their symbols, whose glyphs could pass for arms of a cross.
        study::Markers markers = study::markers_of(curve, {});
        for (study::MarkedPoint& point : markers.points) point.label.clear();
        grafik(c.set, study::PlotStyle{.formulas = model::Formulas::exact, .grid = c.grid, .markers = markers});
        const std::vector<int> columns = cross_columns(study::marker_colour);
        const model::StepCharacteristics& m = curve.measured;
        auto column = [&](double elapsed) { return 252 + 50 * (c.set.Q + elapsed); };
        std::vector<double> expected;
        for (double value : {m.settling_5, m.level_time, m.peak_time}) {
            if (std::isfinite(value) && column(value) < last_column - 3) expected.push_back(column(value));
        }
        ASSERT_FALSE(expected.empty());
        for (double e : expected) EXPECT_TRUE(near_one_of(e, columns)) << "no marker at column " << e;
        if (std::isfinite(m.rise_time)) {
            // The two points of the rise, tн apart.
            bool found = false;
            for (int a : columns)
                for (int b : columns) found = found || std::abs(b - a - 50 * m.rise_time) <= 1.0;
            EXPECT_TRUE(found) << "no two markers tн apart";
        }
        EXPECT_LE(columns.size(), expected.size() + (std::isfinite(m.rise_time) ? 2 : 0)) << "stray markers";
    }
}

// The band's two rows are the steady value plus and minus the band, on the grid's rows: at 40 rows
// a unit, 1 +- 5 % of the step from 0 to 1 is 0.95 and 1.05 (rows 134 and 130), 2 % 0.98 and
// 1.02 (rows 132.8 and 131.2).
TEST_F(LabMarkers, TheSettlingBandsRowsAreTheBandsValues) {
    const model::ParameterSet damped = set(1, 1, 1, 0, 1, 0);
    const struct {
        double percent;
        std::vector<int> rows;
    } cases[] = {{5.0, {130, 134}}, {2.0, {131, 133}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        grafik(damped, study::PlotStyle{.formulas = model::Formulas::exact, .grid = true, .value_scale_px = 40,
                                        .markers = study::markers_of(drawn(damped), {.settling_band_percent = c.percent})});
        EXPECT_EQ(dotted_rows(study::band_colour), c.rows);
    }
}

// Markers take only the background's and the grid's pixels: every curve, axis, tick, number and
// the title stay, and nothing outside the plot area changes.
TEST_F(LabMarkers, MarkersTakeOnlyFreePixels) {
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid);
        const model::ParameterSet p = set(1, 1, 1, 0, 1, 0);
        study::PlotStyle style{.formulas = model::Formulas::exact, .grid = grid};
        style.earlier.push_back({set(1, 0.5f, 1, 0, 1, 0), colour::lightgreen});
        grafik(p, style);
        const std::vector<std::uint8_t> plain = area_pixels();
        const std::vector<std::uint8_t> screen_before = platform::headless::snapshot_now().pixels;
        style.markers = study::markers_of(drawn(p), {});
        grafik(p, style);
        const std::vector<std::uint8_t> marked = area_pixels();
        int changed = 0, over_grid = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (plain[i] == marked[i]) continue;
            ++changed;
            over_grid += plain[i] == colour::darkgray;
            ASSERT_TRUE(plain[i] == colour::black || plain[i] == colour::darkgray) << "pixel " << i << " was " << int(plain[i]);
            ASSERT_TRUE(marked[i] == study::marker_colour || marked[i] == study::band_colour);
        }
        EXPECT_GT(changed, 50);
        // The grid's dots are free: the band and the markers' dotted lines run over them too.
        if (grid) {
            EXPECT_GT(over_grid, 0);
        }
        const std::vector<std::uint8_t> screen_after = platform::headless::snapshot_now().pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (x >= area_left && x <= area_left + last_column && y >= area_top && y <= area_top + last_row) continue;
                ASSERT_EQ(screen_before[static_cast<std::size_t>(y * 640 + x)], screen_after[static_cast<std::size_t>(y * 640 + x)])
                    << x << ", " << y;
            }
    }
}

// No marker for a value that does not exist: a curve that never settles has neither the band nor
// its point, and a set that is no element has none at all.
TEST(LabMarkerValues, NoMarkerWithoutItsValue) {
    EXPECT_TRUE(study::markers_of(drawn(set(0, 0, 1, 0, 1, 0)), {}).points.empty());
    EXPECT_TRUE(study::markers_of(drawn(set(1, 0, 0, 0, 1, 0)), {}).points.empty());
    const study::Markers undamped = study::markers_of(drawn(set(0, 1, 1, 0, 1, 0)), {});
    EXPECT_TRUE(undamped.band.empty());
    for (const study::MarkedPoint& p : undamped.points) EXPECT_FALSE(p.label.starts_with("tр")) << p.label;
    const study::Markers damped = study::markers_of(drawn(set(1, 1, 1, 0, 1, 0)), {});
    std::vector<std::string> labels;
    for (const study::MarkedPoint& p : damped.points) labels.push_back(p.label);
    // The rise is measured on every kind: its 10 % and 90 % points come first.
    EXPECT_EQ(labels, (std::vector<std::string>{"", "tн", "tм 1.16", "tр5"}));
}

// The rise's two points stand at the definitions' limits: values at their shares of the step.
TEST(LabMarkerValues, TheRisesPointsAreAtTheDefinitionsLimits) {
    const struct {
        const char* what;
        model::ParameterSet set;
        double from, to;
    } cases[] = {
        {"second order, 10-90", set(2, 0.5f, 1, 0, 2, -3), 10, 90},
        {"second order, 5-95", set(2, 0.5f, 1, 0, 2, -3), 5, 95},
        {"damped, a step down, 5-95", set(1.2f, 0.8f, 1, 3, 1, -1), 5, 95},
        {"damped, 0-100", set(1, 1, 1, 0, 1, 0), 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const model::Definitions d{.rise_from_percent = c.from, .rise_to_percent = c.to};
        const study::DrawnCurve curve{c.set, model::Formulas::exact, model::measure(c.set, model::Formulas::exact, d)};
        const study::Markers markers = study::markers_of(curve, d);
        ASSERT_GE(markers.points.size(), 2u);
        const double Yn = double{c.set.K} * c.set.Xn, step = double{c.set.K} * c.set.Xk - Yn;
        EXPECT_EQ(markers.points[0].label, "");
        EXPECT_NEAR(markers.points[0].value, Yn + step * c.from / 100.0, 1e-6);
        EXPECT_EQ(markers.points[1].label, "tн");
        EXPECT_NEAR(markers.points[1].value, Yn + step * c.to / 100.0, 1e-6);
        EXPECT_NEAR(markers.points[1].t - markers.points[0].t, curve.measured.rise_time, 1e-4);
    }
}

}  // namespace
