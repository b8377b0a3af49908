#include "study/lab_texts.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace study {
namespace {

using model::ElementKind;
using model::StepCharacteristics;
using Outcome = StepCharacteristics::Outcome;
using Settling = StepCharacteristics::Settling;

std::string number(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Three significant digits on the plot, four on the terminal, all of a float in the record.
std::string short_number(double value) { return number("%.3g", value); }
std::string long_number(double value) { return number("%.4g", value); }
std::string full_number(double value) { return std::isfinite(value) ? number("%.9g", value) : std::string(); }

const char* mode_name(model::Formulas formulas) {
    return formulas == model::Formulas::exact ? "exact" : "default";
}

const char* kind_name(ElementKind kind) {
    switch (kind) {
        case ElementKind::first_order: return "first-order aperiodic";
        case ElementKind::second_order: return "second-order aperiodic";
        case ElementKind::damped: return "damped";
    }
    return "";
}

// Why there are no values, or why the curve does not settle; empty when it is measured in full.
std::string why_in_words(const StepCharacteristics& c) {
    switch (c.outcome) {
        case Outcome::no_element: return "T1 = T2 = 0 is no element of these kinds";
        case Outcome::no_step: return "no step: Yk = Yn";
        case Outcome::undefined: return "no curve: the formulas are undefined for this set";
        case Outcome::measured: break;
    }
    if (c.settling == Settling::undamped) return "never settles: the oscillation does not decay";
    if (c.settling == Settling::grows) return "never settles: the curve grows without bound";
    if (std::isnan(c.overshoot_percent)) return "no overshoot";
    return {};
}

std::string parameters_text(const model::ParameterSet& p, const char* separator) {
    std::string text;
    const struct {
        const char* name;
        float value;
    } values[] = {{"T1", p.T1}, {"T2", p.T2}, {"K", p.K}, {"Xn", p.Xn}, {"Xk", p.Xk}, {"Q", p.Q}};
    for (const auto& v : values) {
        if (!text.empty()) text += separator;
        text += std::string(v.name) + "=" + number("%g", v.value);
    }
    return text;
}

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line end.
std::string field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The values that exist, each with its English name: "rise time 10-90 % 4.115".
std::vector<std::string> values_in_words(const DrawnCurve& curve) {
    const StepCharacteristics& c = curve.measured;
    std::vector<std::string> values;
    if (c.outcome != Outcome::measured) return values;
    auto add = [&](const char* name, double value, const char* unit = "") {
        if (std::isfinite(value)) values.push_back(std::string(name) + " " + long_number(value) + unit);
    };
    add("time to 63.2 %", c.level_time);
    if (c.kind == ElementKind::first_order) add("T1", curve.parameters.T1);
    add("rise time 10-90 %", c.rise_time);
    add("overshoot", c.overshoot_percent, " %");
    add("peak time", c.peak_time);
    add("period", c.period);
    add("settling time 5 %", c.settling_5);
    add("settling time 2 %", c.settling_2);
    add("damping ratio", c.damping_ratio);
    add("natural frequency", c.natural_frequency);
    return values;
}

// The values after `lead`, each but the first after a comma.
std::string joined(const std::vector<std::string>& values, const char* lead) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i == 0 ? lead : ", ") + values[i];
    return text;
}

}  // namespace

std::string plot_number(double value) { return short_number(value); }

std::vector<std::string> measured_lines(const DrawnCurve& curve) {
    const StepCharacteristics& c = curve.measured;
    switch (c.outcome) {
        case Outcome::no_element: return {"T1=T2=0: не ланка цих видiв"};
        case Outcome::no_step: return {"Yk=Yn: стрибка немаэ"};
        case Outcome::undefined: return {"крива не визначена"};
        case Outcome::measured: break;
    }
    std::string first, second;
    if (c.settling == Settling::grows) {
        if (std::isfinite(c.period)) first = "T=" + short_number(c.period);
        return {first.empty() ? "процес розбiгаэться" : first + " процес розбiгаэться"};
    }
    switch (c.kind) {
        case ElementKind::first_order:
            first = symbol::level_time + "=" + short_number(c.level_time) + " T1=" + short_number(curve.parameters.T1);
            break;
        case ElementKind::second_order: first = symbol::rise + "=" + short_number(c.rise_time); break;
        case ElementKind::damped:
            if (std::isnan(c.overshoot_percent)) {
                first = symbol::rise + "=" + short_number(c.rise_time) + " без перерегулювання";
            } else {
                first = symbol::overshoot + "=" + short_number(c.overshoot_percent) + "% " + symbol::peak + "=" +
                        short_number(c.peak_time) + " " + symbol::period + "=" + short_number(c.period);
            }
            break;
    }
    if (c.settling == Settling::undamped) {
        second = "коливання не затухають";
    } else {
        second = symbol::settling_5 + "=" + short_number(c.settling_5) + " " + symbol::settling_2 + "=" +
                 short_number(c.settling_2);
    }
    if (std::isfinite(c.damping_ratio)) {
        second += " " + symbol::damping_ratio + "=" + short_number(c.damping_ratio) + " " + symbol::natural_frequency +
                  "=" + short_number(c.natural_frequency);
    }
    return {first, second};
}

