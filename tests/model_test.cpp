// The step-response models: the kind choice, the derived constants and the three response
// functions at the values the program is known to give, the limits of the formulas, and the
// numeric rules (the base 2.71, a as a factor, extended precision) that make those values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/response.h"

namespace {

using model::ElementKind;
using model::ParameterSet;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The float nearest sqrt(3) / 2, which damped_constants gives for T1 = T2 = 1 (printed 0.866025).
constexpr float a_of_1_1 = 0.8660254f;

// True when actual, rounded to six decimal places, is expected. NaN matches NaN and an infinity
// matches only itself.
::testing::AssertionResult agrees(float actual, double expected) {
    const bool ok = std::isnan(expected)   ? std::isnan(actual)
                    : std::isinf(expected) ? actual == expected
                                           : std::fabs(actual - expected) <= 5e-7;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "gave " << ::testing::PrintToString(actual) << ", expected " << expected;
}

const char* name(ElementKind kind) {
    switch (kind) {
        case ElementKind::first_order:
            return "FirstOrder";
        case ElementKind::second_order:
            return "SecondOrder";
        case ElementKind::damped:
            return "Damped";
    }
    return "?";
}

TEST(OutputLevels, AreTheInputLevelsTimesK) {
    const model::OutputLevels levels =
        model::output_levels({.T1 = 1, .T2 = 0, .K = 2, .Xn = 1, .Xk = 3, .Q = 0});
    EXPECT_EQ(levels.Yn, 2.0f);
    EXPECT_EQ(levels.Yk, 6.0f);
}

// The kind of every pair and the constants derived for it: T_ and T__ for second_order, a and T_T
// for damped (nothing for first_order). "limit n" marks the limits of the formulas listed in
// model/response.h.
TEST(ClassifyElement, KindAndDerivedConstants) {
    const struct {
        float T1, T2;
        ElementKind kind;
        double first, second;  // T_, T__ or a, T_T
    } cases[] = {
        {5, 0, ElementKind::first_order, 0, 0},
        {-5, 0, ElementKind::first_order, 0, 0},         // the sign of T1 does not matter
        {5, -0.0f, ElementKind::first_order, 0, 0},      // a negative zero is zero
        {5, 1e-30f, ElementKind::second_order, inf, 0},  // a tiny T2 is not zero (and limit 3)
        {3, 1, ElementKind::second_order, 2.618034, 0.381966},
        {4, 2, ElementKind::second_order, 2, 2},  // quotient exactly 2.0 (and limit 2)
        {-2, -1, ElementKind::second_order, -1, -1},
        {3.99f, 2, ElementKind::damped, 0.565332, 2.005013},
        {-4, -1, ElementKind::second_order, -0.267949, -3.732051},
        {-3.99f, -2, ElementKind::damped, 0.565332, -2.005013},
        {1, 1, ElementKind::damped, 0.866025, 2},
        {1, 2, ElementKind::damped, 7.745967, 8},    // T2^2 is a factor of a (a divisor: 0.484123)
        {-1, 1, ElementKind::damped, 0.866025, -2},  // opposite signs
        {1, -1, ElementKind::damped, 0.866025, 2},
        {-2, 1, ElementKind::damped, 0, -1},           // quotient exactly -2: a = 0, still valid
        {0, 1, ElementKind::damped, 1, inf},           // limit 4
        {-0.0f, 1, ElementKind::damped, 1, -inf},      // limit 4
        {-3, 1, ElementKind::damped, nan, -0.666667},  // limit 5: no square root
        {0, 0, ElementKind::damped, 0, nan},           // limit 1: 0 / 0 is not at least 2.0
        {-0.0f, 0, ElementKind::damped, 0, nan},
        {0, -0.0f, ElementKind::damped, 0, nan},
        {1, 1e-9f, ElementKind::second_order, inf, 1e-18},  // limit 3: the term rounds to T1^2
        {-1, -1e-9f, ElementKind::second_order, -1e-18, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "T1 = " << c.T1 << ", T2 = " << c.T2);
        const ElementKind kind = model::classify_element(c.T1, c.T2);
        EXPECT_EQ(kind, c.kind) << name(kind) << " instead of " << name(c.kind);
        if (c.kind == ElementKind::second_order) {
            const model::SecondOrderConstants k = model::second_order_constants(c.T1, c.T2);
            EXPECT_TRUE(agrees(k.T_, c.first)) << "T_";
            EXPECT_TRUE(agrees(k.T__, c.second)) << "T__";
        } else if (c.kind == ElementKind::damped) {
            const model::DampedConstants k = model::damped_constants(c.T1, c.T2);
            EXPECT_TRUE(agrees(k.a, c.first)) << "a";
            EXPECT_TRUE(agrees(k.T_T, c.second)) << "T_T";
        }
    }
}

// The three responses at named times, to six decimal places. Each row is the call as a caller
// writes it: f1(t, T, Yn, Yk, Q), f2(t, T_, T__, Yn, Yk, Q), f3(t, T_T, Yn, Yk, Q, a).
TEST(ResponseFunctions, ValuesAtNamedTimes) {
    using model::f1, model::f2, model::f3;
    const float T_ = 2.618034f, T__ = 0.381966f;
    const struct {
        const char* call;
        float y;
        double expected;
    } points[] = {
        {"f1(1, 1, 0, 1, 0)", f1(1, 1, 0, 1, 0), 0.630996},  // 1 - 1 / 2.71
        {"f1(2, 1, 2, 6, 1)", f1(2, 1, 2, 6, 1), 4.523985},
        {"f1(-1, 1, 0, 1, 0)", f1(-1, 1, 0, 1, 0), -1.71},           // before the step: the same formula
        {"f1(0.5, -1, 0, 1, 0)", f1(0.5f, -1, 0, 1, 0), -0.646208},  // negative T: grows away
        {"f2(0, T_, T__, 0, 1, 0)", f2(0, T_, T__, 0, 1, 0), 0},
        {"f2(1, T_, T__, 0, 1, 0)", f2(1, T_, T__, 0, 1, 0), 0.212522},
        {"f2(2, T_, T__, 0, 1, 0)", f2(2, T_, T__, 0, 1, 0), 0.454246},
        {"f2(5, T_, T__, 0, 1, 0)", f2(5, T_, T__, 0, 1, 0), 0.825582},
        {"f2(4, T__, T_, 0, 1, 3)", f2(4, T__, T_, 0, 1, 3), 0.212522},  // symmetric in T_, T__
        {"f3(0, 2, 0, 1, 0, a)", f3(0, 2, 0, 1, 0, a_of_1_1), 0},
        {"f3(1, 2, 0, 1, 0, a)", f3(1, 2, 0, 1, 0, a_of_1_1), 0.406083},
        {"f3(2, 2, 0, 1, 0, a)", f3(2, 2, 0, 1, 0, a_of_1_1), 0.901536},
        {"f3(5, 2, 0, 1, 0, a)", f3(5, 2, 0, 1, 0, a_of_1_1), 1.064085},  // overshoots Yk
        {"f3(6, 2, 10, 11, 5, a)", f3(6, 2, 10, 11, 5, a_of_1_1), 10.406083},
        {"f3(1, -1, 0, 1, 0, 0)", f3(1, -1, 0, 1, 0, 0), -1.71},  // T1 / T2 = -2: a = 0, T_T = -1
        // T1 = 0: T_T is infinite, and the swing is undamped, 1 - cos(a * (t - Q)).
        {"f3(2, inf, 0, 1, 0, 1)", f3(2, inf, 0, 1, 0, 1), 1.416147},
        {"f3(2, -inf, 0, 1, 0, 1)", f3(2, -inf, 0, 1, 0, 1), 1.416147},
    };
    for (const auto& p : points) EXPECT_TRUE(agrees(p.y, p.expected)) << p.call;
}

TEST(ResponseFunctions, StartExactlyAtYnAtTheStep) {
    EXPECT_EQ(model::f1(1.5f, 0.3f, -2.5f, 7, 1.5f), -2.5f);
    EXPECT_EQ(model::f1(0, 1e-30f, 0.1f, 7, 0), 0.1f);
    EXPECT_EQ(model::f3(1.5f, 0.3f, -2.5f, 7, 1.5f, 4), -2.5f);
    EXPECT_EQ(model::f3(-3, -2, 0.1f, 7, -3, a_of_1_1), 0.1f);
}

// The exponentials are 2.71 to a power, not e: each function is checked at a time where the two
// bases part in the third decimal place.
TEST(ResponseFunctions, ExponentialBaseIs271NotE) {
    EXPECT_TRUE(agrees(model::f1(1, 1, 0, 1, 0), 0.630996)) << "with e: 0.632121";
    EXPECT_TRUE(agrees(model::f2(2, 2.618034f, 0.381966f, 0, 1, 0), 0.454246)) << "with e: 0.455504";
    EXPECT_TRUE(agrees(model::f3(1, 2, 0, 1, 0, a_of_1_1), 0.406083)) << "with e: 0.406988";
}

// In a, T2^2 multiplies the half root; in f3, a multiplies sin / T_T. Taken as divisors they give
// other curves.
TEST(ResponseFunctions, AIsAFactorNotADivisor) {
    EXPECT_TRUE(agrees(model::damped_constants(1, 2).a, 7.745967)) << "as a divisor: 0.484123";
    EXPECT_TRUE(agrees(model::f3(1, 2, 0, 1, 0, a_of_1_1), 0.406083)) << "as a divisor: 0.339293";
}

// At t = Q the two exponentials are exactly 1, so f2 gives 1 - (T_ - T__) * (1 / (T_ - T__)):
// what is left is the rounding of the reciprocal and the product, which shows the precision.
TEST(ResponseFunctions, SecondOrderAtTheStepShowsExtendedPrecision) {
    // T_ and T__ of T1 = 7, T2 = 3: one unit of the 64-bit significand is left over. A quotient in
    // place of the reciprocal, or double arithmetic, would leave 0, float arithmetic 5.96e-8.
    EXPECT_EQ(model::f2(0.5f, 5.30277586f, 1.69722438f, 0, 1, 0.5f), 0x1p-64f);
    // T_ and T__ of T1 = 3, T2 = 1.2: nothing is left over. Double arithmetic would leave 1.1e-16.
    EXPECT_EQ(model::f2(0.5f, 2.39999986f, 0.600000083f, 0, 1, 0.5f), 0.0f);
}

// The term T1^2 - 4 T2^2 is rounded to double before its root. For T2 = 1e-6 that leaves T_ in
// error in the fifth decimal place: a float term would make it infinite, a term kept at extended
// precision would make it 1.
TEST(SecondOrderConstants, TermIsRoundedToDoubleBeforeTheRoot) {
    const model::SecondOrderConstants k = model::second_order_constants(1, 1e-6f);
    EXPECT_TRUE(agrees(k.T_, 0.999967));
    EXPECT_TRUE(agrees(k.T__, 1e-12));
}

// --- Critical damping: T1 = 2 T2, T_ = T__ --------------------------------------------------------

// The design's second-order quotient (T_ b^(-tau / T_) - T__ b^(-tau / T__)) / (T_ - T__), in
// double, for two distinct time constants.
double quotient(double T_, double T__, double tau) {
    return (T_ * std::pow(2.71, -tau / T_) - T__ * std::pow(2.71, -tau / T__)) / (T_ - T__);
}

// For T_ = T__ = T, f2 is the limit of its own formula as the constants meet: here the symmetric
// difference of the quotient's neighbours T (1 +- 1e-4), whose error is of order 1e-8. Before the
// step too, where the original formulas are drawn on.
TEST(CriticalPair, SecondOrderCurveIsTheLimitOfItsFormula) {
    const struct {
        float T, Yn, Yk, Q;
    } cases[] = {{1, 0, 1, 0}, {0.5f, 0, 1, 0}, {2, -1, 3, 1.5f}, {-1, 0, 1, 0}, {1, 2, -0.5f, -2}};
    for (const auto& c : cases) {
        for (float tau : {-1.5f, -0.2f, 0.0f, 0.02f, 0.5f, 1.0f, 3.0f, 5.0f}) {
            const double h = 1e-4 * c.T;
            const double unit = 1.0 - (quotient(c.T + h, c.T - h, tau) + quotient(c.T - h, c.T + h, tau)) / 2.0;
            const double expected = c.Yn + (double{c.Yk} - c.Yn) * unit;
            EXPECT_NEAR(model::f2(c.Q + tau, c.T, c.T, c.Yn, c.Yk, c.Q), expected, 1e-6 * std::max(1.0, std::fabs(expected)))
                << "T = " << c.T << ", t - Q = " << tau;
        }
    }
    EXPECT_EQ(model::f2(1.5f, 2, 2, -1, 3, 1.5f), -1.0f) << "exactly Yn at the step";
    // 1 - (1 + ln 2.71) / 2.71; with e in both places 1 - 2 / e = 0.264241.
    EXPECT_TRUE(agrees(model::StepResponse({.T1 = 2, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}).at(1), 0.263119));
}

// At every magnitude, exactly at T1 = 2 T2 and a unit in the last place to either side of it,
// the pair that is second_order gets finite constants, equal ones only at T1 = 2 T2 itself, and a
// finite curve at the step: the term T1^2 - 4 T2^2 is never a negative root's NaN.
TEST(CriticalPair, NeighboursAtEveryMagnitudeHaveFiniteConstants) {
    for (int exponent = -60; exponent <= 60; exponent += 3) {
        for (float mantissa : {1.0f, 1.2345678f, 1.9999999f}) {
            for (float sign : {1.0f, -1.0f}) {
                const float T2 = sign * std::ldexp(mantissa, exponent);
                const float twice = 2.0f * T2;
                for (float T1 : {std::nextafter(twice, 0.0f), twice, std::nextafter(twice, 2.0f * twice)}) {
                    SCOPED_TRACE(::testing::Message() << "T1 = " << T1 << ", T2 = " << T2);
                    if (model::classify_element(T1, T2) != ElementKind::second_order) {
                        EXPECT_LT(std::fabs(T1), std::fabs(twice));
                        continue;
                    }
                    const model::SecondOrderConstants k = model::second_order_constants(T1, T2);
                    EXPECT_TRUE(std::isfinite(k.T_) && std::isfinite(k.T__));
                    EXPECT_EQ(k.T_ == k.T__, T1 == twice);
                    const model::ParameterSet s{.T1 = T1, .T2 = T2, .K = 1, .Xn = 0.5f, .Xk = 1, .Q = 0};
                    EXPECT_NEAR(model::StepResponse(s).at(0), 0.5f, 1e-6);
                }
            }
        }
    }
}

// A set's step response is the function of its kind, with the set's levels, step time and
// derived constants in their places: the values of the named times above, reached from sets.
TEST(StepResponse, IsTheFunctionOfTheKindWithTheSetsValues) {
    const struct {
        ParameterSet set;
        ElementKind kind;
        float t;
        double y;
    } cases[] = {
        {{.T1 = 1, .T2 = 0, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, ElementKind::first_order, 1, 0.630996},
        {{.T1 = 1, .T2 = 0, .K = 2, .Xn = 1, .Xk = 3, .Q = 1}, ElementKind::first_order, 2, 4.523985},
        {{.T1 = 3, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, ElementKind::second_order, 1, 0.212522},
        {{.T1 = 3, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 3}, ElementKind::second_order, 4, 0.212522},
        {{.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, ElementKind::damped, 1, 0.406083},
        {{.T1 = 1, .T2 = 1, .K = 1, .Xn = 10, .Xk = 11, .Q = 5}, ElementKind::damped, 6, 10.406083},
        {{.T1 = 0, .T2 = 0, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, ElementKind::damped, 1, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "T1 = " << c.set.T1 << ", T2 = " << c.set.T2 << ", t = " << c.t);
        const model::StepResponse response(c.set);
        EXPECT_EQ(response.kind(), c.kind);
        EXPECT_TRUE(agrees(response.at(c.t), c.y));
    }
}

// --- The limits of the formulas: every one returns, no trap, and hands its non-finite values
// back to the caller as they are. --------------------------------------------------------------

enum class Points { AllFinite, AllNaN, SomeNotFinite };

// The values of one curve over the plot's time span, -5 to 5, as the plot computes them.
std::vector<float> curve(const ParameterSet& set) {
    const model::StepResponse response(set);
    std::vector<float> values;
    for (int column = -500; column <= 500; ++column) values.push_back(response.at(static_cast<float>(column * 0.01)));
    return values;
}

Points classify(const std::vector<float>& values) {
    std::size_t finite = 0, nans = 0;
    for (float y : values) {
        if (std::isfinite(y)) ++finite;
        if (std::isnan(y)) ++nans;
    }
    if (finite == values.size()) return Points::AllFinite;
    if (nans == values.size()) return Points::AllNaN;
    return Points::SomeNotFinite;
}

TEST(Limits, EachReturnsAndPassesNonFiniteValuesThrough) {
    const struct {
        const char* limit;
        ParameterSet set;
        ElementKind kind;
        Points points;
    } cases[] = {
        {"1: T1 = T2 = 0", {0, 0, 1, 0, 1, 0}, ElementKind::damped, Points::AllNaN},
        {"2: T1 = 2 T2, T_ = T__: the limit", {4, 2, 1, 0, 1, 0}, ElementKind::second_order, Points::AllFinite},
        {"3: T2 tiny, T_ infinite", {1, 1e-9f, 1, 0, 1, 0}, ElementKind::second_order, Points::AllNaN},
        {"3: T2 tiny, T__ infinite", {-1, -1e-9f, 1, 0, 1, 0}, ElementKind::second_order, Points::AllNaN},
        {"3: T2 small, constants mere noise",
         {1, 1e-8f, 1, 0, 1, 0},
         ElementKind::second_order,
         Points::SomeNotFinite},
        {"4: Damped, T1 = 0", {0, 1, 1, 0, 1, 0}, ElementKind::damped, Points::AllFinite},
        {"4: Damped, T1 = -0", {-0.0f, 1, 1, 0, 1, 0}, ElementKind::damped, Points::AllFinite},
        {"5: T1 / T2 below -2", {-3, 1, 1, 0, 1, 0}, ElementKind::damped, Points::AllNaN},
        {"5: T1 / T2 exactly -2", {-2, 1, 1, 0, 1, 0}, ElementKind::damped, Points::AllFinite},
        {"6: small T before the step",
         {0.005f, 0, 1, 0, 1, 0},
         ElementKind::first_order,
         Points::SomeNotFinite},
        {"6: negative T after the step",
         {-0.005f, 0, 1, 0, 1, 0},
         ElementKind::first_order,
         Points::SomeNotFinite},
        {"6: overflow times Yk - Yn = 0",
         {0.005f, 0, 1, 1, 1, 0},
         ElementKind::first_order,
         Points::SomeNotFinite},
        {"6: both negative, SecondOrder",
         {-0.04f, -0.01f, 1, 0, 1, 0},
         ElementKind::second_order,
         Points::SomeNotFinite},
        {"6: small T_T before the step",
         {0.01f, 0.01f, 1, 0, 1, 0},
         ElementKind::damped,
         Points::SomeNotFinite},
        {"6: negative T_T after the step",
         {-0.01f, 0.01f, 1, 0, 1, 0},
         ElementKind::damped,
         Points::SomeNotFinite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(model::classify_element(c.set.T1, c.set.T2), c.kind);
        EXPECT_EQ(model::StepResponse(c.set).kind(), c.kind);
        const std::vector<float> values = curve(c.set);
        EXPECT_EQ(classify(values), c.points);
    }
}

// Overflow is not clamped: the value leaves the float range as an infinity of its sign, and an
// infinity times Yk - Yn = 0 is NaN.
TEST(Limits, OverflowGivesInfinitiesOfItsSign) {
    EXPECT_EQ(model::f1(-1, 0.01f, 0, 1, 0), -inf);   // 2.71^100: beyond float, within double
    EXPECT_EQ(model::f1(-5, 0.005f, 0, 1, 0), -inf);  // 2.71^1000: beyond double
    EXPECT_EQ(model::f1(-5, 0.005f, 1, 0, 0), inf);
    EXPECT_TRUE(std::isnan(model::f1(-5, 0.005f, 1, 1, 0)));
    EXPECT_EQ(model::f1(5, -0.005f, 0, 1, 0), -inf);
}

}  // namespace
