// Every text the lab options write about a curve: the measured lines on the plot (the program's
// Ukrainian, in the glyphs of code page 866), the line on the terminal, the record's CSV, and the
// description a saved picture carries. One place, so that they always say the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/language.h"
#include "study/curve_points.h"
#include "study/lab.h"

namespace study {

// The symbols of the values on the plot: those of Ukrainian textbooks, in glyphs that code page 866
// has (it has no Greek letters: the overshoot, the damping ratio and the natural frequency are
// written as their textbooks' names and a look-alike). Cyrillic letters where they say so:
// tн, tм, tр are Cyrillic н, м, р.
namespace symbol {
inline const std::string level_time = "t63";   // the time to 63.2 % of the step
inline const std::string rise = "tн";          // час наростання, 10 % to 90 %
inline const std::string overshoot = "перер";  // перерегулювання, in %
inline const std::string peak = "tм";          // час досягнення максимуму
inline const std::string period = "T";         // the period of the oscillation
inline const std::string settling = "tр";      // час регулювання, followed by its band: tр5, tр2
inline const std::string settling_5 = "tр5";   // the usual bands, 5 % and 2 %
inline const std::string settling_2 = "tр2";
inline const std::string damping_ratio = "ксi";     // ξ, коефiцiєнт загасання
inline const std::string natural_frequency = "wн";  // ωн, the natural frequency
}  // namespace symbol

// A value as the plot and its table show it: three significant digits.
std::string plot_number(double value);

// The settling time's symbol for a band of `percent` %: tр5, tр2, tр0.5.
std::string settling_symbol(double percent);

// The element kind in English words, as the record and the terminal name it.
const char* kind_name(model::ElementKind kind);

// The longest line of the measured values on the plot, in characters of the 8 x 8 font.
inline constexpr std::size_t measured_line_width = 34;

// Lines for the plot, each at most measured_line_width characters (a longer one is broken at a
// space). A value that does not exist is said in words; in the default mode a last line says the
// values are the original formulas'. The symbols are those above: the rise time tн between the
// rise limits (tн5-95 and tн0-100 under those limits), the settling times tр with their bands
// (tр5 and tр2 by default).
std::vector<std::string> measured_lines(const DrawnCurve& curve);

// One line for the terminal (standard output, or the page's console), in English, without a
// line end: the mode, the parameters, the kind and every value in words.
std::string measured_terminal_line(const DrawnCurve& curve);

// How the record separates its fields and writes its numbers: commas and decimal points (RFC
// 4180, the default), or semicolons and decimal commas, which a spreadsheet under a locale of
// decimal commas (Ukrainian among them) reads as columns of numbers.
enum class RecordStyle { commas,
                         semicolons };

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
// parameters, kind and measured values in English words (as on the terminal), the newest last.
// Empty when none is shown.
std::string picture_description(const std::vector<DrawnCurve>& curves);

// What the plot shows, for a reader that cannot see it: the newest curve's kind and parameters
// (and, with `measured`, its values), and how many earlier curves it shares the plot with.
platform::Bilingual plot_name(const std::vector<DrawnCurve>& curves, bool measured);

}  // namespace study
