// The table of a request's curves: every curve's measured values, a row each in the curve's
// colour, led by the value of the parameter under investigation. Shown in the plot area, in place
// of the plot, by one key after a curve (table_key).
#pragma once

#include <string>
#include <vector>

#include "platform/keys.h"
#include "study/curve_points.h"
#include "study/lab.h"

namespace study {

// The key that shows the table after a curve, with --measure: one that the review of a curve
// leaves free (Enter asks again, Esc ends the request), the same in every keyboard layout.
inline constexpr int table_key = platform::code::tab;

struct TableRow {
    DrawnCurve curve;
    int colour;
    std::string legend;  // the investigated parameter and its value, "T2=0.5"; may be empty
};

// Clears the plot area and draws the table of the rows, oldest first; the newest rows when not
// all fit. In viewport coordinates of the plot area, with the viewport set by the plot.
void draw_curve_table(const PlotLayout& plot, const std::vector<TableRow>& rows);

}  // namespace study
