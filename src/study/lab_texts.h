// Every text the lab options write about a curve: the measured lines on the plot (the program's
// Ukrainian, in the glyphs of code page 866), the line on the terminal, the record's CSV, and the
// description a saved picture carries. One place, so that they always say the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/language.h"
#include "study/lab.h"

namespace study {

// The symbols of the values on the plot: those of Ukrainian textbooks, in glyphs that code page 866
// has (it has no Greek letters: the overshoot, the damping ratio and the natural frequency are
// written as their textbooks' names and a look-alike). Cyrillic letters where they say so:
// tн, tм, tр are Cyrillic н, м, р.
namespace symbol {
inline const std::string level_time = "t63";            // the time to 63.2 % of the step
inline const std::string rise = "tн";                   // час наростання, 10 % to 90 %
inline const std::string overshoot = "перер";           // перерегулювання, in %
inline const std::string peak = "tм";                   // час досягнення максимуму
inline const std::string period = "T";                  // the period of the oscillation
inline const std::string settling_5 = "tр5";            // час регулювання, within 5 %
inline const std::string settling_2 = "tр2";            // the same within 2 %
inline const std::string damping_ratio = "ксi";         // ξ, коефiцiєнт загасання
inline const std::string natural_frequency = "wн";      // ωн, the natural frequency
}  // namespace symbol

// A value as the plot and its table show it: three significant digits.
std::string plot_number(double value);

// One or two lines for the plot, each at most 34 characters of the 8 x 8 font. A value that does
// not exist is said in words.
std::vector<std::string> measured_lines(const DrawnCurve& curve);

// One line for the terminal (standard output, or the page's console), in English, without a
// line end: the mode, the parameters, the kind and every value in words.
std::string measured_terminal_line(const DrawnCurve& curve);

// The record: its header and one line for a curve, both without a line end. Fields that need it
// are quoted (RFC 4180); a value that does not exist is an empty field, and the last field says
// why in words. `date_time` is the local time the curve was drawn, "2026-12-31 14:30:05" (the
// page adds its own in front of an empty one).
std::string record_header();
std::string record_line(const DrawnCurve& curve, std::string_view date_time);

// The curves on the screen, for a saved picture's Description: the mode, then each curve's
// parameters, kind and measured values in English words (as on the terminal), the newest last.
// Empty when none is shown.
std::string picture_description(const std::vector<DrawnCurve>& curves);

// What the plot shows, for a reader that cannot see it: the newest curve's kind and parameters
// (and, with `measured`, its values), and how many earlier curves it shares the plot with.
platform::Bilingual plot_name(const std::vector<DrawnCurve>& curves, bool measured);

}  // namespace study
