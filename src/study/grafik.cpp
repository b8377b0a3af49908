#include "study/grafik.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "model/response.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "study/curve_points.h"
#include "study/curve_rows.h"

namespace study {
namespace {

constexpr int magenta = 5;
constexpr int yellow = 14;
constexpr int white = 15;

// Every conversion of a coordinate to a pixel truncates toward zero. Callers must pass a value
// that fits 16 bits.
std::int16_t pixel(double coordinate) { return static_cast<std::int16_t>(coordinate); }

std::string_view title_of(model::ElementKind kind) {
    switch (kind) {
        case model::ElementKind::FirstOrder: return "Проста аперiодична ланка першого порядку";
        case model::ElementKind::SecondOrder: return "Проста аперiодична ланка другого порядку";
        case model::ElementKind::Damped: return "Ланка з затухаючим перехiдним процесом";
    }
    return {};
}

// The response function of the kind with its constants, formed once per curve.
struct Response {
    model::ElementKind kind;
    model::ParameterSet set;
    model::OutputLevels levels;
    model::SecondOrderConstants second_order{};
    model::DampedConstants damped{};
    model::Formulas formulas;
    model::exact::DampedConstants exact_damped{};
};

// The kind and its derived constants, for the values the set holds now.
Response response_of(const model::ParameterSet& set, model::OutputLevels levels, model::Formulas formulas) {
    Response r{.kind = model::classifyElement(set.T1, set.T2), .set = set, .levels = levels, .formulas = formulas};
    if (r.kind == model::ElementKind::SecondOrder) {
        r.second_order = model::secondOrderConstants(set.T1, set.T2);
    } else if (r.kind == model::ElementKind::Damped) {
        r.damped = model::dampedConstants(set.T1, set.T2);
        r.exact_damped = model::exact::dampedConstants(set.T1, set.T2);
    }
    return r;
}

float response_at(const Response& r, float t) {
    const float Yn = r.levels.Yn, Yk = r.levels.Yk, Q = r.set.Q;
    if (r.formulas == model::Formulas::exact) {
        switch (r.kind) {
            case model::ElementKind::FirstOrder: return model::exact::f1(t, r.set.T1, Yn, Yk, Q);
            case model::ElementKind::SecondOrder:
                return model::exact::f2(t, r.second_order.T_, r.second_order.T__, Yn, Yk, Q);
            case model::ElementKind::Damped:
                return model::exact::f3(t, r.exact_damped.T_T, Yn, Yk, Q, r.exact_damped.omega);
        }
    }
    switch (r.kind) {
        case model::ElementKind::FirstOrder: return model::f1(t, r.set.T1, Yn, Yk, Q);
        case model::ElementKind::SecondOrder:
            return model::f2(t, r.second_order.T_, r.second_order.T__, Yn, Yk, Q);
        case model::ElementKind::Damped: return model::f3(t, r.damped.T_T, Yn, Yk, Q, r.damped.a);
    }
    return std::numeric_limits<float>::quiet_NaN();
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
    const PlotLayout plot = plotLayout();
    std::int16_t tt = 0;  // columns since the last tick
    platform::setviewport(plot.x1, plot.y1, plot.x2, plot.y2, 1);

    const model::OutputLevels levels = model::outputLevels(parameters);
    // Only the plot area is cleared: the legend, the caption and the prompts beside it stay.
    platform::clearviewport();
    const Response response = response_of(parameters, levels, formulas);

    platform::setcolor(white);
    platform::outtextxy(100, 130, title_of(response.kind));
    platform::setcolor(white);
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
            platform::setcolor(yellow);
            draw_tick_pair(xi, plot.xc, plot.yc, plot.Z);
            tt = 0;
        }
        const double t = columnTime(plot, xi);
        const double yt = response_at(response, static_cast<float>(t));
        platform::setcolor(magenta);
        if (!std::isfinite(yt)) {
            joined = false;
            continue;
        }
        const double row = rowOfValue(plot, yt);
        const std::int16_t column = pixel(xi);
        if (!joined) {
            platform::moveto(column, limitRow(row));
        } else {
            const SegmentRows rows = limitSegmentRows(previous_row, row, plot.ym);
            // Only for a row beyond 16 bits can the limited start differ from the last end.
            if (rows.from != platform::gety()) platform::moveto(column - 1, rows.from);
            platform::lineto(column, rows.to);
        }
        joined = true;
        previous_row = row;
    }
}

}  // namespace study
