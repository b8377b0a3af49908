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
        {element(3, -1), Outcome::undefined, Settling::settles},   // T1 / T2 below -2: no root
        {element(0, 1), Outcome::measured, Settling::undamped},    // the swing that never decays
        {element(-1, 1), Outcome::measured, Settling::grows},      // T1 and T2 of opposite signs
        {element(-1, 0), Outcome::measured, Settling::grows},      // a negative time constant
        {element(-4, -1), Outcome::measured, Settling::grows},     // both negative: T_, T__ < 0
        {element(1e-20f, 1e10f), Outcome::measured, Settling::undamped},  // T_T beyond the floats
    };
    for (Formulas formulas : {Formulas::original, Formulas::exact}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "T1 = " << c.set.T1 << ", T2 = " << c.set.T2 << ", K = " << c.set.K
                                            << (formulas == Formulas::exact ? ", exact" : ""));
            const StepCharacteristics m = model::measure(c.set, formulas);
            EXPECT_EQ(m.outcome, c.outcome);
            EXPECT_EQ(m.settling, c.settling);
            EXPECT_TRUE(std::isnan(m.settling_5) && std::isnan(m.settling_2));
            EXPECT_TRUE(std::isnan(m.rise_time) && std::isnan(m.level_time));
        }
    }
    // The undamped swing of T1 = 0 goes from 0 to twice the step and back, at its own period.
    const StepCharacteristics swing = model::measure(element(0, 1), Formulas::exact);
    EXPECT_NEAR(swing.overshoot_percent, 100, 1e-3);
    EXPECT_NEAR(swing.period, 2 * pi, 1e-4);
}

}  // namespace
