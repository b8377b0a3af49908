// What a lab may add to the study run: numbers and a grid on the plot, other scales, curves kept
// for comparison, the measured step characteristics and a record of every curve. Off by default:
// without any of it every screen is the original program's.
#pragma once

#include <functional>
#include <optional>
#include <string>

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

// One answer of the lab task: the student's model of the variant's element and how far its curve
// lies from the element's. Holds nothing of the element itself, so that a record of it cannot
// give the element away.
struct TaskAttempt {
    int variant;
    std::string key_digest;     // model::key_digest of the lab's key
    int attempt;                // 1 for the first answer of the run
    model::ParameterSet model;  // the element's Xn, Xk and Q with the student's T1, T2 and K
    double deviation_percent;   // infinite when the model's curve is not defined everywhere
    int tolerance_percent;
    bool accepted;              // deviation_percent at most tolerance_percent
};

// The lab task (--task): the element of a variant drawn without its values, for the student to
// identify with a model of their own.
struct TaskOptions {
    int variant = 0;                // 1 to 999; 0: asked for at the start
    std::string key;                // the lab's key; empty: model::default_task_key
    int tolerance_percent = 5;      // the largest deviation accepted, 1 to 20
    // Called once for every attempt; none when empty.
    std::function<void(const TaskAttempt&)> record;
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
    // The lab task in place of the menu; the grid and the scales above hold for its plot, the
    // kept curves, the measured values and the curves' record do not.
    std::optional<TaskOptions> task;
};

}  // namespace study
