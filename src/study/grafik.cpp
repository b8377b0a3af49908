#include "study/grafik.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/response.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "study/curve_points.h"
#include "study/curve_rows.h"
#include "study/plot_marks.h"

namespace study {
namespace {

namespace colour = platform::colour;

// Every conversion of a coordinate to a pixel truncates toward zero. Callers must pass a value
// that fits 16 bits.
std::int16_t pixel(double coordinate) { return static_cast<std::int16_t>(coordinate); }

std::string_view title_of(model::ElementKind kind) {
    switch (kind) {
        case model::ElementKind::first_order: return "Проста аперiодична ланка першого порядку";
        case model::ElementKind::second_order: return "Проста аперiодична ланка другого порядку";
        case model::ElementKind::damped: return "Ланка з затухаючим перехiдним процесом";
    }
    return {};
}

// The tick pair of column c. Both ticks take their place from the column counter and the offsets
// 17 + Z and 47 + Z (47 and 77 on this screen), not from the axes' crossing point: the time-axis
// tick stands 47 columns behind the curve, the value-axis tick uses the column number as a row.
// Both land on whole units of time and value; those off the area are cut by the viewport.
void draw_tick_pair(float c, float xc, float yc, float Z) {
    const double time_tick_x = c - (17.0 + Z);
    platform::line(pixel(time_tick_x), pixel(yc - 3.0), pixel(time_tick_x), pixel(yc + 3.0));
    const double value_tick_y = c - (47.0 + Z);
    platform::line(pixel(xc - 3.0), pixel(value_tick_y), pixel(xc + 3.0), pixel(value_tick_y));
}

// Which ticks a curve brings with it as it grows.
enum class Ticks {
    none,      // a kept curve, drawn again at once
    original,  // the tick pairs of the 50 x 50 plot
    scaled,    // ticks that follow other scales
};

// Draws the curve column by column in `colour`; with ticks, pausing 2 ms before each column. Each
// tick is drawn before its column's point, so the order decides what covers what. A point whose
// value is not finite is left out, and the curve starts again at the next finite point without a
// line across the gap. Returns the points.
std::vector<CurvePoint> draw_curve(const PlotLayout& plot, const model::StepResponse& response, int colour,
                                   Ticks ticks) {
    std::vector<CurvePoint> points;
    std::int16_t tt = 0;         // columns since the last tick
    bool joined = false;         // whether the previous column left a point to draw from
    double previous_row = 0.0;   // that point's row, truncated but not limited
    for (float xi = 0.0f; xi <= plot.xm; xi += 1.0f) {
        if (ticks != Ticks::none) platform::delay(2);
        ++tt;
        if (ticks == Ticks::original && tt == plot.t1t) {
            platform::setcolor(colour::yellow);
            draw_tick_pair(xi, plot.xc, plot.yc, plot.Z);
            tt = 0;
        } else if (ticks == Ticks::scaled) {
            platform::setcolor(colour::yellow);
            draw_scaled_ticks(plot, static_cast<int>(xi));
        }
        const CurvePoint point = curve_point(plot, response, xi);
        points.push_back(point);
        platform::setcolor(colour);
        if (std::isnan(point.row)) {
            joined = false;
            continue;
        }
        const std::int16_t column = pixel(xi);
        if (!joined) {
            platform::moveto(column, limit_row(point.row));
        } else {
            const SegmentRows rows = limit_segment_rows(previous_row, point.row, plot.ym);
            // Only for a row beyond 16 bits can the limited start differ from the last end.
            if (rows.from != platform::gety()) platform::moveto(column - 1, rows.from);
            platform::lineto(column, rows.to);
        }
        joined = true;
        previous_row = point.row;
    }
    return points;
}

}  // namespace

void grafik(const model::ParameterSet& parameters, model::Formulas formulas) {
    grafik(parameters, PlotStyle{.formulas = formulas});
}

void grafik(const model::ParameterSet& parameters, const PlotStyle& style) {
    // mx, my, the area's corners, the axes' crossing point and the tick constants.
    const PlotLayout plot = plot_layout(style.time_scale_px, style.value_scale_px,
                                        style.grid ? ValueRows::on_grid : ValueRows::design);
    platform::setviewport(plot.x1, plot.y1, plot.x2, plot.y2, 1);

    // Only the plot area is cleared: the legend, the caption and the prompts beside it stay.
    platform::clearviewport();
    const model::StepResponse response(parameters, style.formulas);

    const std::string_view title = style.title.empty() ? title_of(response.kind()) : std::string_view(style.title);
    constexpr int title_x = 100, title_y = 130;
    const int title_right = title_x + static_cast<int>(platform::cp866::from_utf8(title).size()) * 8 - 1;
    const Box title_box{title_x - 2, title_y - 2, title_right + 2, title_y + 9};
    if (style.grid) draw_grid_and_numbers(plot, title_box);
    platform::setcolor(colour::white);
    platform::outtextxy(title_x, title_y, title);
    platform::setcolor(colour::white);
    platform::rectangle(0, 0, plot.xm, plot.ym);
    platform::line(0, pixel(plot.yc), plot.xm, pixel(plot.yc));
    platform::line(pixel(plot.xc), 0, pixel(plot.xc), plot.ym);

    std::vector<std::vector<CurvePoint>> curves;
    for (const KeptCurve& kept : style.earlier) {
        curves.push_back(draw_curve(plot, model::StepResponse(kept.parameters, style.formulas), kept.colour, Ticks::none));
    }
    const bool original_ticks = plot.mx == design_scale_px && plot.my == design_scale_px;
    curves.push_back(draw_curve(plot, response, style.colour, original_ticks ? Ticks::original : Ticks::scaled));
    draw_markers(plot, style.markers);
    if (!style.measured.empty()) {
        const int x = platform::getx(), y = platform::gety();
        platform::setcolor(colour::magenta);
        draw_measured_lines(plot, style.measured, curves, title_box);
        platform::moveto(x, y);
    }
}

}  // namespace study
