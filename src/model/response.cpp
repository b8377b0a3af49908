#include "model/response.h"

#include <cmath>
#include <limits>

namespace model {
namespace {

// The arithmetic between stored values. Every expression below widens its first float operand to
// this type, so that the rest of the expression follows at extended precision and is rounded to
// float once, where it is stored or returned.
using extended = long double;

// The x87 extended format (64-bit significand) of g++ and clang on x86 and x86-64, or IEEE
// binary128 (113-bit significand) on WebAssembly, which draws the same curves (response.h).
static_assert(std::numeric_limits<extended>::digits == 64 || std::numeric_limits<extended>::digits == 113,
              "dynchar computes its step responses with a long double of a 64-bit significand "
              "(the x87 extended format) or of a 113-bit one (IEEE binary128, WebAssembly); the long "
              "double of this target has another format, and the curves could come out different.");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<extended>::is_iec559,
              "the limits of the response formulas rely on IEEE 754 arithmetic: a division by zero "
              "and a value beyond the float range give infinities and NaNs, not a trap");

// The base of every exponential: 2.71, not e. It shapes the program's results and is not an
// approximation to be improved.
constexpr double base = 2.71;

double exponential(double x) { return std::pow(base, x); }

// The base of the exact mode's exponentials.
double natural_exponential(double x) { return std::exp(x); }

// The natural logarithms of the two bases, for the second-order curve of a critical pair.
const double log_base = std::log(base);
constexpr double log_natural_base = 1.0;

// The square root of a term of the time constants, taken as the term to the power 0.5 in double.
double root(double term) { return std::pow(term, 0.5); }

// Exact: the 48 bits of the product of two floats fit in the significand.
extended square(float value) { return extended{value} * value; }

// The first- and second-order responses with the exponential of the formulas: `exponential` for
// the original ones, `natural_exponential` for the exact ones; the rest is the same arithmetic.
using Exponential = double (*)(double);

float first_order(float t, float T, float Yn, float Yk, float Q, Exponential power) {
    const extended d = extended{Yk} - Yn;
    const double P = power(static_cast<double>(-(extended{t} - Q) / T));
    return static_cast<float>((1.0L - P) * d + Yn);
}

float second_order(float t, float T_, float T__, float Yn, float Yk, float Q, Exponential power, double log_of_base) {
    const extended elapsed = extended{t} - Q;
    if (T_ == T__) {
        // A critical pair (T1 = 2 * T2): the limit of the quotient below as T__ meets T_ = T,
        // which is the derivative of T * b^(-elapsed / T) by T: (1 + ln(b) * elapsed / T) * b^(-elapsed / T).
        const extended x = elapsed / T_;
        const extended w = (1.0L + log_of_base * x) * power(static_cast<double>(-x));
        return static_cast<float>((1.0L - w) * (extended{Yk} - Yn) + Yn);
    }
    const extended A = extended{T_} * power(static_cast<double>(-elapsed / T_));
    const extended B = extended{T__} * power(static_cast<double>(-elapsed / T__));
    // The reciprocal first, then the product.
    const extended w = (A - B) * (1.0L / (extended{T_} - T__));
    return static_cast<float>((1.0L - w) * (extended{Yk} - Yn) + Yn);
}

}  // namespace

OutputLevels output_levels(const ParameterSet& set) {
    return {static_cast<float>(extended{set.K} * set.Xn), static_cast<float>(extended{set.K} * set.Xk)};
}

ElementKind classify_element(float T1, float T2) {
    if (T2 == 0.0f && T1 != 0.0f) return ElementKind::first_order;
    // Not rounded to float. For T1 = T2 = 0 this is NaN, and NaN >= 2 is false: damped.
    const extended quotient = extended{T1} / T2;
    if (quotient >= 2.0L) return ElementKind::second_order;
    return ElementKind::damped;
}

SecondOrderConstants second_order_constants(float T1, float T2) {
    // Rounded to double before the root: for |T2| below about 5e-9 * |T1| this leaves T1^2 alone.
    // The term is 0 for a critical pair (T1 = 2 * T2), which gives T_ = T__ = T1 / 2, and never
    // negative for a second_order pair; should rounding ever make it so, it counts as 0, the
    // critical pair it is next to, rather than a NaN root.
    const extended term = square(T1) - 4.0L * square(T2);
    const double r = root(static_cast<double>(term < 0.0L ? 0.0L : term));
    const float T_ = static_cast<float>(2.0L * square(T2) / (T1 - extended{r}));
    const float T__ = static_cast<float>(2.0L * square(T2) / (extended{r} + T1));
    return {T_, T__};
}

DampedConstants damped_constants(float T1, float T2) {
    // NaN when T1 / T2 is below -2: the term is negative.
    const double r = root(static_cast<double>(4.0L * square(T2) - square(T1)));
    const float a = static_cast<float>((extended{r} / 2.0L) * square(T2));
    const float T_T = static_cast<float>(2.0L * square(T2) / T1);
    return {a, T_T};
}

float f1(float t, float T, float Yn, float Yk, float Q) { return first_order(t, T, Yn, Yk, Q, exponential); }

float f2(float t, float T_, float T__, float Yn, float Yk, float Q) {
    return second_order(t, T_, T__, Yn, Yk, Q, exponential, log_base);
}

