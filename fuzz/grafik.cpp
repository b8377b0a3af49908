// The response plot on six arbitrary floats (T1, T2, K, Xn, Xk, Q: 24 bytes; NaN, infinities,
// both zeros, denormals, huge values, values one ulp around each kind's limits). A byte before
// them may swap in a value from a table of edge cases for each parameter (its bits 0 to 5) and
// chooses the formulas (bit 6: the exact ones).
// Whatever the values: nothing outside the plot area changes; every finite point inside it that a
// line reaches (one with a finite neighbour) is drawn at the row the plot's own layout gives it
// (study::curve_points); on return the plot area is the viewport with clipping on, the colour is
// magenta and the position is the last point drawn.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "model/parameters.h"
#include "platform/colours.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "study/curve_points.h"
#include "study/grafik.h"
#include "require.h"
#include "unrecorded.h"

namespace {

using fuzz::require;

using platform::colour::magenta, platform::colour::yellow;
constexpr int marker = platform::colour::cyan;  // what the screen holds before the plot

bool in(const platform::Rect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

const float edge_values[] = {
    0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 0.5f,
    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
    std::nextafter(2.0f, 0.0f), std::nextafter(2.0f, 3.0f), 1e-30f, 1e30f, 32767.0f, 32768.0f, -32769.0f, 1e-7f,
};

// The tick pairs that later columns draw over earlier points: the time-axis ticks stand at
// columns 2, 52, 102, ... on rows 169 to 175, the value-axis ticks on rows -28, 22, 72, ... in
// columns 249 to 255 (plot coordinates).
bool under_a_tick(int column, int row) {
    if (column % 50 == 2 && row >= 169 && row <= 175) return true;
    return column >= 249 && column <= 255 && (row + 28) % 50 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 25) return 0;
    float values[6];
    std::memcpy(values, data + 1, sizeof values);
    // Each bit of the first byte swaps one parameter for an edge case chosen by its own bytes.
    for (int i = 0; i < 6; ++i) {
        if ((data[0] >> i) & 1) values[i] = edge_values[data[1 + 4 * i] % std::size(edge_values)];
    }
    const model::ParameterSet parameters{values[0], values[1], values[2], values[3], values[4], values[5]};
    const model::Formulas formulas = (data[0] >> 6) & 1 ? model::Formulas::exact : model::Formulas::original;

    const study::PlotLayout plot = study::plot_layout();
    const platform::Rect plot_area{plot.x1, plot.y1, plot.x2, plot.y2};
    fuzz::start_graphics();
    platform::setfillstyle(1, marker);
    platform::bar(0, 0, 639, 479);
    const std::vector<std::uint8_t> before(platform::current_screen().pixels().begin(), platform::current_screen().pixels().end());

    study::grafik(parameters, formulas);

    const platform::Screen& screen = platform::current_screen();
    for (int y = 0; y < platform::Screen::height; ++y) {
        for (int x = 0; x < platform::Screen::width; ++x) {
            if (in(plot_area, x, y)) continue;
            require(screen.pixels()[static_cast<std::size_t>(y * 640 + x)] == before[static_cast<std::size_t>(y * 640 + x)],
                    "nothing outside the plot area changes");
        }
    }

    // The points as the curve's columns give them: rows in plot coordinates, NaN where not finite.
    const int xm = plot.xm, ym = plot.ym;
    std::vector<double> rows;
    for (const study::CurvePoint& point : study::curve_points(plot, parameters, formulas)) rows.push_back(point.row);
    require(rows.size() == static_cast<std::size_t>(xm) + 1, "a point for every column");
    int last_column = -1;
    for (int column = 0; column <= xm; ++column) {
        const double row = rows[static_cast<std::size_t>(column)];
        if (std::isnan(row)) continue;
        last_column = column;
        const bool reached = (column > 0 && !std::isnan(rows[static_cast<std::size_t>(column - 1)])) ||
                             (column < xm && !std::isnan(rows[static_cast<std::size_t>(column + 1)]));
        if (!reached || row < 0 || row > ym) continue;
        const int r = static_cast<int>(row);
        const int shown = screen.pixels()[static_cast<std::size_t>((plot_area.top + r) * 640 + plot_area.left + column)];
        require(shown == magenta || (shown == yellow && under_a_tick(column, r)), "every finite visible point is drawn");
    }

    const platform::Rect viewport = screen.viewport();
    require(viewport.left == plot_area.left && viewport.top == plot_area.top && viewport.right == plot_area.right &&
                viewport.bottom == plot_area.bottom && screen.clipping(),
            "the plot area is the viewport on return, clipping on");
    require(platform::getcolor() == magenta, "the colour is magenta on return");
    // The last point's row is the one drawn unless a row beyond 16 bits before it was limited,
    // which may move both ends of that segment.
    int expected_x = 0;
    std::optional<int> expected_y = 0;
    if (last_column >= 0) {
        expected_x = last_column;
        const double last_row = rows[static_cast<std::size_t>(last_column)];
        const double previous_row = last_column > 0 ? rows[static_cast<std::size_t>(last_column - 1)] : std::nan("");
        const bool fits = std::abs(last_row) <= 32767 && (std::isnan(previous_row) || std::abs(previous_row) <= 32767);
        expected_y = fits ? std::optional<int>(static_cast<int>(last_row)) : std::nullopt;
    }
    if (platform::getx() != expected_x || (expected_y && platform::gety() != *expected_y)) {
        std::fprintf(stderr, "position (%d, %d), expected (%d, %d)\n", platform::getx(), platform::gety(), expected_x,
                     expected_y.value_or(-99999));
        require(false, "the position is the last point drawn, (0, 0) when no point was finite");
    }
    return 0;
}
