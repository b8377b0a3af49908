// What the lab options show on the plot: the scales, the numbered grid, the curves kept side by side
// with their prompts in their colours, and the measured values on the plot and the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "menu/menu_picture.h"
#include "platform/colours.h"
#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "study/entry.h"
#include "study/grafik.h"
#include "study/lab_texts.h"
#include "study/markers.h"
#include "study/pokaz.h"
#include "support/menu_screen.h"
#include "support/plot_screen.h"

namespace {

using namespace plot_screen;
namespace colour = platform::colour;
using LabPlot = PlotTest;
using study::grafik;
using platform::headless::Snapshot;

// A row of the value axis in viewport coordinates, for the value v at 50 rows a unit: the row the
// original formulas' curve takes, yc - (my v + 0.5) truncated, with yc = 172.
int row_of(double v, int my = 50) { return static_cast<int>(172 - (my * v + 0.5)); }

bool has(const std::vector<int>& rows, int row) {
    for (int r : rows)
        if (r == row) return true;
    return false;
}

TEST_F(LabPlot, TheTimeScaleStretchesTimeAndTheValueScaleValues) {
    // 25 columns a unit: the first-order curve of T1 = 1 reaches 1 - 1/2.71 (63 %) at t = 1, 25
    // columns right of the value axis, where the usual plot has it 50 columns right.
    grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.time_scale_px = 25});
    EXPECT_TRUE(has(rows_of(252 + 25, colour::magenta), row_of(1 - 1 / 2.71)));
    EXPECT_FALSE(has(rows_of(252 + 50, colour::magenta), row_of(1 - 1 / 2.71)));
    // The ticks follow the scale, every 2 units at 25 columns a unit (t = 2 at column 302), and
    // the value axis keeps its ticks of one unit (+1 on row 122).
    EXPECT_EQ(at(302, 170), colour::yellow);
    EXPECT_NE(at(277, 170), colour::yellow);
    EXPECT_EQ(at(250, 122), colour::yellow);

    // 25 rows a unit: the curve ends at half the height above the axis that it has at 50.
    grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.value_scale_px = 25});
    const double last = 1 - std::pow(2.71, -(504 - 252) / 50.0);
    EXPECT_TRUE(has(rows_of(504, colour::magenta), row_of(last, 25)));
    EXPECT_EQ(at(250, 172 - 25), colour::yellow);  // +1 on row 147
}

TEST_F(LabPlot, TheGridIsDottedBelowTheCurveAndTheTicksAreNumbered) {
    grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.grid = true});
    const Snapshot s = platform::headless::snapshot_now();
    // The dotted line of t = 2 (column 352), every third row from the axis, and nothing between.
    EXPECT_EQ(at(352, 100), colour::darkgray);
    EXPECT_EQ(at(352, 101), colour::black);
    // The curve covers the grid where they meet: at t = 1 (column 302) the curve's row, which on
    // the grid's rows is one row below the design's.
    EXPECT_EQ(at(302, row_of(1 - 1 / 2.71) + 1), colour::magenta);
    // The axes and the ticks stand as without the grid.
    EXPECT_EQ(at(252, 100), colour::white);
    EXPECT_EQ(at(302, 169), colour::yellow);
    // The numbers: "2" under the tick of t = 2, "1" left of the tick of +1, "0" right of the axis.
    EXPECT_TRUE(s.has_text8(130 + 352 - 3, 130 + 177, "2", colour::lightgray));
    EXPECT_TRUE(s.has_text8(130 + 252 - 13, 130 + 119, "1", colour::lightgray));
    EXPECT_TRUE(s.has_text8(130 + 252 - 13, 130 + 219, "-1", colour::lightgray) ||
                s.has_text8(130 + 252 - 21, 130 + 219, "-1", colour::lightgray));
    EXPECT_TRUE(s.has_text8(130 + 255, 130 + 177, "0", colour::lightgray));

    // Without the grid no pixel of the area is DARKGRAY or LIGHTGRAY.
    grafik(set(1, 0, 1, 0, 1, 0));
    for (int x = 0; x <= last_column; ++x) {
        ASSERT_TRUE(rows_of(x, colour::darkgray).empty() && rows_of(x, colour::lightgray).empty()) << x;
    }
}

