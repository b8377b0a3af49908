#include "model/measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace model {
namespace {

using Outcome = StepCharacteristics::Outcome;
using Settling = StepCharacteristics::Settling;

// The base of the original formulas' exponentials (response.cpp): the envelope of their damped
// curve shrinks by it.
constexpr double original_base = 2.71;

// The curve in parts of the step, at a time after the step: 0 at Q, 1 at Yk.
class Normalized {
public:
    Normalized(const ParameterSet& set, Formulas formulas)
        : response_(set, formulas), levels_(output_levels(set)), Q_(set.Q) {}

    double at(double elapsed) const {
        const double y = response_.at(static_cast<float>(Q_ + elapsed));
        return (y - levels_.Yn) / (static_cast<double>(levels_.Yk) - levels_.Yn);
    }
    double error(double elapsed) const { return std::abs(at(elapsed) - 1.0); }

private:
    StepResponse response_;
    OutputLevels levels_;
    double Q_;
};

// Halves [low, high] until it is a float's width: `outside` holds at low and not at high.
template <typename Outside>
double boundary(double low, double high, Outside outside) {
    for (int i = 0; i < 200 && high - low > 1e-7 * std::max(1.0, std::abs(high)); ++i) {
        const double middle = (low + high) / 2.0;
        (outside(middle) ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

// For a curve that rises monotonically from 0 towards 1: when it reaches `level`.
double time_to(const Normalized& u, double level, double time_scale) {
    double high = time_scale;
    for (int i = 0; i < 200 && u.at(high) < level; ++i) high *= 2.0;
    return boundary(0.0, high, [&](double t) { return u.at(t) < level; });
}

void measure_aperiodic(const Normalized& u, double time_scale, StepCharacteristics& c) {
    c.settling_5 = time_to(u, 0.95, time_scale);
    c.settling_2 = time_to(u, 0.98, time_scale);
    if (c.kind == ElementKind::first_order) {
        c.level_time = time_to(u, first_order_level, time_scale);
    } else {
        c.rise_time = time_to(u, 0.9, time_scale) - time_to(u, 0.1, time_scale);
    }
}

// The last time the oscillating curve is outside the band `band` around 1. Its distance from 1
// stays below an envelope that shrinks as e^(-decay * t), and its extremes stand half a period
// apart, each nearer 1 than the one before by e^(-decay * period / 2): the last extreme outside
// the band follows from the first, and the crossing lies between it and the next extreme. Where
// a half period is too short for a float's time to follow, the envelope's crossing is the answer
// (to within a half period).
double settling_of_oscillation(const Normalized& u, double peak_time, double period, double decay, double band) {
    const double half = period / 2.0;
    double first = peak_time;  // the earliest extreme after the step
    while (first - half > 0.0) first -= half;
    const double m0 = u.error(first);
    double last = -1.0;  // the index of the last extreme outside the band; -1: none
    if (m0 > band) {
        const double envelope_time = first + std::log(m0 / band) / decay;
        if (half < 1e-5 * envelope_time) return envelope_time;
        last = std::floor(std::log(m0 / band) / (decay * half));
        for (int i = 0; i < 64 && last > 0.0 && u.error(first + last * half) <= band; ++i) last -= 1.0;
        for (int i = 0; i < 64 && u.error(first + (last + 1.0) * half) > band; ++i) last += 1.0;
    }
    const double from = last < 0.0 ? 0.0 : first + last * half;
    const double to = first + (last + 1.0) * half;
    constexpr int samples = 2000;
    double outside = from;
    for (int i = 0; i <= samples; ++i) {
        const double t = from + (to - from) * i / samples;
        if (u.error(t) > band) outside = t;
    }
    const double step = (to - from) / samples;
    return boundary(outside, std::min(to, outside + step), [&](double t) { return u.error(t) > band; });
}

// An overshoot smaller than this (in %) is the rounding of the curve's floats, not an overshoot.
constexpr double least_overshoot_percent = 1e-4;

void measure_oscillation(const Normalized& u, double period, double decay, double time_scale,
                         StepCharacteristics& c, bool settles) {
    c.period = period;
    // The highest point is the first maximum after the step, within the first period.
    constexpr int samples = 4000;
    double peak = period / samples;
    for (int i = 1; i <= samples; ++i) {
        const double t = period * i / samples;
        if (u.at(t) > u.at(peak)) peak = t;
    }
    double low = std::max(0.0, peak - period / samples), high = peak + period / samples;
    for (int i = 0; i < 100; ++i) {  // golden-section search for the top
        const double a = high - (high - low) / std::numbers::phi, b = low + (high - low) / std::numbers::phi;
        (u.at(a) < u.at(b) ? low : high) = u.at(a) < u.at(b) ? a : b;
    }
    c.peak_time = (low + high) / 2.0;
    c.overshoot_percent = (u.at(c.peak_time) - 1.0) * 100.0;
    if (!(c.overshoot_percent >= least_overshoot_percent)) {
        // An oscillation too slow to pass Yk before it has settled: the curve rises as an
        // aperiodic one does.
        c.overshoot_percent = c.peak_time = StepCharacteristics::nan;
        c.rise_time = time_to(u, 0.9, time_scale) - time_to(u, 0.1, time_scale);
    }
    if (!settles) return;
    const double peak_or_start = std::isnan(c.peak_time) ? period / 2.0 : c.peak_time;
    c.settling_5 = settling_of_oscillation(u, peak_or_start, period, decay, 0.05);
    c.settling_2 = settling_of_oscillation(u, peak_or_start, period, decay, 0.02);
}

bool finite_curve(const Normalized& u, double time_scale) {
    for (double t : {0.0, 0.5, 1.0, 2.0, 4.0}) {
        if (!std::isfinite(u.at(t * time_scale))) return false;
    }
    return true;
}

}  // namespace

StepCharacteristics measure(const ParameterSet& set, Formulas formulas) {
    StepCharacteristics c;
    c.kind = classify_element(set.T1, set.T2);
    if (set.T1 == 0.0f && set.T2 == 0.0f) {
        c.outcome = Outcome::no_element;
        return c;
    }
    const OutputLevels levels = output_levels(set);
    if (levels.Yk == levels.Yn) {
        c.outcome = Outcome::no_step;
        return c;
    }
    const Normalized u(set, formulas);

    // The slowest time constant, which the curve's time scale follows, and its angular
    // frequency for the oscillating kind.
    double time_scale = std::abs(set.T1);
    double frequency = 0.0;
    double decay = 0.0;  // of the oscillation's envelope, per unit of time
    bool decays = set.T1 > 0.0f;
    bool undamped = false;
    if (c.kind == ElementKind::second_order) {
        const SecondOrderConstants k = second_order_constants(set.T1, set.T2);
        time_scale = std::max(std::abs(k.T_), std::abs(k.T__));
        decays = k.T_ > 0.0f && k.T__ > 0.0f;
    } else if (c.kind == ElementKind::damped) {
        float T_T = 0.0f;
        if (formulas == Formulas::exact) {
            const exact::DampedConstants k = exact::damped_constants(set.T1, set.T2);
            T_T = k.T_T;
            frequency = k.omega;
            c.damping_ratio = set.T1 / (2.0 * std::abs(set.T2));
            c.natural_frequency = 1.0 / std::abs(set.T2);
        } else {
            const DampedConstants k = damped_constants(set.T1, set.T2);
            T_T = k.T_T;
            frequency = k.a;
        }
        if (!std::isfinite(frequency)) {
            c.outcome = Outcome::undefined;
            return c;
        }
        time_scale = std::isfinite(T_T) ? std::abs(T_T) : 2.0 * std::numbers::pi / frequency;
        decays = T_T > 0.0f && std::isfinite(T_T);
        undamped = std::isinf(T_T) || set.T1 == 0.0f;
        // The envelope of the oscillation shrinks as base^(-t / T_T).
        decay = std::log(formulas == Formulas::exact ? std::numbers::e : original_base) / T_T;
        if (frequency > 0.0) c.period = 2.0 * std::numbers::pi / frequency;
    }
    if (!(time_scale > 0.0) || !std::isfinite(time_scale) || !finite_curve(u, time_scale)) {
        c.outcome = Outcome::undefined;
        return c;
    }
    if (!decays) {
        c.settling = undamped ? Settling::undamped : Settling::grows;
        if (c.kind == ElementKind::damped && c.settling == Settling::undamped) {
            measure_oscillation(u, c.period, decay, time_scale, c, false);
        }
        return c;
    }
    if (c.kind == ElementKind::damped && frequency > 0.0) {
        measure_oscillation(u, c.period, decay, time_scale, c, true);
    } else {
        measure_aperiodic(u, time_scale, c);
    }
    return c;
}

}  // namespace model
