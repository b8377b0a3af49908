#include "study/grafik.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/response.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "study/curve_points.h"
#include "study/curve_rows.h"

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

}  // namespace

void grafik(const model::ParameterSet& parameters, model::Formulas formulas) {
    // mx, my, the area's corners, the axes' crossing point and the tick constants.
    const PlotLayout plot = plot_layout();
    std::int16_t tt = 0;  // columns since the last tick
    platform::setviewport(plot.x1, plot.y1, plot.x2, plot.y2, 1);

    // Only the plot area is cleared: the legend, the caption and the prompts beside it stay.
    platform::clearviewport();
    const model::StepResponse response(parameters, formulas);

    platform::setcolor(colour::white);
    platform::outtextxy(100, 130, title_of(response.kind()));
    platform::setcolor(colour::white);
    platform::rectangle(0, 0, plot.xm, plot.ym);
    platform::line(0, pixel(plot.yc), plot.xm, pixel(plot.yc));
    platform::line(pixel(plot.xc), 0, pixel(plot.xc), plot.ym);

    // The curve grows column by column. Each tick pair is drawn before its column's point, so
    // the order decides what covers what. A point whose value is not finite is left out, and the
    // curve starts again at the next finite point without a line across the gap.
    bool joined = false;         // whether the previous column left a point to draw from
    double previous_row = 0.0;   // that point's row, truncated but not limited
    for (float xi = 0.0f; xi <= plot.xm; xi += 1.0f) {
        platform::delay(2);
        ++tt;
        if (tt == plot.t1t) {
            platform::setcolor(colour::yellow);
            draw_tick_pair(xi, plot.xc, plot.yc, plot.Z);
            tt = 0;
        }
        const CurvePoint point = curve_point(plot, response, xi);
        platform::setcolor(colour::magenta);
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
}

}  // namespace study