float f3(float t, float T_T, float Yn, float Yk, float Q, float a) {
    const extended elapsed = extended{t} - Q;
    const double theta = static_cast<double>(elapsed * a);
    // Divided by T_T, then multiplied by a: a is a factor, never part of the divisor.
    const extended S = (extended{std::sin(theta)} / T_T) * a;
    const extended C = std::cos(theta) + S;
    const double P = exponential(static_cast<double>(-elapsed / T_T));
    return static_cast<float>((1.0L - P * C) * (extended{Yk} - Yn) + Yn);
}

namespace exact {

DampedConstants damped_constants(float T1, float T2) {
    const double r = root(static_cast<double>(4.0L * square(T2) - square(T1)));
    const float omega = static_cast<float>(extended{r} / (2.0L * square(T2)));
    const float T_T = static_cast<float>(2.0L * square(T2) / T1);
    return {omega, T_T};
}

float f1(float t, float T, float Yn, float Yk, float Q) {
    return first_order(t, T, Yn, Yk, Q, natural_exponential);
}

float f2(float t, float T_, float T__, float Yn, float Yk, float Q) {
    if (T__ == 0.0f && T_ != 0.0f) {
        // T2^2 / T_ below the floats: the fast term T__ * e^(-elapsed / T__) is 0, and the curve
        // is the first-order one of T_.
        return first_order(t, T_, Yn, Yk, Q, natural_exponential);
    }
    return second_order(t, T_, T__, Yn, Yk, Q, natural_exponential, log_natural_base);
}

SecondOrderConstants second_order_constants(float T1, float T2) {
    // The root of (|T1| - 2 |T2|) (|T1| + 2 |T2|), which does not cancel near a critical pair, and
    // T_ = (T1 +- r) / 2, T__ = T2^2 / T_: their sum is T1 and their product T2^2 without the
    // difference T1 - r, which is 0 in any precision once T2 is small beside T1.
    const extended a = std::abs(extended{T1}), b = 2.0L * std::abs(extended{T2});
    const extended term = (a - b) * (a + b);
    const extended r = std::sqrt(term < 0.0L ? 0.0L : term);
    const extended larger = (extended{T1} + (T1 < 0.0f ? -r : r)) / 2.0L;
    return {static_cast<float>(larger), static_cast<float>(square(T2) / larger)};
}

float f3(float t, float T_T, float Yn, float Yk, float Q, float omega) {
    const extended elapsed = extended{t} - Q;
    const double theta = static_cast<double>(elapsed * omega);
    // sin(omega * elapsed) / omega tends to elapsed as omega goes to 0.
    const extended S = omega == 0.0f ? elapsed / T_T : extended{std::sin(theta)} / (extended{omega} * T_T);
    const extended C = std::cos(theta) + S;
    const double P = natural_exponential(static_cast<double>(-elapsed / T_T));
    return static_cast<float>((1.0L - P * C) * (extended{Yk} - Yn) + Yn);
}

}  // namespace exact

StepResponse::StepResponse(const ParameterSet& set, Formulas formulas)
    : formulas_(formulas), kind_(classify_element(set.T1, set.T2)), levels_(output_levels(set)), T1_(set.T1),
      Q_(set.Q) {
    if (formulas_ == Formulas::exact && kind_ == ElementKind::damped && set.T2 != 0.0f &&
        std::abs(extended{set.T1}) > 2.0L * std::abs(extended{set.T2})) {
        // T1 / T2 below -2: T2 enters the element only as T2^2, and the true response is the
        // aperiodic one of T1 and |T2|.
        kind_ = ElementKind::second_order;
    }
    if (kind_ == ElementKind::second_order) {
        second_order_ = formulas_ == Formulas::exact ? exact::second_order_constants(set.T1, set.T2)
                                                     : second_order_constants(set.T1, set.T2);
    } else if (kind_ == ElementKind::damped) {
        if (formulas_ == Formulas::exact) {
            exact_damped_ = exact::damped_constants(set.T1, set.T2);
        } else {
            damped_ = damped_constants(set.T1, set.T2);
        }
    }
    if (formulas_ == Formulas::exact) {
        // Yn, or not finite where the formula has no value even at the step (T1 = T2 = 0, T1 / T2
        // below -2, a T2 too small for T_): such a curve then has no flat start either.
        const float at_step = exact_at(Q_);
        before_step_ = std::isfinite(at_step) ? levels_.Yn : at_step;
    }
}

float StepResponse::at(float t) const {
    if (formulas_ == Formulas::exact) return t < Q_ ? before_step_ : exact_at(t);
    switch (kind_) {
        case ElementKind::first_order: return f1(t, T1_, levels_.Yn, levels_.Yk, Q_);
        case ElementKind::second_order: return f2(t, second_order_.T_, second_order_.T__, levels_.Yn, levels_.Yk, Q_);
        case ElementKind::damped: return f3(t, damped_.T_T, levels_.Yn, levels_.Yk, Q_, damped_.a);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

float StepResponse::exact_at(float t) const {
    switch (kind_) {
        case ElementKind::first_order: return exact::f1(t, T1_, levels_.Yn, levels_.Yk, Q_);
        case ElementKind::second_order:
            return exact::f2(t, second_order_.T_, second_order_.T__, levels_.Yn, levels_.Yk, Q_);
        case ElementKind::damped:
            return exact::f3(t, exact_damped_.T_T, levels_.Yn, levels_.Yk, Q_, exact_damped_.omega);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

}  // namespace model
