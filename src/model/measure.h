// The step characteristics of the element as the curve shows it: computed from the same
// StepResponse that draws the curve (of the formulas chosen), never read from pixels. Times are
// measured from the step Q, values in parts of the step Yk - Yn.
#pragma once

#include "model/formulas.h"
#include "model/parameters.h"
#include "model/response.h"

namespace model {

// The share of the step that the first-order time is measured at: 1 - 1/e, 63.2 %. The exact
// first-order curve reaches it at T1.
inline constexpr double first_order_level = 0.63212055882855767;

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
    ElementKind kind = ElementKind::first_order;
    Settling settling = Settling::settles;
    double level_time = nan;         // first order: the time to 63.2 % of the step
    double time_constant = nan;      // first order: T1
    double rise_time = nan;          // aperiodic second order: from 10 % to 90 % of the step
    double overshoot_percent = nan;  // damped: how far the peak passes Yk, in % of the step
    double peak_time = nan;          // damped: the time of that peak
    double period = nan;             // damped: the period of the oscillation
    double settling_5 = nan;         // the time after which the curve stays within 5 % of the step
    double settling_2 = nan;         // the same within 2 %
    double damping_ratio = nan;      // damped, exact formulas: T1 / (2 |T2|)
    double natural_frequency = nan;  // damped, exact formulas: 1 / |T2|

    static constexpr double nan = __builtin_nan("");
};

StepCharacteristics measure(const ParameterSet& set, Formulas formulas);

}  // namespace model
