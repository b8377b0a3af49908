// The step characteristics of the element of a curve, of the formulas chosen: each from its closed
// form where there is one, otherwise found in double precision on the time since the step, so
// that no value depends on the step's moment Q or on the float times the curve is drawn at.
// Times are measured from the step Q, values of the curve in parts of the step Yk - Yn.
#pragma once

#include "model/formulas.h"
#include "model/parameters.h"
#include "model/response.h"

namespace model {

// The share of the step that the first-order time is measured at: 1 - 1/e, 63.2 %. The exact
// first-order curve reaches it at T1.
inline constexpr double first_order_level = 0.63212055882855767;

// The definitions a teacher may set: the settling bands and the rise limits, in % of the step.
struct Definitions {
    static constexpr double least_band_percent = 0.5;
    static constexpr double most_band_percent = 10.0;
    double settling_band_percent = 5.0;         // for settling_5
    double second_settling_band_percent = 2.0;  // for settling_2; 0: only the first band
    double rise_from_percent = 10.0;            // the rise time runs from this share of the step
    double rise_to_percent = 90.0;              // to this one: 10-90, 5-95 or 0-100

    bool operator==(const Definitions&) const = default;
};

struct StepCharacteristics {
    enum class Outcome {
        measured,    // the values below hold, NaN where a value does not exist
        no_element,  // T1 = T2 = 0: no element of these kinds
        no_step,     // Yk = Yn: the curve is flat, nothing to measure
        undefined,   // the formulas give no finite curve for this set
    };
    // Why a curve that goes on never settles.
    enum class Settling {
        settles,
        undamped,  // an oscillation that does not decay (T1 = 0)
        grows,     // a curve that runs away (negative time constants)
    };

    Outcome outcome = Outcome::measured;
    // The kind of the element: in the exact mode its true kind, so a pair with T1 / T2 below -2
    // (T2 counts only as T2^2) is second_order.
    ElementKind kind = ElementKind::first_order;
    bool critically_damped = false;  // second_order with |T1| = 2 |T2| (in the original formulas T1 = 2 T2)
    Settling settling = Settling::settles;
    Definitions definitions;         // the ones the values below are measured under
    double level_time = nan;         // first order: the time to 63.2 % of the step
    double time_constant = nan;      // first order: T1
    double rise_time = nan;          // between the rise limits; NaN where the curve never reaches the upper one
    double overshoot_percent = nan;  // oscillating: how far the peak passes Yk, in % of the step
    double peak_time = nan;          // oscillating: the time of that peak
    double peak_value = nan;         // oscillating: the output at the peak
    double period = nan;             // oscillating: the period of the oscillation
    double settling_5 = nan;         // the time after which the curve stays within the first band
    double settling_2 = nan;         // the same within the second band
    double steady_value = nan;       // the output the curve settles at, Yk (K * Xk)
    double damping_ratio = nan;      // second order: xi = T1 / (2 |T2|) (exact mode; the original one's aperiodic pair)
    double natural_frequency = nan;  // second order: omega_n = 1 / |T2| (ln 2.71 / |T2| in the original formulas)
    // The overshoot is below what double precision resolves (e^-745): the curve rises as an
    // aperiodic one does, and its rise time is measured as one.
    bool overshoot_unresolved = false;

    static constexpr double nan = __builtin_nan("");
};

StepCharacteristics measure(const ParameterSet& set, Formulas formulas, const Definitions& definitions = {});

// The true step response of the set's element in double precision, `elapsed` after the step: Yn
// before it, Yn + (Yk - Yn) u(elapsed) after, the levels K Xn and K Xk formed in double. NaN for
// T1 = T2 = 0. What the exact mode draws, without its floats.
double exact_value(const ParameterSet& set, double elapsed);

}  // namespace model
