// Every text the lab options write about a curve: the measured lines on the plot (the program's
// Ukrainian, in the glyphs of code page 866), the line on the terminal, the record's CSV, and the
// description a saved picture carries. One place, so that they always say the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "study/curve_points.h"
#include "study/lab.h"

namespace study {

// The longest line of the measured values on the plot, in characters of the 8 x 8 font.
inline constexpr std::size_t measured_line_width = 34;

// Lines for the plot, each at most measured_line_width characters (a longer one is broken at a
// space). A value that does not exist is said in words; in the default mode a last line says the
// values are the original formulas'. The symbols: t63 the time to 63.2 % of the step, T1, tr the
// rise time from 10 % to 90 % (tr5-95 and tr0-100 under those limits), s the overshoot, tp the
// peak time, T the period, ts5 and ts2 the settling times to within the bands (5 % and 2 % by
// default, named by their own), z the damping ratio, wn the natural frequency.
std::vector<std::string> measured_lines(const DrawnCurve& curve);

// One line for the terminal (standard output, or the page's console), in English, without a
// line end: the mode, the parameters, the kind and every value in words.
std::string measured_terminal_line(const DrawnCurve& curve);

// How the record separates its fields and writes its numbers: commas and decimal points (RFC
// 4180, the default), or semicolons and decimal commas, which a spreadsheet under a locale of
// decimal commas (Ukrainian among them) reads as columns of numbers.
enum class RecordStyle { commas, semicolons };

// The record: its header and one line for a curve, both without a line end. Fields that need it
// are quoted (RFC 4180); a value that does not exist is an empty field, and the last field says
// why in words. Values carry six significant digits, the parameters the digits of their floats.
// `date_time` is the local time the curve was drawn, "2026-12-31 14:30:05" (the page adds its
// own in front of an empty one).
std::string record_header(RecordStyle style = RecordStyle::commas);
std::string record_line(const DrawnCurve& curve, std::string_view date_time, RecordStyle style = RecordStyle::commas);

// The samples of a curve, for a report's own plot: a header, and one line a column of the plot
// (each with its line end): the `date_time` of the curve's record line and its number among the
// run's curves; the plot's time of the column (the time axis, 0 where the axes cross), the time
// since the step t - Q, the value drawn there (empty where none is drawn), and in the exact mode
// the true value in double precision.
std::string samples_header(RecordStyle style = RecordStyle::commas);
std::string samples_lines(const DrawnCurve& curve, const std::vector<CurvePoint>& points, std::string_view date_time,
                          int curve_number, RecordStyle style = RecordStyle::commas);

// The curves on the screen, for a saved picture's Description: the mode, then each curve's
// parameters and kind, the newest last. Empty when none is shown.
std::string picture_description(const std::vector<DrawnCurve>& curves);

}  // namespace study
