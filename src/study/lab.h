// What a lab may add to the study run: numbers and a grid on the plot, other scales, curves kept
// for comparison, the measured step characteristics and a record of every curve. Off by default:
// without any of it every screen is the original program's.
#pragma once

#include <functional>

#include "model/formulas.h"
#include "model/measure.h"
#include "model/parameters.h"

namespace study {

// The scales of the original plot, and the range a lab may choose from.
inline constexpr int design_scale_px = 50;
inline constexpr int min_scale_px = 5;
inline constexpr int max_scale_px = 50;

// One curve as it was drawn: what the record and the measured lines are made of.
struct DrawnCurve {
    model::ParameterSet parameters;
    model::Formulas formulas;
    model::StepCharacteristics measured;
};

struct LabOptions {
    model::Formulas formulas = model::Formulas::original;
    bool grid = false;              // numbers at the ticks and a dotted grid of the ticks' units
    bool overlay = false;           // a re-entry keeps the request's earlier curves
    bool measure = false;           // the step characteristics on the plot and on the terminal
    int time_scale_px = design_scale_px;   // columns per unit of time
    int value_scale_px = design_scale_px;  // rows per unit of value
    model::Definitions definitions;        // the settling bands and rise limits the values follow
    // Called once for every curve drawn, when it is complete; none when empty.
    std::function<void(const DrawnCurve&)> record;
    // Likewise, for the samples of the curve; none when empty.
    std::function<void(const DrawnCurve&)> samples;
};

}  // namespace study
