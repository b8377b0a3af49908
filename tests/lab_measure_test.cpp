// The measured step characteristics against closed forms of the responses, written here from the
// textbook (and, for the original formulas, from their base 2.71), never taken from the program;
// and the words for the values that do not exist.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "model/measure.h"

namespace {

using model::Formulas;
using model::StepCharacteristics;
using Outcome = StepCharacteristics::Outcome;
using Settling = StepCharacteristics::Settling;
constexpr double pi = std::numbers::pi;

model::ParameterSet element(float T1, float T2, float K = 1, float Xn = 0, float Xk = 1, float Q = 0) {
    return {.T1 = T1, .T2 = T2, .K = K, .Xn = Xn, .Xk = Xk, .Q = Q};
}

// When a curve that rises from 0 first reaches `level`, by bisection on a bracket found by doubling.
double first_reaching(const std::function<double(double)>& u, double level) {
    double low = 0.0, high = 1.0;
    while (u(high) < level) high *= 2.0;
    for (int i = 0; i < 200; ++i) ((u((low + high) / 2) < level) ? low : high) = (low + high) / 2;
    return low;
}

// The last time the curve is farther than `band` from 1, scanning back from `horizon` in fine steps.
double last_outside(const std::function<double(double)>& u, double band, double horizon) {
    const double step = 1e-4;
    double t = horizon;
    while (t > 0 && std::abs(u(t) - 1.0) <= band) t -= step;
    return t;
}

// The textbook's underdamped response of 1 / (T2^2 s^2 + T1 s + 1).
std::function<double(double)> underdamped(double T1, double T2) {
    const double z = T1 / (2 * T2), wn = 1 / T2, wd = wn * std::sqrt(1 - z * z);
    return [=](double t) { return 1 - std::exp(-z * wn * t) * (std::cos(wd * t) + z / std::sqrt(1 - z * z) * std::sin(wd * t)); };
}

TEST(LabMeasure, FirstOrderInBothModes) {
    for (float T1 : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(T1);
        const StepCharacteristics exact = model::measure(element(T1, 0), Formulas::exact);
        EXPECT_EQ(exact.outcome, Outcome::measured);
        EXPECT_NEAR(exact.level_time, T1, 1e-4 * T1);  // 63.2 % at one time constant
        EXPECT_NEAR(exact.settling_5, T1 * std::log(20.0), 1e-4 * T1);
        EXPECT_NEAR(exact.settling_2, T1 * std::log(50.0), 1e-4 * T1);
        EXPECT_TRUE(std::isnan(exact.overshoot_percent));
        // The original formulas' base 2.71: 1 - 2.71^(-t / T1) reaches 1 - 1/e at T1 / ln 2.71.
        const StepCharacteristics original = model::measure(element(T1, 0), Formulas::original);
        EXPECT_NEAR(original.level_time, T1 / std::log(2.71), 1e-4 * T1);
        EXPECT_NEAR(original.settling_5, T1 * std::log(20.0) / std::log(2.71), 1e-4 * T1);
        EXPECT_NEAR(original.settling_2, T1 * std::log(50.0) / std::log(2.71), 1e-4 * T1);
    }
}

// Times are measured from the step, in parts of the step, whatever its levels and direction.
TEST(LabMeasure, TimesCountFromTheStepAndAnyStepDirection) {
    const StepCharacteristics c = model::measure(element(1, 0, -2, 3, 1, 1.5f), Formulas::exact);
    EXPECT_NEAR(c.level_time, 1.0, 1e-3);
    EXPECT_NEAR(c.settling_5, std::log(20.0), 1e-3);
    // A damped step down from 3 to 1 (zeta = 0.5): the peak overshoots below 1 by e^(-pi / sqrt 3) of the step.
    const StepCharacteristics down = model::measure(element(1, 1, 1, 3, 1), Formulas::exact);
    EXPECT_NEAR(down.peak_value, 1.0 - 2.0 * std::exp(-std::numbers::pi / std::sqrt(3.0)), 1e-6);
}

TEST(LabMeasure, SecondOrderAperiodic) {
    // T1 = 3, T2 = 1: the time constants (3 +- sqrt(5)) / 2.
    const double Ta = (3 + std::sqrt(5.0)) / 2, Tb = (3 - std::sqrt(5.0)) / 2;
    for (const auto& [formulas, base] : {std::pair{Formulas::exact, std::numbers::e}, std::pair{Formulas::original, 2.71}}) {
        const auto u = [Ta, Tb, b = base](double t) {
            return 1 - (Ta * std::pow(b, -t / Ta) - Tb * std::pow(b, -t / Tb)) / (Ta - Tb);
        };
        const StepCharacteristics c = model::measure(element(3, 1), formulas);
        EXPECT_EQ(c.outcome, Outcome::measured);
        EXPECT_NEAR(c.rise_time, first_reaching(u, 0.9) - first_reaching(u, 0.1), 1e-3);
        EXPECT_NEAR(c.settling_5, first_reaching(u, 0.95), 1e-3);
        EXPECT_NEAR(c.settling_2, first_reaching(u, 0.98), 1e-3);
        EXPECT_TRUE(std::isnan(c.overshoot_percent));
        // 1 / T2 in the formulas' own time, which runs ln b as fast as e's.
        EXPECT_NEAR(c.natural_frequency, std::log(base), 1e-6);
        EXPECT_NEAR(c.damping_ratio, 1.5, 1e-12);
    }
    // Critical damping, T1 = 2 T2: the limit (1 + ln(b) t / T) b^(-t / T) with T = T1 / 2.
    for (const auto& [formulas, base] : {std::pair{Formulas::exact, std::numbers::e}, std::pair{Formulas::original, 2.71}}) {
        const auto u = [b = base](double t) { return 1 - (1 + std::log(b) * t / 1.5) * std::pow(b, -t / 1.5); };
        const StepCharacteristics c = model::measure(element(3, 1.5f), formulas);
        ASSERT_EQ(c.outcome, Outcome::measured);
        EXPECT_NEAR(c.rise_time, first_reaching(u, 0.9) - first_reaching(u, 0.1), 1e-3);
        EXPECT_NEAR(c.settling_2, first_reaching(u, 0.98), 1e-3);
    }
    // The element of the lab's complaint: T1 = 3, T2 = 1 settles to 5 % after 8.3 units.
    EXPECT_NEAR(model::measure(element(3, 1), Formulas::original).settling_5, 8.3, 0.05);
}

TEST(LabMeasure, DampedInTheExactMode) {
    for (const auto& [T1, T2] : {std::pair{1.0f, 1.0f}, std::pair{0.6f, 1.0f}, std::pair{1.0f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "T1 = " << T1 << ", T2 = " << T2);
        const double z = T1 / (2.0 * T2), wd = std::sqrt(1 - z * z) / T2;
        const StepCharacteristics c = model::measure(element(T1, T2), Formulas::exact);
        EXPECT_EQ(c.outcome, Outcome::measured);
        EXPECT_NEAR(c.overshoot_percent, 100 * std::exp(-pi * z / std::sqrt(1 - z * z)), 1e-3);
        EXPECT_NEAR(c.peak_time, pi / wd, 5e-3 * T2);
        EXPECT_NEAR(c.period, 2 * pi / wd, 1e-4);
        EXPECT_NEAR(c.damping_ratio, z, 1e-6);
        EXPECT_NEAR(c.natural_frequency, 1 / T2, 1e-6);
        const auto u = underdamped(T1, T2);
        EXPECT_NEAR(c.settling_5, last_outside(u, 0.05, 60 * T2), 2e-3);
        EXPECT_NEAR(c.settling_2, last_outside(u, 0.02, 60 * T2), 2e-3);
    }
    // The example of the issue: 16.3 % at T1 = T2 = 1.
    EXPECT_NEAR(model::measure(element(1, 1), Formulas::exact).overshoot_percent, 16.3, 0.05);
}

// The original damped formula 1 - 2.71^(-t / T_T) (cos(a t) + a sin(a t) / T_T), with
// a = sqrt(4 T2^2 - T1^2) / 2 * T2^2 and T_T = 2 T2^2 / T1: its peak and settling found here by
// scanning it; no damping ratio is claimed for it.
TEST(LabMeasure, DampedWithTheOriginalFormulas) {
    for (const auto& [T1, T2] : {std::pair{1.0, 1.0}, std::pair{0.2, 1.0}, std::pair{1.0, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "T1 = " << T1 << ", T2 = " << T2);
        const double a = std::sqrt(4 * T2 * T2 - T1 * T1) / 2 * T2 * T2, TT = 2 * T2 * T2 / T1;
        const auto u = [=](double t) { return 1 - std::pow(2.71, -t / TT) * (std::cos(a * t) + a * std::sin(a * t) / TT); };
        double peak = 0;
        for (double t = 0; t < 2 * pi / a; t += 1e-5) peak = u(t) > u(peak) ? t : peak;
        const StepCharacteristics c =
            model::measure(element(static_cast<float>(T1), static_cast<float>(T2)), Formulas::original);
        EXPECT_NEAR(c.overshoot_percent, 100 * (u(peak) - 1), 1e-3);
        EXPECT_NEAR(c.peak_time, peak, 5e-3);
        EXPECT_NEAR(c.period, 2 * pi / a, 1e-4);
        EXPECT_NEAR(c.settling_5, last_outside(u, 0.05, 40 * TT), 2e-3);
        EXPECT_TRUE(std::isnan(c.damping_ratio));
    }
    // An oscillation far too fast to follow at its settling time: the envelope
    // sqrt(1 + (a / T_T)^2) 2.71^(-t / T_T) tells when it has shrunk to the band.
    {
        const double T1 = 1, T2 = 1e5, a = std::sqrt(4 * T2 * T2 - T1 * T1) / 2 * T2 * T2, TT = 2 * T2 * T2 / T1;
        const double envelope = std::sqrt(1 + (a / TT) * (a / TT));
        const StepCharacteristics c = model::measure(element(1, 1e5f), Formulas::original);
        EXPECT_NEAR(c.settling_5, TT / std::log(2.71) * std::log(envelope / 0.05), 1e-3 * c.settling_5);
    }
    // An oscillation too slow to pass Yk before it has settled has no overshoot, and a rise time.
    const StepCharacteristics slow = model::measure(element(1e-4f, 1e-4f), Formulas::original);
    EXPECT_TRUE(std::isnan(slow.overshoot_percent));
    EXPECT_NEAR(slow.settling_5, 2e-4 * std::log(20.0) / std::log(2.71), 1e-7);
    EXPECT_GT(slow.rise_time, 0);
    // The lab's complaint: T1 = 0.2, T2 = 1 settles to 5 % only after 29 units.
    EXPECT_NEAR(model::measure(element(0.2f, 1), Formulas::original).settling_5, 29, 0.05);
}

// Where a value does not exist the measurement says why, and gives no number for it.
TEST(LabMeasure, ValuesThatDoNotExistAreNotNumbers) {
    const struct {
        model::ParameterSet set;
        Outcome outcome;
        Settling settling;
    } cases[] = {
        {element(0, 0), Outcome::no_element, Settling::settles},
        {element(1, 0, 0), Outcome::no_step, Settling::settles},
        {element(1, 1, 1, 2, 2), Outcome::no_step, Settling::settles},
        {element(0, 1), Outcome::measured, Settling::undamped},    // the swing that never decays
        {element(-1, 1), Outcome::measured, Settling::grows},      // T1 and T2 of opposite signs
        {element(-1, 0), Outcome::measured, Settling::grows},      // a negative time constant
        {element(-4, -1), Outcome::measured, Settling::grows},     // both negative: T_, T__ < 0
    };
    for (Formulas formulas : {Formulas::original, Formulas::exact}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "T1 = " << c.set.T1 << ", T2 = " << c.set.T2 << ", K = " << c.set.K
                                            << (formulas == Formulas::exact ? ", exact" : ""));
            const StepCharacteristics m = model::measure(c.set, formulas);
            EXPECT_EQ(m.outcome, c.outcome);
            EXPECT_EQ(m.settling, c.settling);
            EXPECT_TRUE(std::isnan(m.settling_5) && std::isnan(m.settling_2));
            EXPECT_TRUE(std::isnan(m.level_time));
            // The undamped swing rises to its first crossing; the others have no rise.
            EXPECT_EQ(std::isnan(m.rise_time), c.settling != Settling::undamped);
        }
    }
    // T1 / T2 below -2: the original formulas have no root; in the exact mode T2 counts only as
    // T2^2, and T1 = 3, T2 = -1 is the aperiodic element of T1 = 3, T2 = 1.
    EXPECT_EQ(model::measure(element(3, -1), Formulas::original).outcome, Outcome::undefined);
    const StepCharacteristics opposite = model::measure(element(3, -1), Formulas::exact);
    EXPECT_EQ(opposite.kind, model::ElementKind::second_order);
    EXPECT_DOUBLE_EQ(opposite.settling_5, model::measure(element(3, 1), Formulas::exact).settling_5);
    // A decay time 2 T2^2 / T1 beyond the floats (the curve drawn does not decay) still decays in
    // double precision: after ln(20) of it, to within a half period.
    const StepCharacteristics slow_decay = model::measure(element(1e-20f, 1e10f), Formulas::exact);
    EXPECT_EQ(slow_decay.settling, Settling::settles);
    EXPECT_NEAR(slow_decay.settling_5, std::log(20.0) * 2 * 1e20 / double{1e-20f}, 1e-9 * slow_decay.settling_5);
    // The slowest decay of floats, T1 = 1e-45 beside T2 = 1e30, still settles in double precision,
    // after 4e105, the crossing of its envelope.
    const double T1 = double{1e-45f}, T2 = double{1e30f};
    const StepCharacteristics slowest = model::measure(element(1e-45f, 1e30f), Formulas::exact);
    EXPECT_EQ(slowest.settling, Settling::settles);
    EXPECT_NEAR(slowest.settling_5, std::log(20.0) * 2 * T2 * T2 / T1, 1e-6 * slowest.settling_5);
    // An infinite gain leaves no value beside its words.
    const StepCharacteristics infinite = model::measure(element(1, 1, INFINITY), Formulas::exact);
    EXPECT_EQ(infinite.outcome, Outcome::undefined);
    EXPECT_TRUE(std::isnan(infinite.period) && std::isnan(infinite.damping_ratio));
    // The undamped swing of T1 = 0 goes from 0 to twice the step and back, at its own period.
    const StepCharacteristics swing = model::measure(element(0, 1), Formulas::exact);
    EXPECT_NEAR(swing.overshoot_percent, 100, 1e-3);
    EXPECT_NEAR(swing.period, 2 * pi, 1e-4);
}

}  // namespace