TEST_F(LabPlot, NumbersFollowTheScaleAndNeverTouch) {
    for (int scale : {5, 10, 17, 25, 50}) {
        SCOPED_TRACE(scale);
        grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.grid = true, .time_scale_px = scale, .value_scale_px = scale});
        // Between two numbers under the time axis there is a column of the row band with none of
        // their pixels.
        int run = 0, longest = 0;
        for (int x = 0; x <= last_column; ++x) {
            bool inked = false;
            for (int y = 177; y < 185; ++y) inked = inked || at(x, y) == colour::lightgray;
            run = inked ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, 4 * 8) << "numbers ran together";
        EXPECT_GT(longest, 0) << "no numbers";
    }
}

// A whole study run with the lab's options: one request investigating T2, three values.
class LabStudy : public ::testing::Test {
protected:
    void SetUp() override { pc = &platform::headless::start_graphics(menu_screen::keeping_failures("lab_keys")); }
    void TearDown() override {
        if (shown != nullptr) menu_screen::save_if_failed(*shown, "lab_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // Types the request: T1 = 1, K = 1, Xn = 0, Xk = 1, Q = 0 and the values of T2, each a curve;
    // returns the screen after the last one. The prompt of the n-th value stands on row 16 + n.
    const Snapshot& study(const study::LabOptions& lab, const std::vector<std::string>& T2) {
        std::string keys = "x1\rp1\r1\r0\r1\r0\r" + T2[0] + "\r";
        for (std::size_t i = 1; i < T2.size(); ++i) keys += "\r" + T2[i] + "\r";
        return run(lab, keys);
    }

    // The study with the keys from the introduction to the last curve, then `more` and Esc; the
    // screen after the keys.
    const Snapshot& run(const study::LabOptions& lab, const std::string& keys, const std::string& more = "") {
        menu::fon();
        menu::menu(1);
        pc->type(keys + more);
        pc->type("\x1b");
        study::pokaz(lab);
        for (const Snapshot& s : pc->snapshots()) {
            if (s.keys_before == keys.size()) shown = &s;
        }
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    // The colours of the glyph pixels of a console row left of the plot.
    static std::set<int> prompt_colours(const Snapshot& s, int row) {
        std::set<int> colours;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = 0; x < 130; ++x)
                if (s.pixel(x, y) != 0) colours.insert(s.pixel(x, y));
        return colours;
    }

    static std::vector<std::uint8_t> study_plot(const Snapshot& s) {
        std::vector<std::uint8_t> pixels;
        for (int y = 130; y <= 474; ++y)
            for (int x = 130; x <= 634; ++x) pixels.push_back(s.pixel(x, y));
        return pixels;
    }

    static std::set<int> plot_colours(const Snapshot& s) {
        std::set<int> colours;
        for (int y = 131; y < 474; ++y)
            for (int x = 131; x < 634; ++x) colours.insert(s.pixel(x, y));
        return colours;
    }

    // Whether the text stands anywhere in the plot area, in the colour.
    static bool anywhere(const Snapshot& s, const std::string& text, int colour) {
        for (int y = 130; y < 475 - 8; ++y)
            for (int x = 130; x < 635; ++x)
                if (s.has_text8(x, y, text, colour)) return true;
        return false;
    }

    platform::headless::Headless* pc = nullptr;
    const Snapshot* shown = nullptr;
};

TEST_F(LabStudy, OverlayKeepsTheRequestsCurvesEachInItsColourWithItsPrompt) {
    const Snapshot& s = study({.overlay = true}, {"0.4", "1", "2"});
    EXPECT_EQ(prompt_colours(s, 17), std::set<int>{colour::lightgreen});  // T2=0.4, the oldest
    EXPECT_EQ(prompt_colours(s, 18), std::set<int>{colour::lightcyan});   // T2=1
    EXPECT_EQ(prompt_colours(s, 19), std::set<int>{colour::magenta});     // T2=2, the newest
    EXPECT_EQ(prompt_colours(s, 16), std::set<int>{colour::lightgray});   // Q=0 stays as it was
    const std::set<int> colours = plot_colours(s);
    for (int c : {colour::lightgreen, colour::lightcyan, colour::magenta}) EXPECT_TRUE(colours.count(c)) << c;
    EXPECT_EQ(platform::picture_description(), "") << "a finished request leaves no curve to describe";
}

// Whether a console row left of the plot shows exactly the text, in one colour: its glyphs' pixels
// are not colour 0 and every other pixel of the row is.
bool row_reads(const Snapshot& s, int row, const std::string& text) {
    const std::string codes = platform::cp866::from_utf8(text);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 130; ++x) {
            const auto cell = static_cast<std::size_t>(x / 8);
            const bool ink = cell < codes.size() && (platform::font::glyph16(static_cast<std::uint8_t>(codes[cell]))[static_cast<std::size_t>(y)] & (0x80 >> (x % 8)));
            if (ink != (s.pixel(x, row * 16 + y) != 0)) return false;
        }
    }
    return true;
}

