#include "model/measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace model {
namespace {

using Outcome = StepCharacteristics::Outcome;
using Settling = StepCharacteristics::Settling;
constexpr double pi = std::numbers::pi;
constexpr double nan = StepCharacteristics::nan;

// The base of the original formulas' exponentials (response.cpp). b^(-t / T) is e^(-t / (T / ln b)),
// so their aperiodic curves are the exact ones of time constants shorter by ln b.
const double log_original_base = std::log(2.71);

// The curve of an element in double precision, as its deviation from the steady value in parts of
// the step, d(tau) = u(tau) - 1, at the time tau since the step: -1 at the step, 0 once settled.
struct Curve {
    enum class Shape { first_order, aperiodic, critical, oscillating } shape = Shape::first_order;
    double T = 0.0;   // first_order and critical: the time constant
    double T_ = 0.0;  // aperiodic: the larger time constant (in size)
    double T__ = 0.0; // aperiodic: the smaller one
    // oscillating: d = -e^(-decay tau) (cos(omega tau) + c sin(omega tau))
    double decay = 0.0, omega = 0.0, c = 0.0;

    double deviation(double tau) const {
        switch (shape) {
            case Shape::first_order: return -std::exp(-tau / T);
            case Shape::critical: return -(1.0 + tau / T) * std::exp(-tau / T);
            case Shape::aperiodic: {
                // A T__ so small that tau / T__ is infinite contributes 0, not 0 * e^-inf = NaN.
                const double fast = tau == 0.0 ? T__ : T__ * std::exp(-tau / T__);
                return -(T_ * std::exp(-tau / T_) - fast) / (T_ - T__);
            }
            case Shape::oscillating:
                return -std::exp(-decay * tau) * (std::cos(omega * tau) + c * std::sin(omega * tau));
        }
        return nan;
    }
    double value(double tau) const { return 1.0 + deviation(tau); }
};

// Halves [low, high] down to the resolution of a double: `before` holds at low and not at high.
template <typename Before>
double boundary(double low, double high, Before before) {
    for (int i = 0; i < 2100; ++i) {
        const double middle = low + (high - low) / 2.0;
        if (middle <= low || middle >= high) break;
        (before(middle) ? low : high) = middle;
    }
    return low + (high - low) / 2.0;
}

// When a curve that rises monotonically from below `level` reaches it, after `from`; the bracket
// grows from `scale` until it holds the crossing.
double time_to(const Curve& u, double level, double from, double scale) {
    double high = from + scale;
    for (int i = 0; i < 2100 && u.value(high) < level; ++i) high = from + 2.0 * (high - from);
    return boundary(from, high, [&](double t) { return u.value(t) < level; });
}

// The last time a decaying oscillation is farther than `band` from its steady value. Its
// deviation is -R e^(-decay tau) cos(omega tau - phi) with R = sqrt(1 + c^2), phi = atan(c): humps
// between the zeros z_k = (phi + pi/2 + k pi) / omega, the k-th at its largest at
// tau_k = (phi - atan(decay / omega) + k pi) / omega, where it is M_k = R cos(atan(decay / omega))
// e^(-decay tau_k), each smaller than the one before. The last hump whose top is outside the band
// holds the answer on its way down from tau_k to z_k, where the deviation falls monotonically.
// Past ten million humps a half period is below 1e-7 of the time, and the crossing of the humps'
// envelope is the answer to that precision (and the humps' times no longer resolve).
double settling_of_oscillation(const Curve& u, double band) {
    const double phi = std::atan(u.c);
    const double lean = std::atan(u.decay / u.omega);
    const double top = std::hypot(1.0, u.c) * std::cos(lean);
    auto top_time = [&](double k) { return (phi - lean + k * pi) / u.omega; };
    auto zero_time = [&](double k) { return (phi + pi / 2.0 + k * pi) / u.omega; };
    auto outside = [&](double k) { return std::log(top) - u.decay * top_time(k) > std::log(band); };
    const double first = std::ceil((-(phi + pi / 2.0)) / pi + 1e-12);  // the first hump that ends after the step
    const double envelope_time = (std::log(top) - std::log(band)) / u.decay;
    double k = std::floor((u.omega * envelope_time - phi + lean) / pi);
    if (k - first > 1e7) return envelope_time;
    k = std::max(k, first);
    for (int i = 0; i < 8 && outside(k + 1.0); ++i) k += 1.0;
    for (int i = 0; i < 8 && k > first && !outside(k); --i) k -= 1.0;
    const double from = std::max(0.0, top_time(k));
    return boundary(from, zero_time(k), [&](double t) { return std::abs(u.deviation(t)) > band; });
}

// The definitions' rise limits as shares of the step, the settling bands likewise.
double share(double percent) { return percent / 100.0; }

// Rise, peak and settling of an oscillating curve that decays (or does not: `settles` false).
void measure_oscillation(const Curve& u, const Definitions& d, bool settles, StepCharacteristics& c) {
    c.period = 2.0 * pi / u.omega;
    // The extremes of u stand at tau_k (see settling_of_oscillation); the odd ones are maxima. The
    // first maximum after the step is the peak, u rises to it from the last minimum before it.
    const double phi = std::atan(u.c), lean = std::atan(u.decay / u.omega);
    double k = std::ceil((-(phi - lean)) / pi);  // the first extreme at or after the step
    if (std::fmod(k, 2.0) == 0.0) k += 1.0;
    const double peak = std::max(0.0, (phi - lean + k * pi) / u.omega);
    const double valley = std::max(0.0, (phi - lean + (k - 1.0) * pi) / u.omega);
    const double overshoot = u.deviation(peak);
    if (std::isnormal(overshoot) && overshoot > 0.0) {
        c.peak_time = peak;
        c.overshoot_percent = overshoot * 100.0;
    } else {
        c.overshoot_unresolved = true;
    }
    // From the step: the rise's lower limit 0 is the step itself, even where the curve dips first.
    auto reach = [&](double level) {
        if (level <= 0.0) return 0.0;
        return boundary(valley, peak, [&](double t) { return u.value(t) < level; });
    };
    const double to = share(d.rise_to_percent);
    if (!c.overshoot_unresolved || to < 1.0) c.rise_time = reach(to) - reach(share(d.rise_from_percent));
    if (!settles) return;
    c.settling_5 = settling_of_oscillation(u, share(d.settling_band_percent));
    if (d.second_settling_band_percent > 0.0) {
        c.settling_2 = settling_of_oscillation(u, share(d.second_settling_band_percent));
    }
}

// Rise and settling of a curve that rises monotonically to its steady value.
void measure_aperiodic(const Curve& u, double scale, const Definitions& d, StepCharacteristics& c) {
    auto reach = [&](double level) {
        if (level <= 0.0) return 0.0;
        if (u.shape == Curve::Shape::first_order) return -u.T * std::log1p(-level);  // the closed form
        return time_to(u, level, 0.0, scale);
    };
    if (d.rise_to_percent < 100.0) c.rise_time = reach(share(d.rise_to_percent)) - reach(share(d.rise_from_percent));
    c.settling_5 = reach(1.0 - share(d.settling_band_percent));
    if (d.second_settling_band_percent > 0.0) c.settling_2 = reach(1.0 - share(d.second_settling_band_percent));
    if (u.shape == Curve::Shape::first_order) c.level_time = reach(first_order_level);
}

// The curve of an element of the kind, T2 taken as |T2|, of the formulas; `scale` the time it
// takes to show its shape, to bracket its crossings. Not `defined` where the formulas give no
// curve (the original damped formula for T1 / T2 below -2, an oscillation beyond the doubles).
struct ElementCurve {
    Curve u;
    double scale = 0.0;
    bool defined = true;
};

ElementCurve element_curve(ElementKind kind, double T1, double T2, Formulas formulas) {
    // The original formulas' exponentials run faster by ln 2.71 than e's of the same constant.
    const bool exact = formulas == Formulas::exact;
    const double time_unit = exact ? 1.0 : 1.0 / log_original_base;
    ElementCurve e;
    Curve& u = e.u;
    switch (kind) {
        case ElementKind::first_order:
            u.T = T1 * time_unit;
            e.scale = std::abs(u.T);
            break;
        case ElementKind::second_order: {
            // (|T1| - 2 |T2|) (|T1| + 2 |T2|) does not cancel near a critical pair; T_ + T__ = T1
            // and T_ T__ = T2^2 give T__ without the difference T1 - r.
            const double r = std::sqrt(std::max(0.0, (std::abs(T1) - 2.0 * T2) * (std::abs(T1) + 2.0 * T2)));
            const double larger = (T1 + std::copysign(r, T1)) / 2.0;
            if (r == 0.0) {
                u.shape = Curve::Shape::critical;
                u.T = larger * time_unit;
            } else {
                u.shape = Curve::Shape::aperiodic;
                u.T_ = larger * time_unit;
                u.T__ = T2 * T2 / larger * time_unit;
            }
            e.scale = std::abs(larger * time_unit);
            break;
        }
        case ElementKind::damped: {
            const double root = std::sqrt((2.0 * T2 - std::abs(T1)) * (2.0 * T2 + std::abs(T1)));
            const double T_T = 2.0 * T2 * T2 / T1;  // infinite for T1 = 0: no decay
            u.shape = Curve::Shape::oscillating;
            if (exact) {
                u.omega = root / (2.0 * T2 * T2);
                u.decay = T1 / (2.0 * T2 * T2);
                u.c = u.decay / u.omega;
            } else {
                // The original formulas' damped curve: a = root / 2 * T2^2, and a sine term a / T_T.
                u.omega = root / 2.0 * (T2 * T2);
                u.decay = log_original_base / T_T;
                u.c = u.omega / T_T;
            }
            e.defined = u.omega > 0.0 && std::isfinite(u.omega) && std::isfinite(u.decay) && std::isfinite(u.c);
            e.scale = 2.0 * pi / u.omega;
            break;
        }
    }
    return e;
}

// The kind of the set's element, in the exact mode its true kind: T2 counts only as T2^2 there,
// so a pair with T1 / T2 below -2 is aperiodic.
ElementKind element_kind(const ParameterSet& set, Formulas formulas) {
    const ElementKind kind = classify_element(set.T1, set.T2);
    if (formulas == Formulas::exact && kind == ElementKind::damped &&
        std::abs(double{set.T1}) > 2.0 * std::abs(double{set.T2})) {
        return ElementKind::second_order;
    }
    return kind;
}

}  // namespace

