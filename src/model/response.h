// The step response of the element under study: the output y at a time t when the input steps
// from Xn to Xk at the moment Q. Pure functions: nothing here draws, reads or remembers.
//
// StepResponse does all of this for a curve: made from the values a ParameterSet holds at that
// moment, it gives y at any time t. Its parts, for every curve, are called in this order:
//   1. output_levels(set)                            -> Yn, Yk
//   2. classify_element(T1, T2)                      -> the ElementKind
//   3. second_order: second_order_constants(T1, T2)  -> T_, T__
//      damped:       damped_constants(T1, T2)        -> a, T_T
//      first_order:  nothing, T1 itself is the time constant
//   4. for every point, once, with its time t rounded to float:
//      first_order:  f1(t, T1, Yn, Yk, Q)
//      second_order: f2(t, T_, T__, Yn, Yk, Q)
//      damped:       f3(t, T_T, Yn, Yk, Q, a)        <- a comes last, behind Q
//
// Numbers: every value received, stored or returned is a float; the arithmetic between them runs
// in long double (64-bit significand) and is rounded to float only where a value is stored or
// returned; pow, sin and cos work in double. Every exponential is pow(2.71, x): the base 2.71,
// not e, is deliberate, and it shows in the curves (f1 at one time constant is 0.630996, not
// 0.632121). Only the exact mode (namespace exact, below) uses e.
//
// The web build (WebAssembly) has no 64-bit significand: its long double is IEEE binary128 (113
// bits, in software), and the arithmetic runs in that. What a caller may rely on: it draws the
// same pictures, except where the formulas give rounding noise in every precision
// (tests/web/curves.test.mjs compares the two builds over the examples and random sets, and
// prints how many differ and how). Where its values differ, they differ in three ways:
// - Rows far beyond the plot area differ in their last bits: the plot forms
//   yc - (my * yt + 0.5) at extended precision, and the x87 rounds to 64 bits before the float,
//   binary128 rounds once. The picture is the same.
// - Values in the noise of limit 3 below and of cancellations like it differ (critical pairs, too,
//   whose values cancel to noise near 1e-19 where Yk or Yn is 0). Such a difference can move a row
//   in the area, as for T2 = -4.8e-8 with T1 = -1.6, where T1^2 - 4 * T2^2 is rounded to 64 bits
//   before its root on the x87 and not on binary128, and the constants are the noise of that
//   rounding in either.
// - A damped element whose phase a * (t - Q) reaches 4e12 rad (T1 = 0, a step 4e8 before the
//   plot): the x87 rounds the product twice, binary128 once, and at such a phase a unit in the last
//   place of a double is 5e-4 rad; the oscillation drawn is rounding noise in either.
//
// Limits. No function checks its arguments or reports anything, and none traps: beyond the
// limits of the formulas the IEEE 754 arithmetic gives infinities and NaNs, and these are
// returned as they are. Callers must leave out of a curve every point that is not finite.
// 1. T1 = T2 = 0: the quotient T1 / T2 is NaN, which is not at least 2.0, so the kind is damped;
//    then T_T is NaN, and so is every value of f3.
// 2. second_order with T1 exactly twice T2 (critical damping): T_ = T__ = T1 / 2, where the quotient
//    of f2 would divide 0 by 0; f2 takes its limit instead (below), and the curve is drawn.
// 3. second_order with |T2| below about 5e-9 * |T1|: T_ (or T__ when T1 < 0) is infinite, and every
//    value of f2 is NaN; a little above that limit the constants are finite but mere rounding noise.
// 4. damped with T1 = 0: T_T is infinite; f3 then gives the undamped 1 - cos(a * (t - Q)) swing
//    between the levels, which is its limit as T_T grows without bound.
// 5. damped with T1 / T2 below -2: no square root, a is NaN, and every value of f3 is NaN.
// 6. Exponent overflow: x = -(t - Q) / T is large when t lies well before Q and the time constant
//    is small, or well after Q and the time constant is negative. Once the response leaves the
//    float range (for Yk - Yn near 1, x above about 89; pow(2.71, x) itself overflows above about
//    711.955) it is an infinity of its sign, or NaN where an infinity meets a zero.
#pragma once

