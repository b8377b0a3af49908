#include "study/curve_points.h"

#include <cmath>
#include <limits>

#include "platform/graphics.h"

namespace study {

PlotLayout plot_layout(int time_scale_px, int value_scale_px, ValueRows value_rows) {
    PlotLayout p{};
    p.value_rows = value_rows;
    p.mx = static_cast<std::int16_t>(time_scale_px);
    p.my = static_cast<std::int16_t>(value_scale_px);
    p.t1t = p.my;
    const auto xmax = static_cast<std::int16_t>(platform::getmaxx());
    const auto ymax = static_cast<std::int16_t>(platform::getmaxy());
    p.W = 60.0f;
    p.x1 = static_cast<std::int16_t>(70.0 + p.W);
    p.y1 = static_cast<std::int16_t>(70.0 + p.W);
    p.Z = p.W / 2.0f;
    p.x2 = static_cast<std::int16_t>(xmax - 5);
    p.y2 = static_cast<std::int16_t>(ymax - 5);
    p.xm = static_cast<std::int16_t>(p.x2 - p.x1);
    p.ym = static_cast<std::int16_t>(p.y2 - p.y1);
    p.xc = static_cast<float>(p.xm / 2);
    p.yc = static_cast<float>(p.ym / 2);
    return p;
}

double row_of_value(const PlotLayout& plot, double yt) {
    if (!std::isfinite(yt)) return std::numeric_limits<double>::quiet_NaN();
    // The design subtracts the 0.5 together with my * yt: inside the area the row is the integer
    // part of yc - 0.5 - 50 * value, so the value 0 lies on row 171, just above the time axis. The
    // grid's rows add it instead, which rounds yc - my * yt to its nearest row.
    const long double half = plot.value_rows == ValueRows::design ? 0.5L : -0.5L;
    const float yj = static_cast<float>(plot.yc - (plot.my * static_cast<long double>(yt) + half));
    return std::trunc(static_cast<double>(yj));
}

double column_of_time(const PlotLayout& plot, double t) {
    if (!std::isfinite(t)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(std::floor(plot.xc + plot.mx * static_cast<long double>(t) + 0.5L));
}

CurvePoint curve_point(const PlotLayout& plot, const model::StepResponse& response, float xi) {
    const double t = static_cast<double>((static_cast<long double>(xi) - plot.xc) / plot.mx);
    const double yt = response.at(static_cast<float>(t));
    return {xi, static_cast<float>(t), yt, row_of_value(plot, yt)};
}

std::vector<CurvePoint> curve_points(const PlotLayout& plot, const model::ParameterSet& parameters,
                                    model::Formulas formulas) {
    const model::StepResponse response(parameters, formulas);
    std::vector<CurvePoint> points;
    for (float xi = 0.0f; xi <= plot.xm; xi += 1.0f) points.push_back(curve_point(plot, response, xi));
    return points;
}

}  // namespace study