std::string measured_terminal_line(const DrawnCurve& curve) {
    const StepCharacteristics& c = curve.measured;
    std::string line = std::string("dynchar: ") + mode_name(curve.formulas) + ", " +
                       parameters_text(curve.parameters, " ") + ", " + kind_name(c.kind);
    if (c.outcome != Outcome::measured) return line + ": " + why_in_words(c);
    std::vector<std::string> values = values_in_words(curve);
    if (const std::string why = why_in_words(c); !why.empty()) values.push_back(why);
    return line + ":" + joined(values, " ");
}

std::string record_header() {
    return "date_time,mode,T1,T2,K,Xn,Xk,Q,kind,time_to_63_percent,rise_time_10_90,overshoot_percent,"
           "peak_time,period,settling_time_5_percent,settling_time_2_percent,damping_ratio,"
           "natural_frequency,note";
}

std::string record_line(const DrawnCurve& curve, std::string_view date_time) {
    const StepCharacteristics& c = curve.measured;
    const model::ParameterSet& p = curve.parameters;
    const std::string note = why_in_words(c);
    const std::string fields[] = {
        std::string(date_time), mode_name(curve.formulas), full_number(p.T1), full_number(p.T2), full_number(p.K), full_number(p.Xn),
        full_number(p.Xk), full_number(p.Q), c.outcome == Outcome::no_element ? "" : kind_name(c.kind),
        full_number(c.level_time), full_number(c.rise_time), full_number(c.overshoot_percent),
        full_number(c.peak_time), full_number(c.period), full_number(c.settling_5), full_number(c.settling_2),
        full_number(c.damping_ratio), full_number(c.natural_frequency), note,
    };
    std::string line;
    for (const std::string& f : fields) line += (&f == &fields[0] ? "" : ",") + field(f);
    return line;
}

std::string picture_description(const std::vector<DrawnCurve>& curves) {
    if (curves.empty()) return {};
    std::string text = std::string(curves.back().formulas == model::Formulas::exact ? "exact" : "default") +
                       " formulas";
    for (const DrawnCurve& curve : curves) {
        // The values where the curve was measured, and why one is missing.
        std::vector<std::string> values = values_in_words(curve);
        if (const std::string why = why_in_words(curve.measured); !values.empty() && !why.empty()) values.push_back(why);
        text += "; " + parameters_text(curve.parameters, " ") + " (" +
                (curve.measured.outcome == Outcome::no_element ? std::string("no element") : kind_name(curve.measured.kind)) +
                joined(values, ": ") + ")";
    }
    return text;
}

platform::Bilingual plot_name(const std::vector<DrawnCurve>& curves, bool measured) {
    if (curves.empty()) return {};
    const DrawnCurve& curve = curves.back();
    const StepCharacteristics& c = curve.measured;
    const bool element = c.outcome != Outcome::no_element;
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
        if (const std::string why = why_in_words(c); !why.empty()) values.push_back(why);
        std::string values_uk;
        for (const std::string& line : measured_lines(curve)) values_uk += "; " + line;
        name = name + platform::Bilingual{joined(values, "; "), values_uk};
    }
    if (const std::size_t earlier = curves.size() - 1; earlier > 0) {
        name = name + platform::Bilingual{"; with " + std::to_string(earlier) + " earlier curve" + (earlier > 1 ? "s" : ""),
                                          "; разом із попередніми кривими: " + std::to_string(earlier)};
    }
    return name;
}

}  // namespace study
