// What a lab adds to the response plot: ticks that follow other scales, numbers at the ticks, a
// dotted grid, and the measured lines. All of it is drawn in viewport coordinates of the plot
// area, with the viewport set by the plot.
#pragma once

#include <string>
#include <vector>

#include "platform/colours.h"
#include "study/curve_points.h"

namespace study {

// The curves, the axes and the ticks stand out from both.
inline constexpr int grid_colour = platform::colour::darkgray;
inline constexpr int numbers_colour = platform::colour::lightgray;

// The ticks of a lab's plot: every `time_step` units of time and `value_step` units of value,
// each 1, 2, 5 or 10, the smallest whose numbers never touch.
struct TickSteps {
    int time_step;
    int value_step;
};
TickSteps tick_steps(const PlotLayout& plot);

// A rectangle of the area, both corners included.
struct Box {
    int left, top, right, bottom;
};

// The dotted grid at the ticks' units (not on the axes) and the numbers at the ticks: the time
// under the time axis, the value left of the value axis, none inside `keep_clear` (the title).
void draw_grid_and_numbers(const PlotLayout& plot, Box keep_clear);

// For plots at other scales than 50 x 50: the ticks that are due at column xi as the curve
// advances (a time tick when the curve reaches its column, a value tick at row xi - 77, as the
// original ticks come). Drawn in the current colour.
void draw_scaled_ticks(const PlotLayout& plot, int xi);

// The lines in the corner of the area whose box the curves cross least (top left first, then
// bottom right, top right, bottom left), in the current colour. A corner where the box would
// cross the value axis, its numbers, the time axis' numbers or `title` comes only after those
// that leave them clear.
void draw_measured_lines(const PlotLayout& plot, const std::vector<std::string>& lines,
                         const std::vector<std::vector<CurvePoint>>& curves, Box title);

}  // namespace study
