// How far a student's model lies from the lab task's element: the check of an answer.
#pragma once

#include "model/formulas.h"
#include "model/parameters.h"
#include "study/curve_points.h"

namespace study {

// The largest difference between the two curves over the plot's columns from the element's step
// Q on (before it both lie at rest, and the formulas' far side of the step is no response), in %
// of the element's step |Yk - Yn|: the values that the plot turns into rows, so the check sees
// what the student sees. Infinite when the model's value is not finite at such a column (no
// element, formulas undefined for the set). The element's columns whose value is not finite are
// left out; every variant's element has none.
double deviation_percent(const PlotLayout& plot, const model::ParameterSet& element, const model::ParameterSet& model,
                         model::Formulas formulas);

// Whether a deviation is within the lab's tolerance: at most tolerance_percent, the bound
// included.
bool within_tolerance(double deviation_percent, int tolerance_percent);

}  // namespace study
