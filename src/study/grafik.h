// The response plot: the step response of one parameter set as a curve that grows column by
// column in the plot area, (130, 130) to (634, 474) on the screen.
#pragma once

#include <string>
#include <vector>

#include "model/formulas.h"
#include "model/parameters.h"
#include "platform/colours.h"
#include "study/lab.h"
#include "study/markers.h"

namespace study {

// Where the plot area begins on the screen: the console prompts stand left of it.
inline constexpr int plot_left_px = 130;

// Draws one complete plot for the values the set holds: clears the plot area, writes the title of
// the element kind, the frame and the axes, then the curve with a pause of 2 ms before each
// column and the tick pairs as it advances. Changes none of the values. Points whose value is
// not finite are left out, and rows beyond 16 bits are limited so that the picture stays that of
// the curve cut at the frame. Always returns after the last column, with the plot area still the
// viewport (clipping on), the drawing colour 5 and the position at the last point drawn ((0, 0)
// when no point had a finite value). The curve is that of `formulas`; the title, the frame, the
// axes, the ticks and the pace are the same for both.
void grafik(const model::ParameterSet& parameters, model::Formulas formulas = model::Formulas::original);

// A curve drawn again, at once, below the new one: a request's earlier curve kept for comparison.
struct KeptCurve {
    model::ParameterSet parameters;
    int colour;
};

// What a lab adds to a plot. The default is the plot above, pixel for pixel.
struct PlotStyle {
    model::Formulas formulas = model::Formulas::original;
    bool grid = false;                      // the dotted grid and the numbers, before any curve,
                                            // and every curve on the grid's rows (ValueRows)
    int time_scale_px = design_scale_px;    // mx; the ticks follow it
    int value_scale_px = design_scale_px;   // my
    std::vector<KeptCurve> earlier;         // drawn first, in their colours, without pauses
    Markers markers;                        // on the newest curve, after the curves
    std::vector<std::string> measured;      // drawn last, in MAGENTA, where the curves cross least
    std::string title;                      // in place of the element kind's, when not empty
    int colour = platform::colour::magenta;  // the new curve's
};

// The same plot with what the style adds: the grid and the numbers after the clearing, the earlier
// curves after the axes, the ticks at the style's scales, and the markers and the measured lines
// after the curve. Returns as grafik above does.
void grafik(const model::ParameterSet& parameters, const PlotStyle& style);

}  // namespace study
