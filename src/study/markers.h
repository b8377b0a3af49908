// The markers of the measured values on the newest curve: the points the values name, each with
// its symbol, a dotted line down to the time axis where the student reads its time, and the
// settling band. Small and dotted, in colours no curve has, and drawn only on the background and
// the grid, so that every curve, axis, tick and number stays as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/colours.h"
#include "study/curve_points.h"
#include "study/lab.h"

namespace study {

inline constexpr int marker_colour = platform::colour::red;
inline constexpr int band_colour = platform::colour::green;

// A point of the curve that a value names, in the model's units: the moment of time (from the
// plot's 0, the step Q included) and the curve's value there.
struct MarkedPoint {
    double t;
    double value;
    std::string label;  // the symbol, and the value where the point shows one (empty: none)
};

// The two lines of the settling band: the steady value plus and minus the band, from the step on.
struct SettlingBand {
    double low, high;
    double from_t;
};

struct Markers {
    std::vector<MarkedPoint> points;
    std::vector<SettlingBand> band;  // none, or one
};

// The markers of the curve's measured values: t63 for first order, the rise's points (10 % and
// 90 % by default: the definitions' rise limits), the peak with its value, the point where the
// curve enters the definitions' first settling band for good, and that band. None for a value
// that does not exist.
Markers markers_of(const DrawnCurve& curve, const model::Definitions& definitions);

// Draws them in viewport coordinates of the plot area, through the plot's one mapping.
void draw_markers(const PlotLayout& plot, const Markers& markers);

}  // namespace study