// An independent reference for the values, in long double: the textbook's step responses of
// 1 / (T1 s + 1) and 1 / (T2^2 s^2 + T1 s + 1) from the roots of their denominators (and the
// original formulas' curves, base 2.71), their crossings found by bisection, their tops by a
// ternary search, the settling by a scan back from a time past which the curve is surely in band.
namespace reference {

using real = long double;

struct Values {
    double level_time = NAN, rise_time = NAN, overshoot_percent = NAN, peak_time = NAN, period = NAN,
           settling_5 = NAN, settling_2 = NAN;
};

// u(t) of the element and, for an oscillating one, its angular frequency and the bound
// |u - 1| <= bound e^(-decay t).
struct Element {
    std::function<real(real)> u;
    real omega = 0, decay = 0, bound = 1, slowest = 1;
};

Element exact_element(real T1, real T2) {
    Element e;
    if (T2 == 0) {
        e.u = [=](real t) { return 1 - std::exp(-t / T1); };
        e.slowest = T1;
        return e;
    }
    const real disc = T1 * T1 - 4 * T2 * T2;
    if (disc > 0) {  // two real poles p1, p2 < 0
        const real p1 = (-T1 + std::sqrt(disc)) / (2 * T2 * T2), p2 = (-T1 - std::sqrt(disc)) / (2 * T2 * T2);
        e.u = [=](real t) { return 1 + (p2 * std::exp(p1 * t) - p1 * std::exp(p2 * t)) / (p1 - p2); };
        e.slowest = -1 / p1;
    } else if (disc == 0) {
        const real T = T1 / 2;
        e.u = [=](real t) { return 1 - (1 + t / T) * std::exp(-t / T); };
        e.slowest = T;
    } else {
        const real s = T1 / (2 * T2 * T2), w = std::sqrt(-disc) / (2 * T2 * T2);
        e.u = [=](real t) { return 1 - std::exp(-s * t) * (std::cos(w * t) + s / w * std::sin(w * t)); };
        e.omega = w, e.decay = s, e.bound = std::sqrt(1 + s * s / (w * w));
    }
    return e;
}

Element original_element(real T1, real T2) {
    const real b = 2.71L, lb = std::log(b);
    Element e = exact_element(T1, T2 == 0 ? 0 : T2);
    if (T2 == 0 || T1 * T1 >= 4 * T2 * T2) {  // the same curves, on a time faster by ln 2.71
        const auto u = e.u;
        e.u = [=](real t) { return u(t * lb); };
        e.slowest /= lb;
        return e;
    }
    const real a = std::sqrt(4 * T2 * T2 - T1 * T1) / 2 * (T2 * T2), TT = 2 * T2 * T2 / T1;
    e.u = [=](real t) { return 1 - std::pow(b, -t / TT) * (std::cos(a * t) + a / TT * std::sin(a * t)); };
    e.omega = a, e.decay = lb / TT, e.bound = std::sqrt(1 + a * a / (TT * TT));
    return e;
}

// The first time in [low, high] where u reaches `level`, u below it at low.
real crossing(const Element& e, real level, real low, real high) {
    for (int i = 0; i < 200; ++i) {
        const real middle = (low + high) / 2;
        (e.u(middle) < level ? low : high) = middle;
    }
    return (low + high) / 2;
}

real last_outside(const Element& e, real band, real horizon, real step) {
    real t = horizon;
    for (int i = 0; i < 20'000'000 && std::abs(e.u(t) - 1) <= band; ++i) t -= step;
    real low = t, high = t + step;
    for (int i = 0; i < 200; ++i) {
        const real middle = (low + high) / 2;
        (std::abs(e.u(middle) - 1) > band ? low : high) = middle;
    }
    return (low + high) / 2;
}

Values values(const Element& e, bool first_order) {
    Values v;
    if (e.omega == 0) {
        real high = e.slowest;
        while (e.u(high) < 0.99) high *= 2;
        if (first_order) v.level_time = static_cast<double>(crossing(e, 1 - std::exp(-1.0L), 0, high));
        v.rise_time = static_cast<double>(crossing(e, 0.9L, 0, high) - crossing(e, 0.1L, 0, high));
        v.settling_5 = static_cast<double>(crossing(e, 0.95L, 0, high));
        v.settling_2 = static_cast<double>(crossing(e, 0.98L, 0, high));
        return v;
    }
    const real period = 2 * std::numbers::pi_v<real> / e.omega;
    v.period = static_cast<double>(period);
    // The top: the highest of a coarse scan of the first period, then a ternary search around it.
    real top = 0;
    for (int i = 1; i <= 4000; ++i) top = e.u(period * i / 4000) > e.u(top) ? period * i / 4000 : top;
    real low = top - period / 4000, high = top + period / 4000;
    for (int i = 0; i < 300; ++i) {
        const real a = low + (high - low) / 3, b = high - (high - low) / 3;
        (e.u(a) < e.u(b) ? low : high) = e.u(a) < e.u(b) ? a : b;
    }
    const real peak = (low + high) / 2;
    v.peak_time = static_cast<double>(peak);
    v.overshoot_percent = static_cast<double>((e.u(peak) - 1) * 100);
    real start = 0;  // the original formulas' curve may dip below 0 first
    for (int i = 1; i < 4000 && period * i / 4000 < peak; ++i) start = e.u(period * i / 4000) < e.u(start) ? period * i / 4000 : start;
    v.rise_time = static_cast<double>(crossing(e, 0.9L, start, peak) - crossing(e, 0.1L, start, peak));
    if (e.decay > 0) {
        for (auto [band, out] : {std::pair{0.05L, &v.settling_5}, std::pair{0.02L, &v.settling_2}}) {
            *out = static_cast<double>(last_outside(e, band, std::log(e.bound / band) / e.decay, period / 500));
        }
    }
    return v;
}

}  // namespace reference

