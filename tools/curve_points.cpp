// Prints the points of the curve that the response plot draws for a parameter set, as the plot
// computes them, so that scripts can compare the program's curves with other values
// (scripts/compare-with-scipy.py).
//
//   curve_points [--exact] T1 T2 K Xn Xk Q
//       area XM YM            the last column and row of the plot area
//       kind KIND             FirstOrder, SecondOrder or Damped
//       XI T VALUE ROW        one line per column, 0 to XM: the column, the moment of time the
//       ...                   model was given, its value and the row of the point ("-" for a
//                             point left out because its value is not finite)
//   curve_points --rows       reads values, one a line, and prints the row of each, as the plot
//                             would put a point of that value
//   curve_points --measure [--exact] T1 T2 K Xn Xk Q
//                             the measured values of the curve, one "name value" a line, with
//                             17 significant digits ("nan" where a value does not exist)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "model/measure.h"
#include "model/response.h"
#include "study/curve_points.h"

namespace {

const char* name(model::ElementKind kind) {
    switch (kind) {
        case model::ElementKind::first_order: return "FirstOrder";
        case model::ElementKind::second_order: return "SecondOrder";
        case model::ElementKind::damped: return "Damped";
    }
    return "?";
}

int usage() {
    std::fputs("usage: curve_points [--exact] T1 T2 K Xn Xk Q\n       curve_points --rows < values\n", stderr);
    return 2;
}

bool read_number(const char* text, float& value) {
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0';
}

int print_measured(const model::ParameterSet& set, model::Formulas formulas) {
    const model::StepCharacteristics c = model::measure(set, formulas);
    const struct {
        const char* name;
        double value;
    } values[] = {{"level_time", c.level_time},     {"rise_time", c.rise_time},   {"overshoot_percent", c.overshoot_percent},
                  {"peak_time", c.peak_time},       {"period", c.period},         {"settling_5", c.settling_5},
                  {"settling_2", c.settling_2},     {"damping_ratio", c.damping_ratio},
                  {"natural_frequency", c.natural_frequency}};
    for (const auto& v : values) std::printf("%s %.17g\n", v.name, v.value);
    return 0;
}

int print_rows(const study::PlotLayout& plot) {
    std::string line;
    while (std::getline(std::cin, line)) {
        const double value = std::strtod(line.c_str(), nullptr);
        std::printf("%.0f\n", study::row_of_value(plot, value));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const study::PlotLayout plot = study::plot_layout();
    int first = 1;
    model::Formulas formulas = model::Formulas::original;
    if (argc == 2 && std::string_view(argv[1]) == "--rows") return print_rows(plot);
    const bool measured = argc > 1 && std::string_view(argv[1]) == "--measure";
    if (measured) {
        ++argv;
        --argc;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--exact") {
        formulas = model::Formulas::exact;
        first = 2;
    }
    if (argc - first != 6) return usage();
    float values[6];
    for (int i = 0; i < 6; ++i) {
        if (!read_number(argv[first + i], values[i])) return usage();
    }
    const model::ParameterSet set{
        .T1 = values[0], .T2 = values[1], .K = values[2], .Xn = values[3], .Xk = values[4], .Q = values[5]};

    if (measured) return print_measured(set, formulas);
    std::printf("area %d %d\n", plot.xm, plot.ym);
    std::printf("kind %s\n", name(model::classify_element(set.T1, set.T2)));
    for (const study::CurvePoint& point : study::curve_points(plot, set, formulas)) {
        if (std::isnan(point.row)) {
            std::printf("%.0f %.9g %.9g -\n", point.xi, point.t, point.yt);
        } else {
            std::printf("%.0f %.9g %.9g %.0f\n", point.xi, point.t, point.yt, point.row);
        }
    }
    return 0;
}