#include "model/formulas.h"
#include "model/parameters.h"

namespace model {

enum class ElementKind {
    first_order,   // first-order aperiodic element: f1
    second_order,  // second-order aperiodic element: f2
    damped,        // second-order element with a damped oscillating transient: f3
};

struct OutputLevels {
    float Yn;  // output level before the step: K * Xn
    float Yk;  // output level that belongs to the input after the step: K * Xk
};

struct SecondOrderConstants {
    float T_;   // the larger time constant for positive T1
    float T__;  // the smaller time constant for positive T1
};

struct DampedConstants {
    float a;    // angular factor of the oscillation, per unit of time
    float T_T;  // decay time constant
};

// Yn = K * Xn and Yk = K * Xk. Formed before the kind is chosen.
OutputLevels output_levels(const ParameterSet& set);

// The first test that holds decides: T2 == 0 and T1 != 0 (exact comparisons, -0 is 0): first_order;
// T1 / T2 at least 2.0 (equality included): second_order; anything else, including a quotient of 0,
// every negative quotient and T1 = T2 = 0: damped.
ElementKind classify_element(float T1, float T2);

// For a second_order pair. T1 = 3, T2 = 1 give T_ = 2.618034, T__ = 0.381966.
SecondOrderConstants second_order_constants(float T1, float T2);

// For a damped pair. a = (sqrt(4 * T2^2 - T1^2) / 2) * T2^2: T2^2 is a factor, not a divisor.
// T_T = 2 * T2^2 / T1. T1 = 1, T2 = 2 give a = 7.745967, T_T = 8.
DampedConstants damped_constants(float T1, float T2);

// y = Yn + (Yk - Yn) * (1 - 2.71^(-(t - Q) / T)). Exactly Yn at t = Q.
float f1(float t, float T, float Yn, float Yk, float Q);

// y = Yn + (Yk - Yn) * (1 - (T_ * 2.71^(-(t - Q) / T_) - T__ * 2.71^(-(t - Q) / T__)) / (T_ - T__)),
// with the reciprocal 1 / (T_ - T__) formed first. Yn to within rounding at t = Q. For T_ = T__ = T
// (T1 = 2 * T2) it is the limit of that formula as the two meet,
// y = Yn + (Yk - Yn) * (1 - (1 + ln(2.71) * (t - Q) / T) * 2.71^(-(t - Q) / T)), so that the curve is
// continuous with those of T1 a little above 2 * T2; exactly Yn at t = Q.
float f2(float t, float T_, float T__, float Yn, float Yk, float Q);

// y = Yn + (Yk - Yn) * (1 - 2.71^(-(t - Q) / T_T) * (cos(a * (t - Q)) + (sin(a * (t - Q)) / T_T) * a)):
// the sine is divided by T_T and then multiplied by a. Exactly Yn at t = Q. Note the order of the
// arguments: a is the last one.
float f3(float t, float T_T, float Yn, float Yk, float Q, float a);

// The true step responses of the three kinds of element, K / (T1 s + 1) and
// K / (T2^2 s^2 + T1 s + 1), for a teacher who wants the curves of the textbook. They keep the
// kind choice, the output levels, T_, T__ and T_T and the numeric rules above, and differ from
// f1, f2 and f3 in two points only:
// - every exponential has the base e;
// - the damped curve oscillates at the element's damped frequency
//   omega = sqrt(4 * T2^2 - T1^2) / (2 * T2^2), where `a` is that root / 2 * T2^2 (the same only
//   for T2 = 1), and its sine term is sin(omega * (t - Q)) / (omega * T_T), where f3 has
//   a * sin(a * (t - Q)) / T_T: the exact curve leaves the step with a slope of 0.
// Like f1, f2 and f3 they evaluate the same formula before the step (StepResponse holds the curve
// at Yn there), and their limits are those listed at the top, with one more mended: for omega = 0
// (T1 = -2 * T2, critical damping) the sine term takes its limit (t - Q) / T_T, where the formula
// would divide 0 by 0. exact::f2 of a critical pair is the critically damped response
// 1 - (1 + (t - Q) / T) * e^(-(t - Q) / T) between the levels. Limits 3 and 5 are mended too, for
// every element with a true response: StepResponse of the exact mode takes a pair with T1 / T2
// below -2 as the aperiodic pair of T1 and |T2| (growing for a negative T1), and its constants
// from exact::second_order_constants, which a T2 far smaller than T1 leaves finite.
namespace exact {

struct DampedConstants {
    float omega;  // damped angular frequency, per unit of time
    float T_T;    // decay time constant, as for f3
};

// omega = sqrt(4 * T2^2 - T1^2) / (2 * T2^2) and T_T = 2 * T2^2 / T1. T1 = 1, T2 = 2 give
// omega = 0.484123, T_T = 8.
DampedConstants damped_constants(float T1, float T2);

// The two time constants of an aperiodic pair, |T1| at least 2 |T2| (T2 of either sign): T_ + T__
// = T1 and T_ * T__ = T2^2, T_ the larger in size, formed without cancellation, so that a T2 far
// smaller than T1 (1e-40 beside 1) keeps T_ = T1 where second_order_constants has none. T1 = 3,
// T2 = -1 give T_ = 2.618034, T__ = 0.381966.
SecondOrderConstants second_order_constants(float T1, float T2);

// y = Yn + (Yk - Yn) * (1 - e^(-(t - Q) / T)).
float f1(float t, float T, float Yn, float Yk, float Q);

// y = Yn + (Yk - Yn) * (1 - (T_ * e^(-(t - Q) / T_) - T__ * e^(-(t - Q) / T__)) / (T_ - T__)),
// with the constants of exact::second_order_constants; for T_ = T__ = T its limit,
// y = Yn + (Yk - Yn) * (1 - (1 + (t - Q) / T) * e^(-(t - Q) / T)), and for a T__ of 0 (beyond the
// floats) the first-order curve of T_.
float f2(float t, float T_, float T__, float Yn, float Yk, float Q);

// y = Yn + (Yk - Yn) * (1 - e^(-(t - Q) / T_T) * (cos(omega * (t - Q)) + sin(omega * (t - Q)) / (omega * T_T))).
float f3(float t, float T_T, float Yn, float Yk, float Q, float omega);

}  // namespace exact

// The step response of one curve: the kind and its constants, formed once from the values the set
// holds when it is made (in the order above), and the kind's function at any time t, of the
// formulas chosen. The one place that chooses among f1, f2 and f3 (or their exact counterparts)
// and knows the order of their arguments.
//
// Before the step (t < Q) the original formulas are drawn on, as the original program does; the
// exact mode gives the true step response there, which rests at Yn. A curve of the exact mode
// that has no finite value at the step itself (limits 1, 3 and 5) has none before it either, so
// that an undefined element draws no curve at all.
class StepResponse {
public:
    explicit StepResponse(const ParameterSet& set, Formulas formulas = Formulas::original);

    ElementKind kind() const { return kind_; }
    // y at the time t: f1, f2 or f3 (exact::f1, f2 or f3, or Yn before the step) with the
    // constants of the kind. Not always finite (see the limits above).
    float at(float t) const;

private:
    float exact_at(float t) const;  // exact::f1, f2 or f3 at t, before the step too

    Formulas formulas_;
    ElementKind kind_;
    OutputLevels levels_;
    float T1_;  // the time constant of first_order
    float Q_;
    SecondOrderConstants second_order_{};
    DampedConstants damped_{};
    exact::DampedConstants exact_damped_{};
    float before_step_ = 0.0f;  // the exact mode's value before the step: Yn, or not finite
};

}  // namespace model
