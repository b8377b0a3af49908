// The grid read back from the picture: the rows of its labelled lines and the columns of its
// labelled times give a value and a time to every pixel, and a curve must lie where they say.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/response.h"
#include "platform/colours.h"
#include "platform/headless/headless.h"
#include "study/grafik.h"
#include "study/plot_marks.h"
#include "support/plot_screen.h"

namespace {

using namespace plot_screen;
namespace colour = platform::colour;
using platform::headless::Snapshot;

// What the grid says, as read from the picture: the axes and the labelled lines.
struct ReadGrid {
    int axis_row = 0, axis_column = 0;    // the white time and value axes: value 0, time 0
    std::map<int, int> value_rows;        // label -> row of the dotted line it names
    std::map<int, int> time_columns;      // label -> column of the dotted line it names

    double row_of(double value) const {
        const auto& [label, row] = *value_rows.begin();
        return axis_row + (row - axis_row) * value / label;
    }
    double time_at(int column) const {
        const auto& [label, x] = *time_columns.begin();
        return static_cast<double>(column - axis_column) * label / (x - axis_column);
    }
};

int count_in_row(int y, int c) {
    int n = 0;
    for (int x = 1; x < last_column; ++x) n += at(x, y) == c;
    return n;
}
int count_in_column(int x, int c) {
    int n = 0;
    for (int y = 1; y < last_row; ++y) n += at(x, y) == c;
    return n;
}

// The number written in LIGHTGRAY with its top-left corner in the box, if any.
std::optional<int> label_in(const Snapshot& s, int left, int top, int right, int bottom) {
    for (int v = -60; v <= 60; ++v) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (s.has_text8(area_left + x, area_top + y, std::to_string(v), colour::lightgray)) return v;
    }
    return std::nullopt;
}

ReadGrid read_grid() {
    const Snapshot s = platform::headless::snapshot_now();
    ReadGrid g;
    // The axes stand where the design puts them at every scale; the grid's 0 is on them.
    g.axis_row = 172;
    g.axis_column = 252;
    for (int y = 1; y < last_row; ++y) {
        if (count_in_row(y, colour::darkgray) < 40) continue;
        if (auto v = label_in(s, g.axis_column - 45, y - 5, g.axis_column - 8, y - 1); v && *v != 0) g.value_rows[*v] = y;
    }
    for (int x = 1; x < last_column; ++x) {
        if (count_in_column(x, colour::darkgray) < 40) continue;
        if (auto t = label_in(s, x - 14, g.axis_row + 3, x + 2, g.axis_row + 7); t && *t != 0) g.time_columns[*t] = x;
    }
    return g;
}

using LabGrid = PlotTest;

// For every column whose value the grid puts inside the area, the curve has a pixel within half a
// row of that value's row (a steep column holds many rows; a flat one exactly one): it crosses
// every labelled line on that line's row, at the time the time axis labels.
TEST_F(LabGrid, CurvesLieOnTheValuesAndTimesTheGridLabels) {
    for (int value_scale : {5, 20, 50}) {
        for (int time_scale : {5, 25, 50}) {
            const study::PlotLayout layout = study::plot_layout(time_scale, value_scale);
            const study::TickSteps steps = study::tick_steps(layout);
            const float step = static_cast<float>(steps.time_step), level = 2.0f * static_cast<float>(steps.value_step);
            // The step at a labelled time near the left edge, to twice a labelled value: the curve
            // rises across the grid's lines and then runs along one.
            const struct {
                const char* kind;
                model::ParameterSet set;
            } curves[] = {
                {"first order", set(step / 2, 0, level, 0, 1, -4 * step)},
                {"damped", set(0.3f * step, 0.2f * step, level, 0, 1, -4 * step)},
            };
            for (const auto& curve : curves) {
                SCOPED_TRACE(std::string(curve.kind) + " at value scale " + std::to_string(value_scale) +
                             ", time scale " + std::to_string(time_scale));
                study::grafik(curve.set, study::PlotStyle{.grid = true, .time_scale_px = time_scale, .value_scale_px = value_scale});
                const ReadGrid grid = read_grid();
                ASSERT_FALSE(grid.value_rows.empty());
                ASSERT_FALSE(grid.time_columns.empty());
                const model::StepResponse response(curve.set, model::Formulas::original);
                int checked = 0, off = 0;
                for (int x = 1; x < last_column; ++x) {
                    const double row = grid.row_of(response.at(static_cast<float>(grid.time_at(x))));
                    if (!(row >= 2 && row <= last_row - 2)) continue;
                    double nearest = 1e9;
                    // The design's ticks, drawn after the curve has passed, cover it where they meet.
                    for (int c : {colour::magenta, colour::yellow})
                        for (int y : rows_of(x, c)) nearest = std::min(nearest, std::abs(y - row));
                    ++checked;
                    if (nearest > 0.5 + 1e-9) {
                        if (off++ < 3) ADD_FAILURE() << "column " << x << ": the grid puts it on row " << row
                                                     << ", the nearest curve pixel is " << nearest << " rows off";
                    }
                }
                EXPECT_GT(checked, 100);
                EXPECT_EQ(off, 0) << "of " << checked << " columns";
            }
        }
    }
}

}  // namespace