// Every value against the reference, within 1e-6 of it, for sets across the kinds and the time
// scales, critical pairs among them, with steps from Q = -1e6 to 1e6: nothing depends on Q.
TEST(LabMeasure, EveryValueWithinAMillionthOfAnIndependentReference) {
    const struct {
        float T1, T2, Q;
    } sets[] = {
        {1, 0, 0},        {1e-3f, 0, 1e6f},   {1e3f, 0, -1e6f},  {3, 1, 1e5f},      {2, 1, -1e6f},
        {2e3f, 1e3f, 0},  {1e3f, 1, 1e6f},    {1, 1, 1e6f},      {1, 1, -1e6f},     {0.2f, 1, -1e6f},
        {1e-3f, 2e-3f, 0}, {11.06f, 5.715f, 0}, {1, 1e3f, 1e5f}, {1.9f, 1, 1e6f},   {3, -1, 1e6f},
        {0.05f, 1, 0},    {0.5f, 1e-3f, -1e6f},
    };
    for (Formulas formulas : {Formulas::exact, Formulas::original}) {
        for (const auto& s : sets) {
            const bool exact = formulas == Formulas::exact;
            // The original formulas have no curve for T1 / T2 below -2, and their a carries a factor
            // T2^2: for a T2 of 1e-3 their oscillation is too slow to overshoot in double precision
            // (the slow case of DampedWithTheOriginalFormulas).
            if (!exact && (s.T2 < 0 || (s.T2 != 0 && s.T2 < 0.01f))) continue;
            SCOPED_TRACE(testing::Message() << (exact ? "exact" : "original") << ", T1 = " << s.T1 << ", T2 = " << s.T2
                                            << ", Q = " << s.Q);
            const reference::Element e = exact ? reference::exact_element(s.T1, std::abs(double{s.T2}))
                                               : reference::original_element(s.T1, s.T2);
            const reference::Values r = reference::values(e, s.T2 == 0);
            const StepCharacteristics c = model::measure(element(s.T1, s.T2, 2, 1, 3, s.Q), formulas);
            ASSERT_EQ(c.outcome, Outcome::measured);
            const std::pair<double, double> compared[] = {
                {c.level_time, r.level_time}, {c.rise_time, r.rise_time}, {c.overshoot_percent, r.overshoot_percent},
                {c.peak_time, r.peak_time},   {c.period, r.period},       {c.settling_5, r.settling_5},
                {c.settling_2, r.settling_2},
            };
            for (std::size_t i = 0; i < std::size(compared); ++i) {
                const auto [value, expected] = compared[i];
                if (std::isnan(expected)) {
                    EXPECT_TRUE(std::isnan(value)) << "value " << i << ": " << value;
                } else {
                    EXPECT_NEAR(value, expected, 1e-6 * std::abs(expected)) << "value " << i;
                }
            }
            if (exact && s.T2 != 0) {
                EXPECT_NEAR(c.damping_ratio, s.T1 / (2 * std::abs(double{s.T2})), 1e-12);
                EXPECT_NEAR(c.natural_frequency, 1 / std::abs(double{s.T2}), 1e-12 / std::abs(double{s.T2}));
            }
        }
    }
}

