#include "study/curve_points.h"

#include <cmath>
#include <limits>

#include "platform/graphics.h"

namespace study {
namespace {

// The kind's response function with its constants, formed once per curve.
struct Response {
    model::ElementKind kind;
    model::ParameterSet set;
    model::OutputLevels levels;
    model::Formulas formulas;
    model::SecondOrderConstants second_order{};
    model::DampedConstants damped{};
    model::exact::DampedConstants exact_damped{};
};

Response response_of(const model::ParameterSet& set, model::Formulas formulas) {
    Response r{.kind = model::classifyElement(set.T1, set.T2), .set = set, .levels = model::outputLevels(set),
               .formulas = formulas};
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

}  // namespace

PlotLayout plotLayout() {
    PlotLayout p{};
    p.mx = 50;
    p.my = 50;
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

double columnTime(const PlotLayout& plot, float xi) {
    return static_cast<double>((static_cast<long double>(xi) - plot.xc) / plot.mx);
}

double rowOfValue(const PlotLayout& plot, double yt) {
    if (!std::isfinite(yt)) return std::numeric_limits<double>::quiet_NaN();
    // The 0.5 is subtracted together with my * yt: inside the area the row is the integer part
    // of yc - 0.5 - 50 * value, so the value 0 lies on row 171, just above the time axis.
    const float yj = static_cast<float>(plot.yc - (plot.my * static_cast<long double>(yt) + 0.5L));
    return std::trunc(static_cast<double>(yj));
}

std::vector<CurvePoint> curvePoints(const PlotLayout& plot, const model::ParameterSet& parameters,
                                    model::Formulas formulas) {
    const Response response = response_of(parameters, formulas);
    std::vector<CurvePoint> points;
    for (float xi = 0.0f; xi <= plot.xm; xi += 1.0f) {
        const auto t = static_cast<float>(columnTime(plot, xi));
        const double yt = response_at(response, t);
        points.push_back({xi, t, yt, rowOfValue(plot, yt)});
    }
    return points;
}

}  // namespace study
