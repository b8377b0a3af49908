/*
 * Turns one drawn curve and its measured step characteristics into text: short Ukrainian lines for
 * the plot, an English line for the terminal, CSV for the record and the samples, and descriptions
 * of a saved picture or the plot. Small formatters write the numbers; on them rest the shared
 * builders for the parameters, the list of existing values and the reasons for missing ones, which
 * the public functions combine. A value that does not exist arrives as a non-finite double, and
 * the builders leave it out, leave its field empty or say so in words. Nothing is stored between
 * calls.
 */
#include "study/lab_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace study {
namespace {

using model::ElementKind;
using model::StepCharacteristics;
using Outcome = StepCharacteristics::Outcome;
using Settling = StepCharacteristics::Settling;

// The format must take exactly one double. The buffer holds 47 characters and the terminator,
// ample for the %g formats passed here, of at most 12 significant digits; snprintf would cut a
// longer text, not overrun.
std::string number(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Three significant digits on the plot; six on the terminal and in the record, which the measured
// values hold (each within 1e-6 of its true value, most far closer); the parameters as the floats
// they are, in the fewest digits that give the same float back.
std::string short_number(double value) { return number("%.3g", value); }
std::string long_number(double value) { return number("%.6g", value); }
// NaN and infinity become an empty string, which the record shows as an empty field. The
// parameters go through float_number instead, where a non-finite value stays visible as a word.
std::string full_number(double value) { return std::isfinite(value) ? long_number(value) : std::string(); }
std::string float_number(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    // The fewest significant digits, 6 to 9, that read back as the same float.
    for (int digits = 6; digits < 9; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // Reading the text back as a float is the test of enough digits. 0.1f passes at once as
        // "0.1"; 16777216 fails with 6 digits (1.67772e+07) and with 7, and passes with 8.
        if (std::strtof(text, nullptr) == value) return text;
    }
    // Nine significant digits identify any float, so this last form needs no reading back.
    return number("%.9g", value);
}

// The definitions in force, as the symbols of the plot carry them: "tн" for 10-90 %, "tн5-95"
// otherwise; "tр5" for the band of 5 %.
std::string percent_text(double percent) { return number("%g", percent); }
// The short symbol needs both limits to be exactly 10 and 90; changing only one of them, say to
// 10-95, already spells out both.
std::string rise_symbol(const model::Definitions& d) {
    if (d.rise_from_percent == 10.0 && d.rise_to_percent == 90.0) return symbol::rise;
    return symbol::rise + percent_text(d.rise_from_percent) + "-" + percent_text(d.rise_to_percent);
}
// Unlike the symbol, the words carry the limits even when they are 10 and 90. The value's name and
// the remark that it is missing both come from here, so they agree.
std::string rise_words(const model::Definitions& d) {
    return "rise time " + percent_text(d.rise_from_percent) + "-" + percent_text(d.rise_to_percent) + " %";
}

const char* mode_name(model::Formulas formulas) {
    return formulas == model::Formulas::exact ? "exact" : "default";
}

}  // namespace

const char* kind_name(ElementKind kind) {
    switch (kind) {
        case ElementKind::first_order: return "first-order aperiodic";
        case ElementKind::second_order: return "second-order aperiodic";
        case ElementKind::damped: return "damped";
    }
    // Reached only by a value outside the three enumerators. With no default case in the switch, a
    // compiler can warn when a new kind is left out.
    return "";
}

std::string plot_number(double value) { return short_number(value); }

std::string settling_symbol(double percent) { return symbol::settling + percent_text(percent); }

namespace {

// A critically damped curve gets its own name in place of its kind's. The call must be qualified:
// unqualified lookup would stop at this overload in the unnamed namespace and not see the public
// one it hides.
const char* kind_name(const StepCharacteristics& c) {
    return c.critically_damped ? "critically damped" : study::kind_name(c.kind);
}

// Why there are no values, or why the curve does not settle; empty when it is measured in full.
std::string why_in_words(const StepCharacteristics& c) {
    // These three outcomes leave nothing to measure, so one reason is the whole answer. A measured
    // curve goes on to collect its remarks below, and there may be several.
    switch (c.outcome) {
        case Outcome::no_element: return "T1 = T2 = 0 is no element of these kinds";
        case Outcome::no_step: return "no step: Yk = Yn";
        case Outcome::undefined: return "no curve: the formulas are undefined for this set";
        case Outcome::measured: break;
    }
    std::string why;
    // Puts "; " between remarks but not before the first. This separator is also why a note of two
    // remarks gets quoted in the semicolon style of the record.
    auto add = [&](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
    if (c.settling == Settling::undamped) add("never settles: the oscillation does not decay");
    if (c.settling == Settling::grows) add("never settles: the curve grows without bound");
    // For a growing curve the remark on growth stands alone. An undamped one can still have an
    // overshoot and a rise time, so it is checked for both.
    if (c.settling != Settling::grows) {
        // Tested before the NaN check, so that an overshoot too small to resolve is not reported
        // as none at all.
        if (c.overshoot_unresolved) {
            add("no overshoot that double precision resolves");
        } else if (std::isnan(c.overshoot_percent)) {
            add("no overshoot");
        }
        if (std::isnan(c.rise_time)) add("no " + rise_words(c.definitions) + ": the curve never reaches its steady value");
    }
    return why;
}

std::string parameters_text(const model::ParameterSet& p, const char* separator) {
    std::string text;
    const struct {
        const char* name;
        float value;
    } values[] = {{"T1", p.T1}, {"T2", p.T2}, {"K", p.K}, {"Xn", p.Xn}, {"Xk", p.Xk}, {"Q", p.Q}};
    for (const auto& v : values) {
        // Each piece appended is non-empty, so an empty text means the first parameter. The result
        // reads "T1=1 T2=0 K=2 Xn=0 Xk=1 Q=0" with a space as separator.
        if (!text.empty()) text += separator;
        text += std::string(v.name) + "=" + float_number(v.value);
    }
    return text;
}

// Lines of at most `width` characters: a longer one is broken at its last space that fits.
std::vector<std::string> fitted(const std::vector<std::string>& lines, std::size_t width) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (binary 10xxxxxx): "tн"
    // is three bytes but two characters. The width is in cells of the plot's font, so byte lengths
    // would break Cyrillic lines too early.
    auto characters = [](std::string_view s) {
        std::size_t n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    std::vector<std::string> out;
    for (std::string line : lines) {
        while (characters(line) > width) {
            std::size_t cut = std::string::npos;
            for (std::size_t i = 0, n = 0; i < line.size(); ++i) {
                // The scan covers one character more than the width, because a space in that place
                // is dropped at the break. With width 5, "abcde fgh" has its space as sixth
                // character and still gives "abcde" and "fgh".
                if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && ++n > width + 1) break;
                if (line[i] == ' ') cut = i;
            }
            // Without a usable space the line stays whole, longer than the width. A space at the
            // very front does not count, as it would produce an empty line.
            if (cut == std::string::npos || cut == 0) break;
            out.push_back(line.substr(0, cut));
            // Drops the space itself. Since cut is at least 1 here, each pass shortens the line
            // and the loop ends.
            line = line.substr(cut + 1);
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> measured_values_lines(const DrawnCurve& curve) {
    const StepCharacteristics& c = curve.measured;
    switch (c.outcome) {
        case Outcome::no_element: return {"T1=T2=0: не ланка цих видiв"};
        case Outcome::no_step: return {"Yk=Yn: стрибка немаэ"};
        case Outcome::undefined: return {"крива не визначена"};
        case Outcome::measured: break;
    }
    const model::Definitions& d = c.definitions;
    std::string first, second;
    // A growing curve has no steady state to settle to, so it gets one line: the period, if there
    // is one, and the words for divergence.
    if (c.settling == Settling::grows) {
        if (std::isfinite(c.period)) first = symbol::period + "=" + short_number(c.period);
        return {first.empty() ? "процес розбiгаэться" : first + " процес розбiгаэться"};
    }
    const std::string rise = std::isfinite(c.rise_time) ? rise_symbol(d) + "=" + short_number(c.rise_time) : std::string();
    // Adds the space only between two non-empty parts, so a missing rise time leaves no stray
    // blank.
    auto joined = [](std::string a, const std::string& b) { return b.empty() ? a : a.empty() ? b : a + " " + b; };
    switch (c.kind) {
        case ElementKind::first_order:
            // A first-order response reaches 1 - 1/e, about 63.2 %, of its step after one time
            // constant, so the measured time and the T1 that was set can be compared side by side.
            first = joined(symbol::level_time + "=" + short_number(c.level_time) + " T1=" + short_number(curve.parameters.T1),
                           rise);
            break;
        case ElementKind::second_order:
            first = joined(rise, c.critically_damped ? "критичне загасання" : "");
            break;
        case ElementKind::damped:
            if (std::isnan(c.overshoot_percent)) {
                first = joined(rise, "без перерегулювання");
            } else {
                first = joined(symbol::overshoot + "=" + short_number(c.overshoot_percent) + "% " + symbol::peak + "=" +
                                   short_number(c.peak_time) + " " + symbol::period + "=" + short_number(c.period),
                               rise);
            }
            break;
    }
    if (c.settling == Settling::undamped) {
        second = "коливання не загасають";
    } else {
        // The fields settling_5 and settling_2 hold the times for the first and second band,
        // whatever their widths; the symbol takes the actual percentage. Bands of 3 and 1 are
        // labelled tр3 and tр1.
        second = settling_symbol(d.settling_band_percent) + "=" + short_number(c.settling_5);
        if (std::isfinite(c.settling_2)) {
            second += " " + settling_symbol(d.second_settling_band_percent) + "=" + short_number(c.settling_2);
        }
    }
    if (std::isfinite(c.damping_ratio)) {
        // Either branch above has already put text into the second line, so the leading space is
        // always a separator.
        second += " " + symbol::damping_ratio + "=" + short_number(c.damping_ratio) + " " + symbol::natural_frequency +
                  "=" + short_number(c.natural_frequency);
    }
    return {first, second};
}

}  // namespace

std::vector<std::string> measured_lines(const DrawnCurve& curve) {
    std::vector<std::string> lines = measured_values_lines(curve);
    // The default mode's values are those of the original program's formulas, not the textbook's.
    if (curve.formulas == model::Formulas::original) lines.push_back("за формулами оригiналу");
    // Fitting comes last, so the added mode line obeys the width too. "перер=16.3% tм=3.63 T=7.26
    // tн=1.64" is exactly 34 characters and stays whole; with "tн5-95=1.64" at its end it would
    // have 38 and break after "T=7.26".
    return fitted(lines, measured_line_width);
}

namespace {

// The values that exist, each with its English name: "rise time 10-90 % 4.11503".
std::vector<std::string> values_in_words(const DrawnCurve& curve) {
    const StepCharacteristics& c = curve.measured;
    const model::Definitions& d = c.definitions;
    std::vector<std::string> values;
    // An empty list tells callers that the curve was not measured; picture_description relies on
    // this.
    if (c.outcome != Outcome::measured) return values;
    auto add = [&](const std::string& name, double value, const char* unit = "") {
        // The one place where missing values drop out, so the calls below may pass every field
        // without checking it first.
        if (std::isfinite(value)) values.push_back(name + " " + long_number(value) + unit);
    };
    add("time to 63.2 %", c.level_time);
    if (c.kind == ElementKind::first_order) add("T1", curve.parameters.T1);
    add(rise_words(d), c.rise_time);
    add("overshoot", c.overshoot_percent, " %");
    add("peak time", c.peak_time);
    add("peak value", c.peak_value);
    add("period", c.period);
    add("settling time " + percent_text(d.settling_band_percent) + " %", c.settling_5);
    add("settling time " + percent_text(d.second_settling_band_percent) + " %", c.settling_2);
    add("steady value", c.steady_value);
    add("damping ratio", c.damping_ratio);
    add("natural frequency", c.natural_frequency);
    return values;
}

// The values after `lead`, each but the first after a comma.
std::string joined_values(const std::vector<std::string>& values, const char* lead) {
    std::string text;
    // The lead is written only before a first value, so an empty list gives an empty string
    // without stray punctuation.
    for (std::size_t i = 0; i < values.size(); ++i) text += (i == 0 ? lead : ", ") + values[i];
    return text;
}

}  // namespace

std::string measured_terminal_line(const DrawnCurve& curve) {
    const StepCharacteristics& c = curve.measured;
    std::string line = std::string("dynchar: ") + mode_name(curve.formulas) + ", " +
                       parameters_text(curve.parameters, " ") + ", " + kind_name(c);
    if (c.outcome != Outcome::measured) return line + ": " + why_in_words(c);
    std::vector<std::string> values = values_in_words(curve);
    // A measured curve may still lack some values; the reason then follows them as the last item
    // of the list.
    if (const std::string why = why_in_words(c); !why.empty()) values.push_back(why);
    return line + ":" + joined_values(values, " ");
}

namespace {

// The record's columns, in order, with what each holds (docs/lab.md gives their units).
constexpr const char* record_columns[] = {
    "date_time", "mode", "T1", "T2", "K", "Xn", "Xk", "Q", "kind", "time_to_63_percent", "rise_time",
    "overshoot_percent", "peak_time", "peak_value", "period", "settling_time_1", "settling_time_2", "steady_value",
    "damping_ratio", "natural_frequency", "rise_from_percent", "rise_to_percent", "settling_band_1_percent",
    "settling_band_2_percent", "note",
};

// Joins the fields with the style's separator; with decimal commas every number's point is one.
std::string joined_fields(std::span<const std::string> fields, RecordStyle style) {
    const char separator = style == RecordStyle::semicolons ? ';' : ',';
    std::string line;
    for (const std::string& f : fields) {
        // The address, not the text built so far, tells which field is first. If the date is
        // empty, the line is still empty at the second field, and a test of the line alone would
        // lose a separator and shift every column.
        if (!line.empty() || &f != fields.data()) line += separator;
        std::string text = f;
        // Only the style's own separator forces quotes, so a number with a decimal comma stays
        // bare between semicolons.
        if (text.find_first_of(style == RecordStyle::semicolons ? ";\"\r\n" : ",\"\r\n") != std::string::npos) {
            std::string quoted = "\"";
            // A quote inside a quoted field is doubled: a"b becomes "a""b".
            for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            text = quoted + "\"";
        }
        line += text;
    }
    return line;
}

// A number of the record in the style's decimal sign.
std::string decimal(std::string number, RecordStyle style) {
    // Meant for numbers alone: on a text it would also change full stops that are not decimal
    // signs.
    if (style == RecordStyle::semicolons) std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

}  // namespace

std::string record_header(RecordStyle style) {
    const std::vector<std::string> names(std::begin(record_columns), std::end(record_columns));
    return joined_fields(names, style);
}

std::string record_line(const DrawnCurve& curve, std::string_view date_time, RecordStyle style) {
    const StepCharacteristics& c = curve.measured;
    const model::Definitions& d = c.definitions;
    const model::ParameterSet& p = curve.parameters;
    auto value = [&](double v) { return decimal(full_number(v), style); };
    auto parameter = [&](float v) { return decimal(float_number(v), style); };
    // The order here must follow record_columns. The limits and the first band are filled in even
    // when nothing was measured, and a second band of zero or less gives an empty field.
    const std::string fields[] = {
        std::string(date_time), mode_name(curve.formulas), parameter(p.T1), parameter(p.T2), parameter(p.K),
        parameter(p.Xn), parameter(p.Xk), parameter(p.Q), c.outcome == Outcome::no_element ? "" : kind_name(c),
        value(c.level_time), value(c.rise_time), value(c.overshoot_percent), value(c.peak_time), value(c.peak_value),
        value(c.period), value(c.settling_5), value(c.settling_2), value(c.steady_value), value(c.damping_ratio),
        value(c.natural_frequency), value(d.rise_from_percent), value(d.rise_to_percent),
        value(d.settling_band_percent),
        d.second_settling_band_percent > 0.0 ? value(d.second_settling_band_percent) : std::string(), why_in_words(c),
    };
    // Checks only that the counts match; two fields swapped by mistake would still compile.
    static_assert(std::size(fields) == std::size(record_columns));
    return joined_fields(fields, style);
}

std::string samples_header(RecordStyle style) {
    // These names must stay in step with the fields built in samples_lines; no assertion ties the
    // two together.
    const std::string names[] = {"date_time", "curve", "time", "time_since_step", "value", "exact_value"};
    return joined_fields(names, style);
}

std::string samples_lines(const DrawnCurve& curve, const std::vector<CurvePoint>& points, std::string_view date_time,
                          int curve_number, RecordStyle style) {
    const bool exact = curve.formulas == model::Formulas::exact;
    std::string text;
    for (const CurvePoint& point : points) {
        // Subtracted in double, so the result is not rounded to a float. Columns before the step
        // come out negative: with Q = 1, t = 0.5 gives -0.5.
        const double elapsed = double{point.t} - curve.parameters.Q;
        // In the default mode NaN stands in for the true value, so its field is left empty and
        // each line keeps six fields.
        const double truth = exact ? model::exact_value(curve.parameters, elapsed) : model::StepCharacteristics::nan;
        const std::string fields[] = {
            std::string(date_time),
            std::to_string(curve_number),
            decimal(float_number(point.t), style),
            decimal(number("%.9g", elapsed), style),
            std::isfinite(point.yt) ? decimal(float_number(static_cast<float>(point.yt)), style) : std::string(),
            std::isfinite(truth) ? decimal(number("%.12g", truth), style) : std::string(),
        };
        text += joined_fields(fields, style) + "\n";
    }
    return text;
}

std::string picture_description(const std::vector<DrawnCurve>& curves) {
    if (curves.empty()) return {};
    // The mode is written once, for the whole picture, and is taken from the newest curve.
    std::string text = std::string(curves.back().formulas == model::Formulas::exact ? "exact" : "default") +
                       " formulas";
    for (const DrawnCurve& curve : curves) {
        // The values where the curve was measured, and why one is missing.
        std::vector<std::string> values = values_in_words(curve);
        // The reason is added only beside existing values; a curve that was not measured keeps
        // just its parameters and kind.
        if (const std::string why = why_in_words(curve.measured); !values.empty() && !why.empty()) values.push_back(why);
        text += "; " + parameters_text(curve.parameters, " ") + " (" +
                (curve.measured.outcome == Outcome::no_element ? std::string("no element") : kind_name(curve.measured)) +
                joined_values(values, ": ") + ")";
    }
    return text;
}

platform::Bilingual plot_name(const std::vector<DrawnCurve>& curves, bool measured) {
    if (curves.empty()) return {};
    const DrawnCurve& curve = curves.back();
    const StepCharacteristics& c = curve.measured;
    const bool element = c.outcome != Outcome::no_element;
    // Chosen by kind alone, as is the English half, so neither name singles out critical damping.
    const auto kind_uk = [&] {
        switch (c.kind) {
            case ElementKind::first_order: return "аперіодична ланка першого порядку";
            case ElementKind::second_order: return "аперіодична ланка другого порядку";
            case ElementKind::damped: return "ланка з затухаючим перехідним процесом";
        }
        return "";
    };
    const std::string parameters = parameters_text(curve.parameters, " ");
    platform::Bilingual name{std::string("A plot: ") + (element ? kind_name(c.kind) + std::string(" element") : "no element") +
                                 ", " + parameters,
                             std::string("Графік: ") + (element ? kind_uk() : "не ланка") + ", " + parameters};
    if (measured) {
        std::vector<std::string> values = values_in_words(curve);
        // Here the reason is added even when there are no values, so a listener learns why none
        // are read out.
        if (const std::string why = why_in_words(c); !why.empty()) values.push_back(why);
        std::string values_uk;
        // The Ukrainian half reuses the plot's lines as they were fitted, so a line broken for the
        // plot becomes two items, and the default mode's remark comes along.
        for (const std::string& line : measured_lines(curve)) values_uk += "; " + line;
        name = name + platform::Bilingual{joined_values(values, "; "), values_uk};
    }
    // The early return for an empty list keeps this unsigned subtraction from wrapping. Three
    // curves give "; with 2 earlier curves"; the Ukrainian puts the number last, so its words need
    // not agree with it.
    if (const std::size_t earlier = curves.size() - 1; earlier > 0) {
        name = name + platform::Bilingual{"; with " + std::to_string(earlier) + " earlier curve" + (earlier > 1 ? "s" : ""),
                                          "; разом із попередніми кривими: " + std::to_string(earlier)};
    }
    return name;
}

}  // namespace study
