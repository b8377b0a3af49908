/*
 * Samples the element's and the model's curves on one plot and judges their largest gap as a
 * percentage of the element's step.
 */
#include "study/task_check.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "model/response.h"

namespace study {

double deviation_percent(const PlotLayout& plot, const model::ParameterSet& element, const model::ParameterSet& model,
                         model::Formulas formulas) {
    // Both curves use the same plot because the loop pairs them by index, bounded by this one's
    // size.
    const std::vector<CurvePoint> unknown = curve_points(plot, element, formulas);
    const std::vector<CurvePoint> answer = curve_points(plot, model, formulas);
    const model::OutputLevels levels = model::output_levels(element);
    const double step = std::fabs(static_cast<double>(levels.Yk) - static_cast<double>(levels.Yn));
    double largest = 0.0;
    for (std::size_t i = 0; i < unknown.size(); ++i) {
        if (unknown[i].t < element.Q || !std::isfinite(unknown[i].yt)) continue;
        // Infinity exceeds every int tolerance, so within_tolerance refuses the model.
        if (!std::isfinite(answer[i].yt)) return std::numeric_limits<double>::infinity();
        largest = std::fmax(largest, std::fabs(answer[i].yt - unknown[i].yt));
    }
    return largest / step * 100.0;
}

bool within_tolerance(double deviation_percent, int tolerance_percent) {
    return deviation_percent <= tolerance_percent;
}

}  // namespace study
