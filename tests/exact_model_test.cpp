// The exact mode's step responses against the textbook's closed forms, written here in other
// shapes than the model's: the first order as 1 - e^(-t / T), the second order from its two
// poles, the damped one as a decaying sine with a phase (natural frequency 1 / T2, damping ratio
// T1 / (2 T2)). Each is computed in double from T1 and T2 alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/response.h"

namespace {

using model::ElementKind;
using model::ParameterSet;

// The unit step response of 1 / (T1 s + 1) or 1 / (T2^2 s^2 + T1 s + 1) at the time tau after
// the step, for positive T1 and T2 >= 0.
double textbook_step(double T1, double T2, double tau) {
    if (T2 == 0.0) return 1.0 - std::exp(-tau / T1);
    const double discriminant = T1 * T1 - 4.0 * T2 * T2;
    if (discriminant >= 0.0) {
        // Two real poles p1, p2: y = 1 + (p2 e^(p1 tau) - p1 e^(p2 tau)) / (p1 - p2).
        const double p1 = (-T1 + std::sqrt(discriminant)) / (2.0 * T2 * T2);
        const double p2 = (-T1 - std::sqrt(discriminant)) / (2.0 * T2 * T2);
        return 1.0 + (p2 * std::exp(p1 * tau) - p1 * std::exp(p2 * tau)) / (p1 - p2);
    }
    const double natural = 1.0 / T2;
    const double zeta = T1 / (2.0 * T2);
    const double damped = natural * std::sqrt(1.0 - zeta * zeta);
    return 1.0 - std::exp(-zeta * natural * tau) * std::sin(damped * tau + std::acos(zeta)) /
                     std::sqrt(1.0 - zeta * zeta);
}

// What the program draws in the exact mode for the set at time t.
float exact_response(const ParameterSet& set, float t) {
    return model::StepResponse(set, model::Formulas::exact).at(t);
}

ParameterSet set(float T1, float T2, float K, float Xn, float Xk, float Q) {
    return {.T1 = T1, .T2 = T2, .K = K, .Xn = Xn, .Xk = Xk, .Q = Q};
}

// Every kind, with the example sets of the models (T1 = 1, T2 = 0; T1 = 3, T2 = 1; T1 = 1 with
// T2 = 1 and 2) and the pairs where the original damped curve is furthest from the true one, at
// times from the step to the plot's right edge, with levels and steps away from 0, 1 and 0.
TEST(ExactMode, AgreesWithTheTextbookClosedForms) {
    const struct {
        ParameterSet set;
        ElementKind kind;
    } cases[] = {
        {set(1, 0, 1, 0, 1, 0), ElementKind::first_order},
        {set(0.5f, 0, 2, 1, 3, 1), ElementKind::first_order},
        {set(3, 1, 1, 0, 1, 0), ElementKind::second_order},
        {set(5, 1, -1.5f, 2, -1, -2), ElementKind::second_order},
        {set(4.5f, 2, 1, 0, 1, 0), ElementKind::second_order},
        {set(1, 1, 1, 0, 1, 0), ElementKind::damped},
        {set(1, 2, 1, 0, 1, 0), ElementKind::damped},
        {set(0.5f, 1, 1, 0, 1, 0), ElementKind::damped},
        {set(2, 1.2f, 1, 0, 1, 0), ElementKind::damped},
        {set(0.2f, 0.5f, 0.5f, -1, 3, 0.5f), ElementKind::damped},
        {set(3.9f, 2, 1, 0, 1, 0), ElementKind::damped},
    };
    for (const auto& c : cases) {
        const ParameterSet& s = c.set;
        ASSERT_EQ(model::StepResponse(s, model::Formulas::exact).kind(), c.kind) << "T1 = " << s.T1 << ", T2 = " << s.T2;
        const double Yn = double{s.K} * s.Xn, Yk = double{s.K} * s.Xk;
        for (float tau : {0.0f, 0.02f, 0.5f, 1.0f, 2.0f, 3.7f, 5.04f, 10.0f}) {
            const float t = s.Q + tau;
            const double expected = Yn + (Yk - Yn) * textbook_step(s.T1, s.T2, double{t} - s.Q);
            EXPECT_NEAR(exact_response(s, t), expected, 2e-6 * std::fabs(Yk - Yn))
                << "T1 = " << s.T1 << ", T2 = " << s.T2 << ", t - Q = " << tau;
        }
    }
}

// The damped frequency divides by 2 T2^2 where the original angular factor multiplies by T2^2.
TEST(ExactMode, DampedConstantsAreTheElementsFrequencyAndDecay) {
    const model::exact::DampedConstants c = model::exact::damped_constants(1, 2);
    EXPECT_FLOAT_EQ(c.omega, std::sqrt(15.0f) / 8.0f);  // 0.484123; the original a is 7.745967
    EXPECT_FLOAT_EQ(c.T_T, 8.0f);
    EXPECT_FLOAT_EQ(model::exact::damped_constants(1, 1).omega, std::numbers::sqrt3_v<float> / 2.0f);
}

// The true curve leaves the step flat: its slope there is 0 (the original's is 0.125 for
// T1 = T2 = 1), and the first order's is (Yk - Yn) / T1.
TEST(ExactMode, SlopesRightAfterTheStep) {
    const float h = 1e-3f;
    EXPECT_NEAR(exact_response(set(1, 1, 1, 0, 1, 0), h) / h, 0.0, 1e-3);
    EXPECT_NEAR(exact_response(set(1, 2, 1, 0, 1, 0), h) / h, 0.0, 1e-3);
    EXPECT_NEAR(exact_response(set(2, 0, 1, 0, 1, 0), h) / h, 0.5, 1e-3);
}

// For T1 = -2 T2 the damped frequency is 0, and the sine term takes its limit (t - Q) / T_T:
// y = 1 - e^(-tau / T_T) (1 + tau / T_T), the critically damped response, with T_T = -2 here.
TEST(ExactMode, ZeroFrequencyTakesTheLimitOfTheSineTerm) {
    const model::exact::DampedConstants c = model::exact::damped_constants(-2, 1);
    ASSERT_EQ(c.omega, 0.0f);
    ASSERT_EQ(c.T_T, -1.0f);
    for (float tau : {0.0f, 0.5f, 1.0f, 3.0f}) {
        const double expected = 1.0 - std::exp(tau) * (1.0 - tau);
        EXPECT_NEAR(model::exact::f3(tau, c.T_T, 0, 1, 0, c.omega), expected, 1e-5 * std::fabs(expected) + 1e-6)
            << "tau = " << tau;
    }
}

// T1 = 2 T2 is the critically damped element: a double pole p = -1 / T with T = T1 / 2, and the
// response y = 1 - (1 - p tau) e^(p tau). For T1, T2 < 0 (p = 1) it grows without bound.
TEST(ExactMode, CriticalPairIsTheCriticallyDampedElement) {
    for (const ParameterSet& s : {set(2, 1, 1, 0, 1, 0), set(1, 0.5f, 1, 0, 1, 0), set(4, 2, 2, 1, 3, 1),
                                  set(-2, -1, 1, 0, 1, 0), set(3, 1.5f, -1, 0.5f, 2, -2)}) {
        ASSERT_EQ(model::StepResponse(s, model::Formulas::exact).kind(), ElementKind::second_order);
        const double p = -2.0 / s.T1;
        const double Yn = double{s.K} * s.Xn, Yk = double{s.K} * s.Xk;
        for (float tau : {0.0f, 0.02f, 0.5f, 1.0f, 2.0f, 3.7f, 5.04f}) {
            const double unit = 1.0 - (1.0 - p * tau) * std::exp(p * tau);
            const double expected = Yn + (Yk - Yn) * unit;
            EXPECT_NEAR(exact_response(s, s.Q + tau), expected, 2e-6 * std::fabs(Yk - Yn) * std::max(1.0, std::fabs(unit)))
                << "T1 = " << s.T1 << ", T2 = " << s.T2 << ", t - Q = " << tau;
        }
    }
}

// Before the step the true response rests at Yn, for every kind; where the element has no value
// even at the step (no kind for T1 = T2 = 0), it has none before it either. The original formulas are drawn on before the step.
TEST(ExactMode, RestsAtYnBeforeTheStep) {
    for (const ParameterSet& s : {set(1, 0, 2, 1, 3, 1), set(0.005f, 0, 1, 0, 1, 0), set(-1, 0, 1, 0.5f, 1, 0),
                                  set(3, 1, 2, 1, 3, 1), set(2, 1, 1, -0.5f, 1, 0.5f), set(1, 2, 1, 0, 1, 0),
                                  set(0, 1, 1, 0.25f, 1, 0), set(-1, 1, 1, 0, 1, 2), set(-2, 1, 1, 0, 1, 0)}) {
        const double Yn = float(s.K * s.Xn);
        for (float before : {-5.04f, -1.0f, -0.02f, -1e-6f}) {
            EXPECT_EQ(exact_response(s, s.Q + before), Yn) << "T1 = " << s.T1 << ", T2 = " << s.T2 << ", t - Q = " << before;
        }
    }
    for (const ParameterSet& s : {set(0, 0, 1, 0, 1, 0)}) {
        EXPECT_TRUE(std::isnan(exact_response(s, -1))) << "T1 = " << s.T1 << ", T2 = " << s.T2;
        EXPECT_TRUE(std::isnan(exact_response(s, 1))) << "T1 = " << s.T1 << ", T2 = " << s.T2;
    }
    EXPECT_NEAR(model::StepResponse(set(1, 0, 1, 0, 1, 0)).at(-1), -1.71, 1e-6);
}

// Every element with a true response has its curve in the exact mode: T2 enters the element only
// as T2^2, so T1 / T2 below -2 is an aperiodic element (growing for a negative T1), and a T2 far
// smaller than T1 leaves the first-order curve of T1.
TEST(ExactMode, EveryTrueResponseIsDrawn) {
    const struct {
        float T1, T2;
        double (*truth)(double);
    } cases[] = {
        {3, -1, [](double tau) { return textbook_step(3, 1, tau); }},
        {-3, 1, [](double tau) { return textbook_step(-3, 1, tau); }},
        {-5, 1, [](double tau) { return textbook_step(-5, 1, tau); }},
        {1, 1e-40f, [](double tau) { return 1 - std::exp(-tau); }},
        {1, 1e-10f, [](double tau) { return 1 - std::exp(-tau); }},
    };
    for (const auto& c : cases) {
        for (float tau : {0.0f, 0.25f, 1.0f, 3.0f}) {
            const double expected = 0.5 + c.truth(tau);
            EXPECT_NEAR(exact_response(set(c.T1, c.T2, 1, 0.5f, 1.5f, 2), 2 + tau), expected, 2e-6 * std::abs(expected))
                << "T1 = " << c.T1 << ", T2 = " << c.T2 << ", t - Q = " << tau;
        }
        EXPECT_EQ(exact_response(set(c.T1, c.T2, 1, 0.5f, 1.5f, 2), 1), 0.5f) << "at rest before the step";
    }
    EXPECT_EQ(model::StepResponse(set(3, -1, 1, 0, 1, 0), model::Formulas::exact).kind(), model::ElementKind::second_order);
    EXPECT_TRUE(std::isnan(model::StepResponse(set(3, -1, 1, 0, 1, 0)).at(1))) << "the original formulas have no root";
}

// At the step every exact response returns Yn, and the limits of the formulas stay theirs:
// a NaN or an infinity is passed through, never trapped.
TEST(ExactMode, AtTheStepAndAtTheLimits) {
    EXPECT_EQ(exact_response(set(1, 0, 2, 1, 3, 1.5f), 1.5f), 2.0f);
    EXPECT_EQ(exact_response(set(1, 1, 2, 1, 3, 1.5f), 1.5f), 2.0f);
    EXPECT_NEAR(exact_response(set(3, 1, 2, 1, 3, 1.5f), 1.5f), 2.0f, 1e-6);
    EXPECT_TRUE(std::isnan(exact_response(set(0, 0, 1, 0, 1, 0), 1)));   // no kind fits
    EXPECT_TRUE(std::isinf(exact_response(set(-0.005f, 0, 1, 0, 1, 0), 5)));  // e^1000
    // T1 = 0: T_T is infinite and the swing is undamped, 1 - cos(t / T2).
    EXPECT_NEAR(exact_response(set(0, 1, 1, 0, 1, 0), 2), 1.0 - std::cos(2.0), 1e-6);
}

// Without the exact formulas a StepResponse is the original program's, as before.
TEST(ExactMode, OriginalFormulasStayTheDefault) {
    for (const ParameterSet& s : {set(1, 0, 1, 0, 1, 0), set(3, 1, 1, 0, 1, 0), set(1, 2, 2, 1, 3, 0.5f)}) {
        for (float t : {-2.0f, 0.5f, 1.0f, 4.0f}) {
            EXPECT_EQ(model::StepResponse(s).at(t), model::StepResponse(s, model::Formulas::original).at(t));
        }
    }
    EXPECT_TRUE(std::fabs(model::StepResponse(set(1, 2, 1, 0, 1, 0)).at(1) - 0.055008) < 1e-6);
}

}  // namespace