// The closed forms of the exact mode: t63 = T1, the first-order rise T1 ln 9 and settling
// T1 ln 20, the peak pi / wd and period 2 pi / wd, the overshoot e^(-pi xi / sqrt(1 - xi^2)); the
// critical pair T1 = 2 T2 is said to be one, with xi = 1; the definitions move the values.
TEST(LabMeasure, ClosedFormsAndDefinitions) {
    const StepCharacteristics first = model::measure(element(2, 0, 1, 0, 1, 1e6f), Formulas::exact);
    EXPECT_DOUBLE_EQ(first.level_time, 2);
    EXPECT_NEAR(first.rise_time, 2 * std::log(9.0), 1e-14);
    EXPECT_NEAR(first.settling_5, 2 * std::log(20.0), 1e-14);
    const double z = 0.5 / 1.0, wd = std::sqrt(1 - z * z);
    const StepCharacteristics damped = model::measure(element(1, 1, 1, 0, 1, -1e6f), Formulas::exact);
    EXPECT_NEAR(damped.peak_time, pi / wd, 1e-14);
    EXPECT_NEAR(damped.period, 2 * pi / wd, 1e-14);
    EXPECT_NEAR(damped.overshoot_percent, 100 * std::exp(-pi * z / std::sqrt(1 - z * z)), 1e-12);
    EXPECT_NEAR(damped.peak_value, 1 + std::exp(-pi * z / std::sqrt(1 - z * z)), 1e-14);
    EXPECT_EQ(damped.steady_value, 1);
    // However far the step lies from the plot's time 0, the values are the element's.
    for (float Q : {1e7f, 1e30f, -1e30f}) {
        const StepCharacteristics far = model::measure(element(1, 1, 1, 0, 1, Q), Formulas::exact);
        EXPECT_EQ(far.overshoot_percent, damped.overshoot_percent) << Q;
        EXPECT_EQ(far.rise_time, model::measure(element(1, 1), Formulas::exact).rise_time) << Q;
    }
    const StepCharacteristics undamped = model::measure(element(0, 1), Formulas::exact);
    EXPECT_NEAR(undamped.peak_time, pi, 1e-14);
    EXPECT_NEAR(undamped.overshoot_percent, 100, 1e-10);
    for (Formulas formulas : {Formulas::exact, Formulas::original}) {
        const StepCharacteristics critical = model::measure(element(3, 1.5f), formulas);
        EXPECT_TRUE(critical.critically_damped);
        EXPECT_EQ(critical.kind, model::ElementKind::second_order);
        EXPECT_EQ(critical.damping_ratio, 1);
        EXPECT_FALSE(model::measure(element(3, 1.49f), formulas).critically_damped);
    }
    EXPECT_GT(model::measure(element(3, 1), Formulas::exact).damping_ratio, 1);

    // Other definitions: a 3 % band alone, and the rise 5-95 % or 0-100 %.
    const struct {
        model::Definitions definitions;
        double rise, settling_5;  // of T1 = 1, T2 = 0
        bool second_band;
    } cases[] = {
        {{.settling_band_percent = 3, .second_settling_band_percent = 0}, std::log(9.0), std::log(100.0 / 3), false},
        {{.rise_from_percent = 5, .rise_to_percent = 95}, std::log(19.0), std::log(20.0), true},
        {{.settling_band_percent = 0.5, .rise_from_percent = 0, .rise_to_percent = 100}, NAN, std::log(200.0), true},
    };
    for (const auto& c : cases) {
        const StepCharacteristics m = model::measure(element(1, 0), Formulas::exact, c.definitions);
        EXPECT_EQ(m.definitions, c.definitions);
        if (std::isnan(c.rise)) {
            EXPECT_TRUE(std::isnan(m.rise_time));
        } else {
            EXPECT_NEAR(m.rise_time, c.rise, 1e-14);
        }
        EXPECT_NEAR(m.settling_5, c.settling_5, 1e-14);
        EXPECT_EQ(std::isnan(m.settling_2), !c.second_band);
    }
    // 0-100 % of an overshooting curve: from the step to its first crossing of the steady value,
    // (pi - arccos xi) / wd.
    const StepCharacteristics to_top = model::measure(
        element(1, 1), Formulas::exact, {.rise_from_percent = 0, .rise_to_percent = 100});
    EXPECT_NEAR(to_top.rise_time, (pi - std::acos(z)) / wd, 1e-12);
}