// Each curve's legend row shows its investigated parameter and value in its colour, however the
// values were typed: one a line, all six on one line, or several on one line with the
// investigated one among them.
TEST_F(LabStudy, TheLegendNamesEveryCurveWhateverTheTyping) {
    const struct {
        const char* typing;
        std::string keys;
        std::vector<std::pair<int, std::string>> rows;  // row, legend; oldest first
    } cases[] = {
        {"one a line", "x1\rp1\r1\r0\r1\r0\r0.4\r\r1\r\r2\r", {{17, "T2=0.4"}, {18, "T2=1"}, {19, "T2=2"}}},
        {"six on one line", "x1\ro1 1 0 1 0 1\r\r2\r\r3\r", {{13, "T1=1"}, {14, "T1=2"}, {15, "T1=3"}}},
        {"the investigated among several", "x1\rp2\r1\r0 1 0 0.5\r\r1\r\r2\r", {{15, "T2=0.5"}, {16, "T2=1"}, {17, "T2=2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typing);
        SetUp();
        shown = nullptr;
        const Snapshot& s = run({.overlay = true}, c.keys);
        const int colours[] = {colour::lightgreen, colour::lightcyan, colour::magenta};
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto& [row, legend] = c.rows[i];
            EXPECT_TRUE(row_reads(s, row, legend)) << "row " << row << " does not read " << legend;
            EXPECT_EQ(prompt_colours(s, row), std::set<int>{colours[i]}) << legend;
        }
    }
}

// Two values a line at each re-entry, the second answering the next re-entry at once, until the
// prompts have scrolled: the eight curves on the plot still have a row each, in order, at the
// bottom, each in a colour of its own.
TEST_F(LabStudy, TheLegendKeepsItsRowsWhenSharedRowsScroll) {
    std::string keys = "x1\rp1\r1\r0\r1\r0\r0.1\r";
    std::vector<std::string> values;
    for (int i = 1; i <= 8; ++i) {
        const std::string a = std::to_string(i) + ".1", b = std::to_string(i) + ".2";
        keys += "\r" + a + " " + b + "\r\r";
        values.push_back(a);
        values.push_back(b);
    }
    const Snapshot& s = run({.overlay = true}, keys);
    std::set<int> colours;
    int previous_row = 0;
    for (std::size_t i = values.size() - 8; i < values.size(); ++i) {
        int found = -1;
        for (int row = study::first_prompt_row; row < 30 && found < 0; ++row)
            if (row_reads(s, row, "T2=" + values[i])) found = row;
        ASSERT_GT(found, previous_row) << "T2=" << values[i];
        previous_row = found;
        const std::set<int> c = prompt_colours(s, found);
        ASSERT_EQ(c.size(), 1u);
        colours.insert(*c.begin());
    }
    EXPECT_EQ(colours.size(), 8u);
    EXPECT_TRUE(colours.count(colour::magenta));
}

TEST_F(LabStudy, WithoutOverlayAReEntryReplacesTheCurve) {
    const Snapshot& s = study({}, {"0.5", "1", "2"});
    for (int row : {17, 18, 19}) EXPECT_EQ(prompt_colours(s, row), std::set<int>{colour::lightgray});
    const std::set<int> colours = plot_colours(s);
    EXPECT_FALSE(colours.count(colour::lightgreen) || colours.count(colour::lightcyan));
}

TEST_F(LabStudy, WhenTheColoursRunOutTheOldestCurveGoes) {
    const Snapshot& s = study({.overlay = true}, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"});
    EXPECT_EQ(prompt_colours(s, 17), std::set<int>{colour::lightgray});  // the first curve's
    std::set<int> seen;
    for (int row = 18; row <= 25; ++row) {
        const std::set<int> c = prompt_colours(s, row);
        ASSERT_EQ(c.size(), 1u) << row;
        seen.insert(*c.begin());
    }
    EXPECT_EQ(seen.size(), 8u) << "eight curves, each in a colour of its own";
    EXPECT_TRUE(seen.count(colour::magenta));
    for (int taken : {colour::black, colour::white, colour::yellow, colour::darkgray, colour::lightgray}) {
        EXPECT_FALSE(seen.count(taken)) << taken;
    }
}

// Past the last row the prompts scroll up; their colours go with them.
TEST_F(LabStudy, ScrolledPromptsKeepTheirCurvesColours) {
    std::vector<std::string> values;
    for (int i = 1; i <= 15; ++i) values.push_back(std::to_string(i * 0.1));
    const Snapshot& s = study({.overlay = true}, values);
    // The newest answer's Enter scrolled it from the last row to the one above.
    EXPECT_EQ(prompt_colours(s, 28), std::set<int>{colour::magenta});
    std::set<int> seen;
    for (int row = 21; row <= 28; ++row) {
        const std::set<int> c = prompt_colours(s, row);
        ASSERT_EQ(c.size(), 1u) << row;
        seen.insert(*c.begin());
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(prompt_colours(s, 20), std::set<int>{colour::lightgray}) << "a curve that went keeps no colour";
}

TEST_F(LabStudy, MeasuredValuesStandOnThePlotAndOnTheTerminal) {
    const Snapshot& s = study({.formulas = model::Formulas::exact, .measure = true}, {"1"});
    const study::DrawnCurve curve{{.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, model::Formulas::exact,
                                  model::measure({.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, model::Formulas::exact)};
    const std::vector<std::string> lines = study::measured_lines(curve);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "перер=16.3% tм=3.63 T=7.26 tн=1.64");
    EXPECT_EQ(lines[1], "tр5=5.29 tр2=8.08 ксi=0.5 wн=1");
    for (const std::string& line : lines) EXPECT_TRUE(anywhere(s, line, colour::magenta)) << line;
    EXPECT_NE(pc->terminal_output().find("dynchar: exact, T1=1 T2=1 K=1 Xn=0 Xk=1 Q=0, damped: rise time 10-90 % 1.63757, overshoot 16.3034 %, "
                                         "peak time 3.6276, peak value 1.16303, period 7.2552"),
              std::string::npos)
        << pc->terminal_output();
}

TEST_F(LabStudy, EveryCurveGoesToTheRecordAndIsNamedForPictures) {
    std::vector<study::DrawnCurve> recorded;
    std::vector<std::string> descriptions;
    study::LabOptions lab{.overlay = true};
    lab.record = [&](const study::DrawnCurve& c) {
        recorded.push_back(c);
        descriptions.push_back(platform::picture_description());
    };
    study(lab, {"0.5", "1"});
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].parameters.T2, 0.5f);
    EXPECT_EQ(recorded[1].parameters.T2, 1.0f);
    EXPECT_EQ(recorded[1].measured.kind, model::ElementKind::damped);
    EXPECT_NEAR(recorded[1].measured.overshoot_percent, 16.5, 0.1);  // the original formulas
    // The picture's description is set once the curve is drawn: the first curve is named by the
    // time the second is drawn, with the second.
    EXPECT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(platform::picture_description(), "");
}

// The table key after a curve: every curve of the request with its values, in its colour, next to
// the value of the investigated parameter; any key brings the plot back as it was. The picture's
// Description names every curve with its values, as the terminal does.
TEST_F(LabStudy, TheTableShowsEveryCurvesValuesInItsColour) {
    std::vector<std::string> descriptions;
    study::LabOptions lab{.formulas = model::Formulas::exact, .overlay = true, .measure = true};
    lab.record = [&](const study::DrawnCurve&) { descriptions.push_back(platform::picture_description()); };
    const std::string curves = "x1\rp2\r1\r0\r1\r0\r0.5\r\r1\r\r2\r";
    const Snapshot& table = run(lab, curves + "\t", "x");  // x leaves the table
    const Snapshot* before = nullptr;
    const Snapshot* after = nullptr;
    for (const Snapshot& s : pc->snapshots()) {
        if (s.keys_before == curves.size()) before = &s;
        if (s.keys_before == curves.size() + 2) after = &s;
    }
    ASSERT_NE(before, nullptr);

    const struct {
        float T2;
        const char* legend;
        int colour;
    } rows[] = {{0.5f, "T2=0.5", colour::lightgreen}, {1.0f, "T2=1", colour::lightcyan}, {2.0f, "T2=2", colour::magenta}};
    ASSERT_EQ(descriptions.size(), 3u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        const model::ParameterSet p{.T1 = 2, .T2 = row.T2, .K = 1, .Xn = 0, .Xk = 1, .Q = 0};
        const study::DrawnCurve curve{p, model::Formulas::exact, model::measure(p, model::Formulas::exact)};
        EXPECT_TRUE(anywhere(table, row.legend, row.colour));
        for (double value : {curve.measured.settling_5, curve.measured.settling_2, curve.measured.rise_time,
                             curve.measured.peak_time}) {
            if (std::isfinite(value)) {
                EXPECT_TRUE(anywhere(table, study::plot_number(value), row.colour)) << value;
            }
        }
        if (const double overshoot = curve.measured.overshoot_percent; std::isfinite(overshoot)) {
            EXPECT_TRUE(anywhere(table, study::plot_number(overshoot) + "%", row.colour)) << "the overshoot in per cent";
        }
        // "T1=2 T2=0.5 ... (second-order aperiodic: rise time 10-90 % 4.115, ...)": what the
        // terminal says after the parameters.
        const std::string line = study::measured_terminal_line(curve);
        const std::string parameters = "T1=2 T2=" + std::string(row.legend + 3) + " K=1 Xn=0 Xk=1 Q=0";
        const std::string said = parameters + " (" + line.substr(line.find(parameters) + parameters.size() + 2) + ")";
        EXPECT_NE(descriptions.back().find(said), std::string::npos) << descriptions.back() << "\n" << said;
    }
    EXPECT_TRUE(anywhere(table, study::symbol::settling_5, colour::lightgray)) << "the header";
    EXPECT_FALSE(plot_colours(table).count(study::marker_colour)) << "the plot is not shown with the table";
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(study_plot(*after), study_plot(*before)) << "the plot comes back as it was";
}

// The table's settling columns are named by the bands the values were measured in.
TEST_F(LabStudy, TheTablesSettlingColumnsNameTheirBands) {
    study::LabOptions lab{.formulas = model::Formulas::exact, .overlay = true, .measure = true};
    lab.definitions = {.settling_band_percent = 3, .second_settling_band_percent = 1};
    const Snapshot& table = run(lab, "x1\rp2\r1\r0\r1\r0\r0.5\r\t", "x");
    EXPECT_TRUE(anywhere(table, study::symbol::settling + "3", colour::lightgray));
    EXPECT_TRUE(anywhere(table, study::symbol::settling + "1", colour::lightgray));
    EXPECT_FALSE(anywhere(table, study::symbol::settling_5, colour::lightgray));
}

// A request of more curves than the table has rows for shows the newest ones: the oldest goes.
TEST_F(LabStudy, TheTableKeepsTheNewestCurvesWhenNotAllFit) {
    study::LabOptions lab{.formulas = model::Formulas::exact, .overlay = true, .measure = true};
    std::string curves = "x1\rp2\r1\r0\r1\r0\r0.35";
    for (int tenths = 4; tenths <= 29; ++tenths) curves += "\r\r" + study::plot_number(tenths / 10.0);
    const Snapshot& table = run(lab, curves + "\r\t", "x");
    auto listed = [&](const std::string& legend) {
        for (int c = 1; c < 16; ++c)
            if (anywhere(table, legend, c)) return true;
        return false;
    };
    // 27 curves, 23 rows: 0.35 to 0.6 go, 0.7 to 2.9 stay.
    EXPECT_FALSE(listed("T2=0.35")) << "the oldest curve";
    EXPECT_FALSE(listed("T2=0.6"));
    EXPECT_TRUE(listed("T2=0.7"));
    EXPECT_TRUE(listed("T2=2.9")) << "the newest curve";
}

// What --measure adds stays in the plot area: the legend, the caption and the prompts (with the
// overlay's colours) are the same pixels with and without it, at every curve.
TEST_F(LabStudy, MeasuredValuesAndMarkersLeaveTheLegendAndThePrompts) {
    // The newest curve, T2 = 0.7, is aperiodic: its rise's points stand on the plot.
    const std::string keys = "x1\rp2\r1\r0\r1\r0\r0.5\r\r1\r\r0.7\r";
    auto outside_plot = [](const Snapshot& s) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (x < 130 || y < 130) pixels.push_back(s.pixel(x, y));
        return pixels;
    };
    const std::vector<std::uint8_t> plain = outside_plot(run({.formulas = model::Formulas::exact, .overlay = true}, keys));
    SetUp();
    shown = nullptr;
    const Snapshot& measured = run({.formulas = model::Formulas::exact, .overlay = true, .measure = true}, keys);
    EXPECT_TRUE(plot_colours(measured).count(study::marker_colour)) << "markers on the plot";
    EXPECT_EQ(outside_plot(measured), plain);
}

// The definitions in force are named by the symbols, the terminal's words and the record's
// columns; the default mode says its values are the original formulas'.
TEST(LabTexts, TheDefinitionsAndTheFormulasAreNamed) {
    const model::ParameterSet first{.T1 = 1, .T2 = 0, .K = 1, .Xk = 1};
    const model::Definitions d{.settling_band_percent = 3, .second_settling_band_percent = 0, .rise_from_percent = 5,
                               .rise_to_percent = 95};
    const study::DrawnCurve exact{first, model::Formulas::exact, model::measure(first, model::Formulas::exact, d)};
    EXPECT_EQ(study::measured_lines(exact), (std::vector<std::string>{"t63=1 T1=1 tн5-95=2.94", "tр3=3.51"}));
    EXPECT_NE(study::measured_terminal_line(exact).find("rise time 5-95 % 2.94444, settling time 3 % 3.50656,"),
              std::string::npos)
        << study::measured_terminal_line(exact);
    EXPECT_TRUE(study::record_line(exact, "").ends_with(",5,95,3,,no overshoot")) << study::record_line(exact, "");
    const study::DrawnCurve original{first, model::Formulas::original, model::measure(first, model::Formulas::original)};
    EXPECT_EQ(study::measured_lines(original).back(), "за формулами оригiналу");
    // A critical pair is named one.
    const model::ParameterSet critical{.T1 = 2, .T2 = 1, .K = 1, .Xk = 1};
    const study::DrawnCurve pair{critical, model::Formulas::exact, model::measure(critical, model::Formulas::exact)};
    EXPECT_EQ(study::measured_lines(pair)[0], "tн=3.36 критичне загасання");
    EXPECT_NE(study::record_line(pair, "").find(",critically damped,"), std::string::npos);
}

// Every measured line fits its place beside the value axis, however long its numbers.
TEST(LabTexts, EveryLineFitsItsPlace) {
    for (const model::ParameterSet& set : {model::ParameterSet{.T1 = 1e-7f, .T2 = 3, .K = 1, .Xk = 1},
                                           model::ParameterSet{.T1 = -1e-30f, .T2 = 3e30f, .K = 1, .Xk = 1},
                                           model::ParameterSet{.T1 = 1e-30f, .T2 = 3e-30f, .K = 1, .Xn = -1e30f, .Xk = 1e30f}}) {
        for (model::Formulas formulas : {model::Formulas::exact, model::Formulas::original}) {
            const study::DrawnCurve curve{set, formulas, model::measure(set, formulas)};
            const std::vector<std::string> lines = study::measured_lines(curve);
            std::string all;
            for (const std::string& line : lines) {
                all += line + " ";
                const auto characters = std::count_if(line.begin(), line.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
                EXPECT_LE(characters, static_cast<long>(study::measured_line_width)) << line;
            }
            if (set.T1 == 1e-7f && formulas == model::Formulas::exact) {
                EXPECT_EQ(all, "перер=100% tм=9.42 T=18.8 tн=3.06 tр5=5.39e+08 tр2=7.04e+08 ксi=1.67e-08 wн=0.333 ");
            }
        }
    }
}

TEST(LabTexts, WordsStandWhereValuesDoNotExist) {
    const struct {
        model::ParameterSet set;
        std::string first_line;
    } cases[] = {
        {{.T1 = 0, .T2 = 0, .K = 1, .Xk = 1}, "T1=T2=0: не ланка цих видiв"},
        {{.T1 = 1, .T2 = 0, .K = 0, .Xk = 1}, "Yk=Yn: стрибка немаэ"},
        {{.T1 = 1, .T2 = 1, .K = INFINITY, .Xk = 1}, "крива не визначена"},
        {{.T1 = -1, .T2 = 0, .K = 1, .Xk = 1}, "процес розбiгаэться"},
        // Opposite signs below -2 in the exact mode: the aperiodic element of T1 and |T2|, which
        // grows for a negative T1.
        {{.T1 = -3, .T2 = 1, .K = 1, .Xk = 1}, "процес розбiгаэться"},
    };
    for (const auto& c : cases) {
        const study::DrawnCurve curve{c.set, model::Formulas::exact, model::measure(c.set, model::Formulas::exact)};
        EXPECT_EQ(study::measured_lines(curve), std::vector<std::string>{c.first_line});
    }
    for (const auto& [set, first_line] : {std::pair{model::ParameterSet{.T1 = 3, .T2 = -1, .K = 1, .Xk = 1}, "tн=5.86"},
                                          std::pair{model::ParameterSet{.T1 = 1, .T2 = 1e-40f, .K = 1, .Xk = 1}, "tн=2.2"}}) {
        const study::DrawnCurve curve{set, model::Formulas::exact, model::measure(set, model::Formulas::exact)};
        EXPECT_EQ(study::measured_lines(curve).front(), first_line) << set.T1 << ", " << set.T2;
    }
    const model::ParameterSet undamped{.T1 = 0, .T2 = 1, .K = 1, .Xk = 1};
    const study::DrawnCurve swing{undamped, model::Formulas::exact, model::measure(undamped, model::Formulas::exact)};
    EXPECT_TRUE(study::measured_lines(swing).back().starts_with("коливання не загасають"));
    EXPECT_NE(study::measured_terminal_line(swing).find("never settles: the oscillation does not decay"), std::string::npos);
}

}  // namespace
