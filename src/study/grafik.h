// The response plot: the step response of one parameter set as a curve that grows column by
// column in the plot area, (130, 130) to (634, 474) on the screen.
#pragma once

#include "model/formulas.h"
#include "model/parameters.h"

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

}  // namespace study