StepCharacteristics measure(const ParameterSet& set, Formulas formulas, const Definitions& definitions) {
    StepCharacteristics c;
    c.definitions = definitions;
    c.kind = element_kind(set, formulas);
    const bool exact = formulas == Formulas::exact;
    const double T1 = set.T1, T2 = std::abs(double{set.T2});
    if (set.T1 == 0.0f && set.T2 == 0.0f) {
        c.outcome = Outcome::no_element;
        return c;
    }
    const OutputLevels levels = output_levels(set);
    if (!std::isfinite(levels.Yn) || !std::isfinite(levels.Yk)) {
        c.outcome = Outcome::undefined;
        return c;
    }
    if (levels.Yk == levels.Yn) {
        c.outcome = Outcome::no_step;
        return c;
    }
    const double Yn = double{set.K} * set.Xn, Yk = double{set.K} * set.Xk;
    c.steady_value = Yk;

    const ElementCurve e = element_curve(c.kind, T1, T2, formulas);
    const Curve& u = e.u;
    const double time_unit = exact ? 1.0 : 1.0 / log_original_base;
    const double scale = e.scale;
    bool decays = true;
    switch (c.kind) {
        case ElementKind::first_order:
            decays = u.T > 0.0;
            c.time_constant = T1;
            break;
        case ElementKind::second_order:
            decays = T1 > 0.0;
            c.critically_damped = u.shape == Curve::Shape::critical;
            c.damping_ratio = T1 / (2.0 * T2);
            c.natural_frequency = 1.0 / (T2 * time_unit);
            break;
        case ElementKind::damped: {
            if (!e.defined) {
                c.outcome = Outcome::undefined;
                return c;
            }
            if (exact) {
                c.damping_ratio = T1 / (2.0 * T2);
                c.natural_frequency = 1.0 / T2;
            }
            if (u.decay == 0.0) {
                c.settling = Settling::undamped;
                measure_oscillation(u, definitions, false, c);
            } else if (u.decay > 0.0) {
                measure_oscillation(u, definitions, true, c);
            } else {
                c.settling = Settling::grows;
                c.period = 2.0 * pi / u.omega;
            }
            if (std::isfinite(c.overshoot_percent)) c.peak_value = Yn + (Yk - Yn) * (1.0 + c.overshoot_percent / 100.0);
            return c;
        }
    }
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        c.outcome = Outcome::undefined;
        return c;
    }
    if (!decays) {
        c.settling = Settling::grows;
        return c;
    }
    measure_aperiodic(u, scale, definitions, c);
    return c;
}

double exact_value(const ParameterSet& set, double elapsed) {
    if (set.T1 == 0.0f && set.T2 == 0.0f) return nan;
    const double Yn = double{set.K} * set.Xn, Yk = double{set.K} * set.Xk;
    if (elapsed < 0.0) return Yn;
    const ElementCurve e = element_curve(element_kind(set, Formulas::exact), set.T1, std::abs(double{set.T2}),
                                         Formulas::exact);
    return e.defined ? Yn + (Yk - Yn) * e.u.value(elapsed) : nan;
}

}  // namespace model
