// The curves of many parameter sets, as the plot computes them, in a form that two builds of the
// program can compare: the native build (long double of a 64-bit significand) and the web build
// (IEEE binary128) each run this tool, and their lines must be the same (tests/web/curves.test.mjs).
//
//   curve_sets FIRST COUNT   one line a set, for the sets FIRST ... FIRST + COUNT - 1:
//                            index, the six parameters' float bits, a hash of the curve's rows and
//                            a hash of the model's values
//   curve_sets --points INDEX...    for each set a line "set INDEX KIND c1 c2" (the kind and its
//                            constants: T_ and T__, or a and T_T), then a line a column:
//                            column, t, yt, row
//   curve_sets --pictures INDEX...  for each set "INDEX HASH": a hash of the plot area as grafik
//                            draws the set on a fresh screen
//
// Set 0 onwards are the examples of the models' description; the rest are random (a fixed seed,
// each set drawn from its index alone) over the three kinds of element and the limits of the
// formulas. Drawing them rounds nothing (strtof and ldexp are exact or correctly rounded in both
// builds), so both builds draw the same sets; each line names its set's bits all the same.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/parameters.h"
#include "model/response.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "study/curve_points.h"
#include "study/grafik.h"

namespace {

using model::ParameterSet;

// std::bit_cast, which the web build's C++ library lacks.
template <typename To, typename From>
To bit_cast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The examples: the README's three curves, the constants' examples, and the start values.
const std::vector<ParameterSet> examples = {
    {.T1 = 1, .T2 = 0, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = 3, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = 1, .T2 = 2, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = 0, .T2 = 0, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = 2, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = 0, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = -3, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0},
    {.T1 = 0.5f, .T2 = 1.5f, .K = -0.5f, .Xn = 1, .Xk = 0.25f, .Q = 1.5f},
};

// splitmix64: a generator that both builds run alike, seeded by the set's index.
class Random {
public:
    explicit Random(std::uint64_t index) : state_(0x9E3779B97F4A7C15ull * (index + 1) ^ 0xD1B54A32D192ED03ull) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // A value as a student types it: up to two digits before the point and up to three after,
    // read as the program reads it (strtof rounds correctly in both builds).
    float typed() {
        std::string text = chance(30) ? "-" : "";
        text += std::to_string(below(chance(70) ? 10 : 100));
        if (chance(70)) text += "." + std::to_string(below(1000));
        return std::strtof(text.c_str(), nullptr);
    }
    // Any float of a magnitude between 2^min_exponent and 2^(max_exponent + 1), either sign, made
    // from its bits.
    float wide(int min_exponent, int max_exponent) {
        const auto exponent = static_cast<std::uint32_t>(127 + min_exponent + below(max_exponent - min_exponent + 1));
        const auto bits = (chance(50) ? 0x80000000u : 0u) | exponent << 23 | static_cast<std::uint32_t>(next() & 0x7FFFFF);
        return bit_cast<float>(bits);
    }
    float any() {
        switch (below(4)) {
            case 0: return 0.0f;
            case 1: return wide(-40, 40);
            default: return typed();
        }
    }
    float level() { return chance(85) ? typed() : any(); }

private:
    std::uint64_t state_;
};

// Scales a float by a power of two: exact, no rounding, no mathematical library.
float times_power_of_two(float value, int exponent) { return std::ldexp(value, exponent); }

ParameterSet random_set(std::uint64_t index) {
    Random r(index);
    ParameterSet s;
    float nonzero = r.typed();
    if (nonzero == 0.0f) nonzero = 1.5f;
    switch (r.below(10)) {
        case 0:
        case 1:  // first order
            s.T1 = r.chance(70) ? nonzero : r.wide(-30, 30);
            s.T2 = r.chance(50) ? 0.0f : -0.0f;
            break;
        case 2:
        case 3:  // second order: T1 / T2 at least 2
            s.T2 = r.chance(80) ? nonzero : r.wide(-30, 30);
            s.T1 = s.T2 * (r.chance(10) ? 2.0f : 2.0f + std::abs(r.typed()));
            break;
        case 4:
        case 5:  // damped: T1 / T2 below 2, negative quotients too
            s.T2 = r.chance(80) ? nonzero : r.wide(-30, 30);
            s.T1 = s.T2 * (r.chance(50) ? std::abs(r.typed()) / 10.0f : r.typed() / 4.0f);
            break;
        case 6:  // the limits of the formulas
            switch (r.below(5)) {
                case 0: s.T1 = 0.0f, s.T2 = 0.0f; break;                                   // NaN quotient
                case 1: s.T2 = nonzero, s.T1 = 2.0f * nonzero; break;                       // T_ = T__
                case 2: s.T1 = nonzero, s.T2 = times_power_of_two(nonzero, -24 - r.below(16)); break;  // tiny T2
                case 3: s.T1 = 0.0f, s.T2 = nonzero; break;                                 // undamped
                default: s.T2 = nonzero, s.T1 = -nonzero * (2.0f + std::abs(r.typed())); break;  // no root
            }
            break;
        default:
            s.T1 = r.any();
            s.T2 = r.any();
            break;
    }
    s.K = r.level();
    s.Xn = r.level();
    s.Xk = r.level();
    // Far steps against small time constants reach the exponent's overflow.
    s.Q = r.chance(80) ? r.typed() : r.any();
    return s;
}

ParameterSet set_of(std::uint64_t index) {
    return index < examples.size() ? examples[static_cast<std::size_t>(index)] : random_set(index);
}

std::uint32_t bits(float value) { return bit_cast<std::uint32_t>(value); }

// FNV-1a over 64-bit words. Every NaN counts as one value: its payload is no part of the curve.
class Hash {
public:
    void add(double value) {
        const std::uint64_t word = std::isnan(value) ? 0x7FF8000000000000ull : bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (word >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

void print_sets(std::uint64_t first, std::uint64_t count) {
    const study::PlotLayout plot = study::plot_layout();
    for (std::uint64_t i = first; i < first + count; ++i) {
        const ParameterSet s = set_of(i);
        Hash rows, values;
        for (const study::CurvePoint& p : study::curve_points(plot, s)) {
            rows.add(p.row);
            values.add(p.yt);
        }
        std::printf("%llu %08x %08x %08x %08x %08x %08x %016llx %016llx\n", static_cast<unsigned long long>(i),
                    bits(s.T1), bits(s.T2), bits(s.K), bits(s.Xn), bits(s.Xk), bits(s.Q),
                    static_cast<unsigned long long>(rows.value()), static_cast<unsigned long long>(values.value()));
    }
}

void print_points(std::uint64_t index) {
    const ParameterSet s = set_of(index);
    const model::ElementKind kind = model::classify_element(s.T1, s.T2);
    float c1 = s.T1, c2 = 0.0f;
    const char* name = "first-order";
    if (kind == model::ElementKind::second_order) {
        const auto constants = model::second_order_constants(s.T1, s.T2);
        c1 = constants.T_, c2 = constants.T__, name = "second-order";
    } else if (kind == model::ElementKind::damped) {
        const auto constants = model::damped_constants(s.T1, s.T2);
        c1 = constants.a, c2 = constants.T_T, name = "damped";
    }
    std::printf("set %llu %s %.9g %.9g\n", static_cast<unsigned long long>(index), name, c1, c2);
    for (const study::CurvePoint& p : study::curve_points(study::plot_layout(), s)) {
        std::printf("%g %.9g %.9g %.17g\n", p.xi, p.t, p.yt, p.row);
    }
}

// A machine for grafik alone: no window to show, a clock that the pauses move on.
class Drawing final : public platform::Backend, public platform::Terminal {
public:
    bool open_window(std::string_view) override { return true; }
    void close_window() override {}
    void present(const platform::ScreenState&) override {}
    platform::WaitResult wait_for_input(std::int64_t, platform::KeyQueue&) override { std::abort(); }  // grafik reads no key
    platform::WaitResult pause_until(std::int64_t deadline_us, platform::KeyQueue&) override {
        now_us_ = std::max(now_us_, deadline_us);
        return platform::WaitResult::done;
    }
    std::int64_t now_us() override { return now_us_; }
    std::int64_t refresh_interval_us() override { return 16'667; }
    void write(std::string_view) override {}
    int getch() override { return 26; }
    [[noreturn]] void exit(int status) override { std::exit(status); }

private:
    std::int64_t now_us_ = 0;
};

void print_pictures(const std::vector<std::uint64_t>& indices) {
    for (const std::uint64_t index : indices) {
        platform::attach(std::make_unique<Drawing>(), std::make_unique<Drawing>());
        std::int16_t driver = platform::detect, mode = 0;
        platform::initgraph(&driver, &mode, "");
        study::grafik(set_of(index));
        const study::PlotLayout plot = study::plot_layout();
        const platform::Screen& screen = platform::current_screen();
        std::uint64_t hash = 0xCBF29CE484222325ull;
        for (int y = plot.y1; y <= plot.y2; ++y) {
            for (int x = plot.x1; x <= plot.x2; ++x) {
                hash = (hash ^ screen.index_at(x, y)) * 0x100000001B3ull;
            }
        }
        std::printf("%llu %016llx\n", static_cast<unsigned long long>(index), static_cast<unsigned long long>(hash));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::vector<std::uint64_t> indices;
    for (int i = 2; i < argc; ++i) indices.push_back(std::strtoull(argv[i], nullptr, 10));
    if (mode == "--points") {
        for (const std::uint64_t index : indices) print_points(index);
    } else if (mode == "--pictures") {
        print_pictures(indices);
    } else if (argc == 3) {
        print_sets(std::strtoull(argv[1], nullptr, 10), std::strtoull(argv[2], nullptr, 10));
    } else {
        std::fprintf(stderr, "usage: %s FIRST COUNT | --points INDEX... | --pictures INDEX...\n", argv[0]);
        return 2;
    }
    return 0;
}
