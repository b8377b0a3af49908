// The layout of the response plot and the points of its curve, as the plot computes them.
// grafik draws with them; tools that compare the program's curves with other values
// (tools/curve_points.cpp, and the comparison of the native and the web build's curves in
// tests/web) read the same, so that what they compare is what the plot draws.
#pragma once

#include <cstdint>
#include <vector>

#include "model/formulas.h"
#include "model/parameters.h"
#include "model/response.h"

namespace study {

// How the plot rounds a value to its row. The design's own rounding subtracts 0.5 together with
// my * value, so that every value is drawn one row above the tick that names it (value 0 on row
// 171, just above the time axis on row 172). A lab's grid puts every value on the row of the
// grid line, tick and number that name it: value 0 on the time axis.
enum class ValueRows {
    design,
    on_grid,
};

// The plot's constants on the current screen. On 640 x 480 the area is (130, 130) to (634, 474)
// on the screen: columns 0 to 504 and rows 0 to 344 of the viewport, the axes crossing at
// (252, 172), 50 columns a unit of time and 50 rows a unit of value.
struct PlotLayout {
    std::int16_t mx;              // columns per unit of time
    std::int16_t my;              // rows per unit of value
    std::int16_t t1t;             // columns between tick pairs (my)
    float W;                      // margin constant of the plot area
    float Z;                      // W / 2, part of the tick offsets 17 + Z and 47 + Z
    std::int16_t x1, y1, x2, y2;  // the area's corners on the screen, both included
    std::int16_t xm, ym;          // the area's last column and row in viewport coordinates
    float xc, yc;                 // column of time 0 and row of value 0: where the axes cross
    ValueRows value_rows;         // how a value becomes its row
};

// From getmaxx() and getmaxy(), which need no graphics mode. A lab may choose other scales (5 to
// 50) and the grid's rows; the area and the axes stay where they are, and t1t stays my.
PlotLayout plot_layout(int time_scale_px = 50, int value_scale_px = 50, ValueRows value_rows = ValueRows::design);

// One column's point of the curve.
struct CurvePoint {
    float xi;    // the column
    float t;     // the moment of time of the column, as the model gets it
    double yt;   // the model's value there
    double row;  // yj truncated toward zero, not limited to 16 bits; NaN when yt is not finite,
                 // and the plot leaves the point out
};

// The one mapping from the model to the plot, which the curve, the grid, its numbers and the
// markers all use. The row at which the plot puts a point of value yt: yc - (my * yt + 0.5) by
// the design's rounding, yc - (my * yt - 0.5) on the grid's rows, held in single precision, then
// truncated toward zero. NaN for a value that is not finite.
double row_of_value(const PlotLayout& plot, double yt);
// The column of the moment of time t, the inverse of a column's t = (xi - xc) / mx, rounded to the
// nearest column. Not limited to the area; NaN for a time that is not finite.
double column_of_time(const PlotLayout& plot, double t);

// The point of column xi: its moment of time t = (xi - xc) / mx, formed in double and handed to
// the model in single precision, and the model's value there, evaluated once.
CurvePoint curve_point(const PlotLayout& plot, const model::StepResponse& response, float xi);

// The points of columns 0 to xm, in order, of the curve that grafik draws for the set.
std::vector<CurvePoint> curve_points(const PlotLayout& plot, const model::ParameterSet& parameters,
                                    model::Formulas formulas = model::Formulas::original);

}  // namespace study
